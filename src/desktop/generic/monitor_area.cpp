/*
 * Always returns false and leaves the caller's SDL_Rect unwritten.
 */
#include "desktop/monitor_area.h"

namespace kelda {

bool system_monitor_at(SDL_Window*, int, int, SDL_Rect&) { return false; }

}  // namespace kelda
