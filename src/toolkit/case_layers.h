// The case of a set drawn larger than 1:1 as the set ships it, and its
// pressed looks alike: without its grain, which no picture file can pack (the grain changes every pixel), as
// an RGBA picture that packs like the rest of the flat art. Its colours are
// the plastic with the print laid over it; its alpha says how much of the
// plastic the print covers at each pixel, so that the grain goes where the
// plastic shows. The picture maker draws the two layers, lays one over the
// other with make_ungrained_case and finishes its case with
// CaseGrain::speckle; the screen reads the file with load_case and finishes
// it in the same way, so both give the same pixels. Platform-free.
#pragma once

#include "toolkit/case_grain.h"
#include "toolkit/frame.h"

#include <string>
#include <string_view>

namespace kelda {

// The case without its grain from its two layers of the same size: the
// plastic alone, and the print alone over transparency.
RgbaPixels make_ungrained_case(const Pixels& plastic, const RgbaPixels& print);

// The 1:1 case in its light form, which the web edition's module carries in
// place of the bitmap (whose grain packs badly): an RGBA picture whose alpha
// is 0 where the finished pixel is the bare plastic speckled with the grain
// at 1:1 (the pixel holds the plastic's colour without it) and 255 elsewhere
// (the pixel holds the finished colour). From the plastic without its grain
// and the finished case, both 1:1.
RgbaPixels make_light_case(const Pixels& plastic, const Pixels& finished, const CaseGrain& grain);
// The finished 1:1 case from its light form.
void speckle_one_to_one(const RgbaPixels& light, const CaseGrain& grain, Pixels& out);

// The finished case from the bytes of its file without the grain (a PNG with
// an alpha channel, `width` x `height` 1:1 pixels drawn at `scale` times; at
// 1:1 the light form above).
// Returns false, with `error` saying why, for a damaged file or one of another
// size.
bool load_case(std::string_view ungrained, const CaseGrain& grain, int scale, int width, int height, Pixels& out,
               std::string& error);
// The same for a part of the case, a pressed look cut from the pushed-in case
// at the 1:1 area `place` of a case `case_width` x `case_height` (its first
// place, for a look that several buttons show: their grain is the same).
bool load_ungrained(std::string_view ungrained, const CaseGrain& grain, int scale, Area place, int case_width,
                    int case_height, Pixels& out, std::string& error);

}  // namespace kelda
