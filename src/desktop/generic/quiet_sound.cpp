#include "desktop/quiet_sound.h"

namespace kelda {

// Nothing to quiet: the sound services print nothing of their own when there
// is no sound device (Windows' among them), and the game runs silent.
void quiet_sound_library() {}

}  // namespace kelda
