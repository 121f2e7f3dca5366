// Keeps the system's sound library from printing its own complaints, so that
// a game without a sound card simply runs silent. Called by the sound device
// before SDL opens its audio; Linux's sound libraries are quieted
// (linux/quiet_sound.cpp), elsewhere there is nothing to quiet
// (generic/quiet_sound.cpp).
#pragma once

namespace kelda {

void quiet_sound_library();

}  // namespace kelda
