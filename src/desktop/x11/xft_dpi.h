// The DPI that the X resources give (Xft.dpi), read from their text: used by
// the X11 desktop scale, and by its tests.
#pragma once

namespace kelda {

// The number that the resource Xft.dpi holds in `resources` (null: none);
// 0 when there is none or it is not a number.
double xft_dpi(const char* resources);

}  // namespace kelda
