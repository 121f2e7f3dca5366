// Keeps the system's sound library from printing its own complaints, so that
// a game without a sound card simply runs silent. Called by the sound device
// before SDL opens its audio; the POSIX systems do it (posix/quiet_sound.cpp),
// Windows has nothing to quiet (windows/quiet_sound.cpp).
#pragma once

namespace kelda {

void quiet_sound_library();

}  // namespace kelda
