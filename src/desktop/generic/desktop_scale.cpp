#include "desktop/desktop_scale.h"

namespace kelda {

// No desktop setting is known: the window keeps a scale of 1 unless the
// screen is large enough for more.
double desktop_dpi(SDL_Window*) { return 0; }

}  // namespace kelda
