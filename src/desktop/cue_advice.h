// What a player can do when a cue cannot be opened at start, where the
// system's players are known to stumble (on Windows: a program started from
// inside its zip, or copied out alone). Added to the start-up message by the
// entry. Twins: windows/, generic/ (nothing to add).
#pragma once

#include <string>

namespace kelda {

// A sentence to end the message with, or empty.
std::string cue_advice();

}  // namespace kelda
