// The unit tests need no screen and no sound card: SDL's dummy drivers,
// unless the caller chose others.
#include <cstdlib>

namespace {

const bool dummy_drivers = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();

}  // namespace
