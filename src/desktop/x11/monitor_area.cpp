#include "desktop/monitor_area.h"

#include <SDL.h>
#include <SDL_syswm.h>  // brings in the X headers

#include <dlfcn.h>

#include <climits>
#include <cstdlib>

namespace kelda {

namespace {

// One monitor as the Xinerama library gives it (its XineramaScreenInfo).
struct XineramaMonitor {
    int screen_number;
    short x_org, y_org, width, height;
};

// How far (x, y) lies from `r`, squared: 0 inside it.
long long distance_to(const SDL_Rect& r, int x, int y) {
    const long long dx = x < r.x ? r.x - x : x >= r.x + r.w ? x - (r.x + r.w - 1) : 0;
    const long long dy = y < r.y ? r.y - y : y >= r.y + r.h ? y - (r.y + r.h - 1) : 0;
    return dx * dx + dy * dy;
}

}  // namespace

// The Xinerama library is loaded only for this (the game needs none but SDL
// at run time: without it, SDL's displays do), once, and kept: it hooks
// itself into the display's closing, which must find it there. The X
// library is SDL's copy.
bool system_monitor_at(SDL_Window* window, int x, int y, SDL_Rect& area) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    static void* const xinerama = dlopen("libXinerama.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!xinerama) return false;
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    using IsActive = int (*)(Display*);
    using QueryScreens = XineramaMonitor* (*)(Display*, int*);
    using Free = int (*)(void*);
    auto active = reinterpret_cast<IsActive>(dlsym(xinerama, "XineramaIsActive"));
    auto query = reinterpret_cast<QueryScreens>(dlsym(xinerama, "XineramaQueryScreens"));
    auto release = x11 ? reinterpret_cast<Free>(dlsym(x11, "XFree")) : nullptr;
    bool found = false;
    int count = 0;
    XineramaMonitor* monitors = active && query && release && active(info.info.x11.display)
                                    ? query(info.info.x11.display, &count)
                                    : nullptr;
    long long best = LLONG_MAX;
    for (int i = 0; monitors && i < count; ++i) {
        const SDL_Rect r{monitors[i].x_org, monitors[i].y_org, monitors[i].width, monitors[i].height};
        if (r.w <= 0 || r.h <= 0) continue;
        const long long d = distance_to(r, x, y);
        if (d < best) {
            best = d;
            area = r;
            found = true;
        }
    }
    if (monitors) release(monitors);
    if (x11) dlclose(x11);
    return found;
}

}  // namespace kelda
