// The monitor under a point of the screen, as the window system itself lays
// its monitors out, where SDL's own list of displays may not know them (an X
// server that joins its screens with Xinerama shows SDL one display). Asked
// by the SDL backend whenever the window changes its size, so that it keeps
// to the monitor it is on. Twins: x11/ (Xinerama), generic/ (none: SDL's
// displays are the system's own).
#pragma once

#include <SDL_rect.h>

struct SDL_Window;

namespace kelda {

// True with `area` the monitor of `window`'s display under (x, y), or the
// one nearest to it; false when the system gives no such list.
bool system_monitor_at(SDL_Window* window, int x, int y, SDL_Rect& area);

}  // namespace kelda
