#include "desktop/dpi_watch.h"

namespace kelda {

// An X desktop has one scale for all its screens, read at the start: no
// change of it ever comes.
void watch_dpi(SDL_Window*) {}

int dpi_change(const SDL_Event&) { return 0; }

}  // namespace kelda
