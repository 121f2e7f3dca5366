#include "desktop/quiet_sound.h"

namespace kelda {

// Windows' sound services print nothing of their own when there is no sound
// device: a game without one already runs silent and says nothing.
void quiet_sound_library() {}

}  // namespace kelda
