// A start-up failure: the window cannot be built, a cue cannot be opened, no
// display can be had. The entry reports it (a message box where one can be
// shown, and stderr) and the program ends with exit code 1.
#pragma once

#include <stdexcept>

namespace kelda {

struct StartupError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace kelda
