// The desktop's dealings with the display beyond what SDL does: the window
// destroyed by another X client (xdotool windowclose, say), which Xlib would
// otherwise report with a dump of the failed request and an exit, and a start
// that fails for want of file descriptors rather than of a display. The
// POSIX systems answer it (posix/x_display.cpp); Windows has none of it
// (windows/x_display.cpp).
#pragma once

#include <string>

struct SDL_Window;

namespace kelda {

// Before SDL opens the display: X errors go through the game's handler from
// now on, through SDL's own use of the display and its close.
void catch_x_errors();
// From now on the X errors that say `window` is gone are taken as its end
// and not reported; any other X error goes to the handler there was before.
// Nothing off X11.
void watch_for_destruction(SDL_Window* window);
// True once another client has destroyed the watched window.
bool window_destroyed();

// Why nothing could be opened, when the process has (almost) no file
// descriptor left, in words; "" otherwise.
std::string descriptor_shortage();

}  // namespace kelda
