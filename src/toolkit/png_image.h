// Decoding PNG pictures held in memory: the picture sets drawn at 2, 3 and 4
// times and their glyph sheets, which the program embeds as PNG files and
// decodes only when the window is shown at a factor that needs them, never at
// start-up at 1:1, and such a set's case without its grain, whose alpha says
// where its plastic shows (case_layers.h). Platform-free; used by the toolkit's screen and by the
// checks of the committed pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kelda {

// Decodes a PNG file of `size` bytes at `data` into `rgb`: w * h pixels of
// three bytes each (red, green, blue), top row first, rows unpadded. Grey,
// palette and RGB images of any bit depth are taken, grey as three equal
// channels, 16 bits cut to 8. Returns false, with w = h = 0 and `rgb` empty,
// for anything else: no PNG, a damaged or cut-off one, one with transparency
// (an alpha channel or a transparent palette colour: the game's pictures key
// out a colour instead), or one wider or higher than 16384 pixels, or one
// whose chunks run past its end or whose image data could not hold its
// pixels (nothing is allocated for those).
bool decode_png(const void* data, std::size_t size, int& w, int& h, std::vector<std::uint8_t>& rgb);

// Decodes a PNG file with an alpha channel (grey and alpha, or RGBA, of any
// bit depth) into `rgba`: w * h pixels of four bytes each (red, green, blue,
// straight alpha), top row first. Returns false, with w = h = 0 and `rgba`
// empty, for anything else: no PNG, a damaged or cut-off one, one without an
// alpha channel (a transparent colour of a palette or a tRNS chunk is no alpha
// channel), or one wider or higher than 16384 pixels, or one whose chunks run
// past its end or whose data could not hold its pixels. Only a case without its
// grain is such a file: every picture that the screen shows as it is decodes
// through decode_png.
bool decode_png_with_alpha(const void* data, std::size_t size, int& w, int& h, std::vector<std::uint8_t>& rgba);

}  // namespace kelda
