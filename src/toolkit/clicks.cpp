/*
 * Keeps a separate run of presses for each button, judging each press against the one before it.
 */
#include "toolkit/clicks.h"

#include <cmath>

namespace kelda {

bool ClickCounter::press(MouseButton button, double x, double y, int64_t now_ms) {
    Run& run = runs_[static_cast<int>(button)];
    // A gap of exactly 500 ms starts a new run, while a distance of exactly 2 pixels continues
    // one.
    if (!run.any || now_ms - run.last_ms >= kDoubleClickMs || std::fabs(x - run.x) > kDoubleClickRadius ||
        std::fabs(y - run.y) > kDoubleClickRadius)
        run.count = 0;
    run.any = true;
    run.last_ms = now_ms;
    run.x = x;
    run.y = y;
    if (run.count < 255) ++run.count;  // SDL's count stops there too
    return run.count >= 2 && run.count % 2 == 0;
}

}  // namespace kelda
