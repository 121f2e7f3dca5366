// Starts SDL's video side on a display that the player can see. Called once
// by the SDL backend before it makes the window. Linux chooses between X11
// and Wayland from the environment and refuses SDL's invisible drivers
// (linux/video_start.cpp); elsewhere SDL's own choice is taken
// (generic/video_start.cpp).
#pragma once

#include "toolkit/startup_error.h"

namespace kelda {

// There is no display to show the window on. Reported on stderr alone: no
// message box can be shown either.
struct NoDisplayError : StartupError {
    using StartupError::StartupError;
};

// Throws NoDisplayError, or StartupError when the video cannot start.
void start_video();

}  // namespace kelda
