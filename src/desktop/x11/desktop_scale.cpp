#include "desktop/x_resources.h"

#include <SDL.h>
#include <SDL_syswm.h>  // brings in the X headers, whose macros clash with our names

#include <dlfcn.h>

namespace kelda {

// The X resources of the window's display as text, or null off X11. SDL
// loads the X library itself; this asks the copy that it has loaded.
const char* x_resources(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!x11) return nullptr;
    using ResourceString = char* (*)(Display*);
    auto get = reinterpret_cast<ResourceString>(dlsym(x11, "XResourceManagerString"));
    const char* text = get ? get(info.info.x11.display) : nullptr;
    dlclose(x11);
    return text;
}

}  // namespace kelda
