#include "desktop/x_display.h"

namespace kelda {

// Windows has no X server: no other client can destroy the game's window
// behind its back, and the window's close comes as a message like any other.
void catch_x_errors() {}
void watch_for_destruction(SDL_Window*) {}

bool window_destroyed() { return false; }

// Windows gives handles without the small per-process limit of POSIX file
// descriptors: a start never fails for want of one.
std::string descriptor_shortage() { return {}; }

}  // namespace kelda
