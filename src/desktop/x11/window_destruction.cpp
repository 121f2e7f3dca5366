#include "desktop/window_destruction.h"

#include <SDL.h>
#include <SDL_syswm.h>  // brings in the X headers

#include <dlfcn.h>

#include <atomic>

namespace kelda {

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);

std::atomic<unsigned long> g_window{0};
std::atomic<bool> g_destroyed{false};
ErrorHandler g_before = nullptr;  // Xlib's own
bool g_installed = false;

int on_x_error(Display* display, XErrorEvent* error) {
    const unsigned long window = g_window;
    if (window && error->resourceid == window &&
        (error->error_code == BadWindow || error->error_code == BadDrawable || error->error_code == BadMatch)) {
        g_destroyed = true;
        return 0;
    }
    return g_before ? g_before(display, error) : 0;
}

}  // namespace

// The X library that SDL will load, loaded first, and its handler of errors
// replaced by ours before SDL keeps the one it finds: SDL puts that one back
// as it closes the display, and only then closes its second connection, on
// which it wakes its own wait. A wake-up sent just before the window went can
// reach the server just after it, and its error would otherwise reach Xlib's
// own handler there, which ends the process with 1 after a normal close.
void catch_display_errors() {
    if (g_installed) return;
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
    if (!x11) return;
    using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
    if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(x11, "XSetErrorHandler"))) {
        g_before = set(on_x_error);
        g_installed = true;
    }
    // Kept loaded: SDL takes the same copy.
}

void watch_for_destruction(SDL_Window* sdl_window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(sdl_window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    catch_display_errors();
    g_window = info.info.x11.window;
}

bool window_destroyed() { return g_destroyed; }

}  // namespace kelda
