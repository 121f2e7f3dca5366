#include "desktop/desktop_scale.h"

#include "desktop/setting_number.h"
#include "desktop/x11/xft_dpi.h"

#include <SDL.h>
#include <SDL_syswm.h>  // brings in the X headers, whose macros clash with our names

#include <dlfcn.h>

#include <cstring>
#include <string>

namespace kelda {

double xft_dpi(const char* resources) {
    static const char key[] = "Xft.dpi:";
    for (const char* line = resources; line && *line;) {
        const char* next = std::strchr(line, '\n');
        const size_t length = next ? static_cast<size_t>(next - line) : std::strlen(line);
        if (length >= sizeof key - 1 && std::strncmp(line, key, sizeof key - 1) == 0)
            return read_setting_number(std::string(line + sizeof key - 1, length - (sizeof key - 1)));
        line = next ? next + 1 : line + length;
    }
    return 0;
}

// The X resources of the window's display, where the desktop's scale may be
// set. SDL loads the X library itself; this asks the copy that it has loaded.
double desktop_dpi(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!x11) return 0;
    using ResourceString = char* (*)(Display*);
    auto get = reinterpret_cast<ResourceString>(dlsym(x11, "XResourceManagerString"));
    const double dpi = xft_dpi(get ? get(info.info.x11.display) : nullptr);
    dlclose(x11);
    return dpi;
}

}  // namespace kelda
