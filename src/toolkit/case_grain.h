// The case plastic's grain, and the print laid over the plastic. The picture
// maker (tools/pictures) speckles the plastic with it before it lays the print
// over; the screen does the same when it puts a larger set's case together
// from the plastic and the print that the set ships (case_layers.h), so that
// the case on screen is, pixel for pixel, the one the maker draws.
// Platform-free.
#pragma once

#include "toolkit/frame.h"
#include "toolkit/window_description.h"

#include <cstdint>
#include <vector>

namespace kelda {

// The description's case: the opaque picture that covers the whole window
// from its top-left corner; nullptr when there is none.
const ComponentSpec* case_picture(const WindowDescription& description);

// The areas (in 1:1 pixels) that show a pressed look shared by several
// buttons: an opaque picture other than the case whose file more than one
// component shows. The grain inside each is taken from the area's own corner,
// so that one pressed look fits the plastic at each of its places.
std::vector<Area> same_grain_areas(const WindowDescription& description);

// Pixels with straight (not premultiplied) alpha: four bytes each, red,
// green, blue and alpha, top row first, rows unpadded.
struct RgbaPixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// The moulded plastic's speckle: a faint grain on every pixel and sparse
// darker and lighter flecks, the same on every build.
//
// At 1:1 a fleck is one pixel. Drawn larger, the grain stays one pixel fine
// (a cheaper pattern than at 1:1, from one hash per run of pixels) while every
// fleck keeps its place and its size on the case: a round dot about one 1:1
// pixel across, nudged off the pixel grid and with a soft edge.
// A fleck never reaches into or out of a same-grain area.
class CaseGrain {
public:
    explicit CaseGrain(std::vector<Area> same_grain) : areas_(std::move(same_grain)) {}
    explicit CaseGrain(const WindowDescription& description) : CaseGrain(same_grain_areas(description)) {}

    // Speckles the plastic of the 1:1 case in place.
    void apply(Pixels& plastic) const;
    // The finished case from the case without its grain (`factor` > 1):
    // its colours with the print already laid over the plastic, and as alpha
    // how much of the plastic the print covers at each pixel. Where the print
    // covers none of it, the pixel gets the grain and flecks of the bare
    // plastic; where it covers all, the pixel keeps its colour; in between,
    // the speckle shifts the colour by the share of the plastic that shows.
    void speckle(const RgbaPixels& ungrained, int factor, Pixels& out) const;
    // The same for a part of the case (a pressed look): `ungrained` covers
    // the 1:1 area `place` of a case `case_width` x `case_height`, and gets
    // the grain and flecks that the whole case has there.
    void speckle(const RgbaPixels& ungrained, int factor, Area place, int case_width, int case_height,
                 Pixels& out) const;

private:
    std::vector<Area> areas_;
};

// Lays `print` over the opaque pixels `under` (of the same size): each channel
// becomes (print * alpha + under * (255 - alpha)) / 255, rounded to nearest.
void lay_over(Pixels& under, const RgbaPixels& print);

}  // namespace kelda
