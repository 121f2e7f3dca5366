// Single and double clicks as the desktop counts them: a press of the same
// button within kDoubleClickMs of the previous one, and no more than
// kDoubleClickRadius client pixels from it either way, continues a run of
// presses; the 2nd, 4th, ... press of a run is the second press of a double
// click. That is SDL's rule with the radius the SDL backend gives it (2 client
// pixels, not SDL's 32, so that GAME and then EXIT quickly are two clicks).
// The web backend counts the page's presses with it.
#pragma once

#include "toolkit/backend.h"

#include <cstdint>

namespace kelda {

class ClickCounter {
public:
    static constexpr int64_t kDoubleClickMs = 500;
    static constexpr double kDoubleClickRadius = 2;

    // Counts a press of `button` at (x, y), client pixels, at `now_ms`.
    // Returns true when it is the second press of a double click.
    bool press(MouseButton button, double x, double y, int64_t now_ms);

private:
    struct Run {
        bool any = false;
        int64_t last_ms = 0;
        double x = 0, y = 0;
        int count = 0;
    };
    Run runs_[3];  // by button
};

}  // namespace kelda
