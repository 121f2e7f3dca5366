// The window destroyed by another client of the display (xdotool windowclose,
// say), which Xlib would otherwise report with a dump of the failed request
// and an exit. Set up by the video start and the SDL backend, asked by the
// backend's loop. X11 answers it (x11/window_destruction.cpp); elsewhere no
// other program can destroy the window behind the game's back
// (generic/window_destruction.cpp).
#pragma once

struct SDL_Window;

namespace kelda {

// Before SDL opens the display: the display's errors go through the game's
// handler from now on, through SDL's own use of the display and its close.
void catch_display_errors();
// From now on the errors that say `window` is gone are taken as its end and
// not reported; any other goes to the handler there was before.
void watch_for_destruction(SDL_Window* window);
// True once another client has destroyed the watched window.
bool window_destroyed();

}  // namespace kelda
