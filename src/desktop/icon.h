// Decoding the program's icon: a Windows ICO with one 4-bit image and its
// transparency mask, turned into an ARGB surface for the window manager.
#pragma once

#include <cstddef>

struct SDL_Surface;

namespace kelda {

// Returns a new ARGB8888 surface, or nullptr when the bytes are not such an icon.
SDL_Surface* decode_icon(const void* data, size_t size);

}  // namespace kelda
