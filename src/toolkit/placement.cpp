/*
 * Integer arithmetic on sizes alone, with no state kept: the fitting factor caps the starting one
 * and feeds the centring.
 */
#include "toolkit/placement.h"

#include "toolkit/frame.h"
#include "toolkit/sharp_factor.h"

#include <algorithm>

namespace kelda {

int largest_fitting_scale(int usable_w, int usable_h, int window_w, int window_h) {
    // The tighter axis decides, and both window sizes must be nonzero.
    return sharp_factor(std::max(1, std::min(usable_w / window_w, usable_h / window_h)));
}

int choose_scale(int usable_w, int usable_h, int window_w, int window_h, int desktop) {
    // n * window height <= a third of the usable height, in whole numbers.
    const int by_size = std::max(1, usable_h / (window_h * 3));
    // The fit is applied last, so it overrides even the desktop's scale.
    return sharp_factor(std::min(std::max(by_size, desktop), largest_fitting_scale(usable_w, usable_h, window_w, window_h)));
}

Placement centred_at(int outer_w, int outer_h, int w, int h, int factor) {
    return {factor, std::max(0, (outer_w - w * factor) / 2), std::max(0, (outer_h - h * factor) / 2)};
}

Placement centred_placement(int outer_w, int outer_h, int w, int h) {
    return centred_at(outer_w, outer_h, w, h, largest_fitting_scale(outer_w, outer_h, w, h));
}

int kept_within(int at, int size, int start, int length) {
    // Must come first: std::clamp is undefined when its upper bound lies below start.
    if (size >= length) return start;
    return std::clamp(at, start, start + length - size);
}

// Plain division would turn -1 at scale 2 into 0, inside the picture.
int to_client(int window_coord, int scale) { return floor_div(window_coord, scale); }

}  // namespace kelda
