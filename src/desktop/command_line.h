// What the command line asks before anything starts: --help and --version
// are answered (on stdout, or in a box where a program has no terminal) and
// the program ends; anything else starts the game as if nothing was given.
// Called by the entry first of all.
#pragma once

#include <string>

namespace kelda {

enum class Asked { Play, Help, Version };

Asked asked_of(int argc, char** argv);

// The answer's text for Help or Version, `version` as the build gives it.
std::string answer_to(Asked asked, const std::string& version);

}  // namespace kelda
