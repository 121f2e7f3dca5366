#include "desktop/window_destruction.h"

namespace kelda {

// No other client can destroy the game's window behind its back (Windows
// among them), and the window's close comes as an event like any other.
void catch_display_errors() {}
void watch_for_destruction(SDL_Window*) {}

bool window_destroyed() { return false; }

}  // namespace kelda
