#include "desktop/visual_choice.h"

namespace kelda {

// SDL draws the window in the desktop's own format, whatever its depth
// (Windows' driver among them): there is never another to offer.
bool choose_drawable_visual(SDL_Window*, int& depth) {
    depth = 0;
    return false;
}

}  // namespace kelda
