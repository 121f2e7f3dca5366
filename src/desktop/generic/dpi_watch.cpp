#include "desktop/dpi_watch.h"

namespace kelda {

// No change of the desktop's scale is told (an X desktop has one scale for
// all its screens, read at the start).
void watch_dpi(SDL_Window*) {}

int dpi_change(const SDL_Event&) { return 0; }

}  // namespace kelda
