// Which factor the window is shown at and which picture set draws it. A set
// drawn at s times is enlarged by factor / s on the screen; beyond 2 x 2
// screen pixels for each of the set's pixels the picture looks coarse next
// to a set drawn for the size (the 1:1 set at 5 times beside the 4x set at
// 4), so such a factor is not used: the window takes the largest smaller
// factor that a set draws sharply. The desktop and the page both go by it.
#pragma once

#include "toolkit/assets.h"

namespace kelda {

// The sets at hand, as bit s for the set drawn at s times; bit 1, the 1:1
// set, is always taken as there.
constexpr unsigned every_picture_set() {
    unsigned sets = 2u;
    for (const int scale : kPictureScales) sets |= 1u << scale;
    return sets;
}
constexpr unsigned kEveryPictureSet = every_picture_set();

// The largest set at hand whose scale divides `factor`; 1 for none.
int set_for_factor(int factor, unsigned sets = kEveryPictureSet);
// Whether that set draws `factor` with each of its pixels at most 2 x 2
// screen pixels.
bool sharp_at(int factor, unsigned sets = kEveryPictureSet);
// `factor` when it is sharp, else the largest smaller factor that is; at
// least 1.
int sharp_factor(int factor, unsigned sets = kEveryPictureSet);
// From `factor`, `step` (+1 or -1) to the next sharp factor within 1 and
// `largest`; `factor` itself when there is none.
int step_sharp_factor(int factor, int step, int largest, unsigned sets = kEveryPictureSet);

}  // namespace kelda
