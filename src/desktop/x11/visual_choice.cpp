#include "desktop/visual_choice.h"

#include <SDL.h>
#include <SDL_syswm.h>  // brings in the X headers
#include <X11/Xutil.h>

#include <dlfcn.h>

#include <initializer_list>
#include <string>

namespace kelda {

namespace {

// Red, green and blue of 8 bits each, in either order: what SDL's surfaces
// know how to draw.
bool eight_bits_a_colour(const XVisualInfo& v) {
    return v.green_mask == 0xFF00 && ((v.red_mask == 0xFF0000 && v.blue_mask == 0xFF) ||
                                      (v.red_mask == 0xFF && v.blue_mask == 0xFF0000));
}

// The id of a visual that SDL can draw in on the window's X screen; 0 off
// X11 or when the screen has none. SDL loads the X library itself; this asks
// the copy that it has loaded.
unsigned long drawable_x_visual(SDL_Window* window, int& depth) {
    depth = 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!x11) return 0;
    using GetVisualInfo = XVisualInfo* (*)(Display*, long, XVisualInfo*, int*);
    using Free = int (*)(void*);
    auto get = reinterpret_cast<GetVisualInfo>(dlsym(x11, "XGetVisualInfo"));
    auto release = reinterpret_cast<Free>(dlsym(x11, "XFree"));
    Display* display = info.info.x11.display;
    unsigned long chosen = 0;
    if (get && release) {
        depth = DefaultDepth(display, DefaultScreen(display));
        XVisualInfo wanted{};
        wanted.screen = DefaultScreen(display);
        wanted.c_class = TrueColor;
        int count = 0;
        if (XVisualInfo* visuals = get(display, VisualScreenMask | VisualClassMask, &wanted, &count)) {
            for (int want : {24, 32}) {
                for (int i = 0; i < count && !chosen; ++i)
                    if (visuals[i].depth == want && eight_bits_a_colour(visuals[i])) chosen = visuals[i].visualid;
            }
            release(visuals);
        }
    }
    dlclose(x11);
    return chosen;
}

}  // namespace

bool choose_drawable_visual(SDL_Window* window, int& depth) {
    const unsigned long visual = drawable_x_visual(window, depth);
    if (!visual) return false;
    SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, std::to_string(visual).c_str());
    return true;
}

}  // namespace kelda
