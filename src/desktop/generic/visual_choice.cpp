#include "desktop/x_visual.h"

namespace kelda {

// Windows has no X visuals: SDL's Windows driver draws the window in the
// desktop's own format, whatever its depth, so there is never another to
// offer.
unsigned long drawable_x_visual(SDL_Window*, int& depth) {
    depth = 0;
    return 0;
}

}  // namespace kelda
