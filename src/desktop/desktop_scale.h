// The scale that the desktop asks for on the window's screen, as the DPI it
// gives the window (96 is 1:1). Asked by the SDL backend when it chooses the
// window's starting size. X11 gives it in its resources (x11/desktop_scale.cpp),
// Windows as the window's DPI (windows/desktop_scale.cpp); elsewhere there is
// none (generic/desktop_scale.cpp).
#pragma once

struct SDL_Window;

namespace kelda {

// The window's DPI as the desktop gives it; 0 when it gives none.
double desktop_dpi(SDL_Window* window);

}  // namespace kelda
