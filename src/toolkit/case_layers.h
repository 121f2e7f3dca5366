// The case of a set drawn larger than 1:1 as the set ships it: two layers
// that compress well, the plastic alone (a few flat shapes, without its grain)
// and the print alone (everything laid on the plastic, over transparency),
// where the finished case, grain and all, would take several times their
// weight. The picture maker finishes its case with finish_case; the screen
// puts the same case together from the two files with put_case_together when
// it loads the set, so both give the same pixels. Platform-free.
#pragma once

#include "toolkit/case_grain.h"
#include "toolkit/frame.h"

#include <string>
#include <string_view>

namespace kelda {

// The finished case at `scale`: `plastic` is speckled, then `print` (of the
// same size) laid over it.
void finish_case(Pixels& plastic, const RgbaPixels& print, const CaseGrain& grain, int scale);

// The finished case from the bytes of its two layer files: the plastic an
// opaque picture (a 24-bit bitmap or a PNG without transparency), the print a
// PNG with an alpha channel, each `width` x `height` 1:1 pixels drawn at
// `scale` times. Returns false, with `error` saying which layer is wrong and
// why, for a missing or damaged layer or one of another size.
bool put_case_together(std::string_view plastic, std::string_view print, const CaseGrain& grain, int scale, int width,
                       int height, Pixels& out, std::string& error);

}  // namespace kelda
