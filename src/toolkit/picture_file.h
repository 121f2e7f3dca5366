// Reading a picture file's bytes into the toolkit's pixels: the window's 1:1
// pictures and glyph sheet are 24-bit uncompressed Windows bitmaps, the sets
// drawn larger are PNG files. Used by SpriteScreen and Application when the
// window is built and when it is shown at a new factor.
#pragma once

#include "toolkit/frame.h"

#include <cstddef>
#include <string>

namespace kelda {

// Decodes a 24-bit BMP (bottom-up or top-down, no compression) into `out`.
// Returns false with `error` saying why for anything else or for bytes that
// end too soon.
bool decode_bmp(const void* data, size_t size, Pixels& out, std::string& error);

// The pixels as a bottom-up 24-bit BMP file, as decode_bmp reads it.
std::string encode_bmp(const Pixels& pixels);

// Decodes a bitmap or a PNG (told apart by their first bytes).
bool decode_picture(const void* data, size_t size, Pixels& out, std::string& error);

}  // namespace kelda
