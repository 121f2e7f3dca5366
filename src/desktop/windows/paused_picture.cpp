#include "desktop/paused_picture.h"

#include <SDL.h>

namespace kelda {

// Under Wine a window's new pixels reach the X server only when the program
// next looks at its messages; the picture held by the pause must be on the
// screen through it. (The messages stay queued for the loop.)
void show_picture_before_pause() { SDL_PumpEvents(); }

}  // namespace kelda
