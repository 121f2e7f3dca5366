#include "desktop/paused_picture.h"

namespace kelda {

// What SDL has put in the window is on the screen already.
void show_picture_before_pause() {}

}  // namespace kelda
