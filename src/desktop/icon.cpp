/*
 * Reads the directory, the first entry and the bitmap it points at, and refuses with nullptr
 * before any surface exists if a size or offset does not fit. Only then is each pixel built from a
 * palette index and a mask bit. Further images in the same icon are ignored.
 */
#include "desktop/icon.h"

#include "toolkit/little_endian.h"

#include <SDL.h>

#include <cstdint>

namespace kelda {

SDL_Surface* decode_icon(const void* data, size_t size) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    // The size test comes first: it makes the 6-byte directory and first 16-byte entry readable.
    if (size < 6 + 16 || le16(bytes) != 0 || le16(bytes + 2) != 1 || le16(bytes + 4) < 1) return nullptr;
    const uint8_t* entry = bytes + 6;
    const uint32_t length = le32(entry + 8), offset = le32(entry + 12);
    // Subtracting only after offset is known to fit keeps size - offset from wrapping. The 40
    // bytes cover every header field read below.
    if (offset > size || length > size - offset || length < 40) return nullptr;
    const uint8_t* dib = bytes + offset;
    const int32_t width = static_cast<int32_t>(le32(dib + 4));
    const int32_t height = static_cast<int32_t>(le32(dib + 8)) / 2;  // colour rows and mask rows
    const uint16_t bits = le16(dib + 14);
    const uint32_t header = le32(dib);
    if (bits != 4 || width <= 0 || width > 256 || height <= 0 || height > 256 || header < 40) return nullptr;
    const uint32_t columns = static_cast<uint32_t>(width), rows = static_cast<uint32_t>(height);
    // Rows are padded to whole 4-byte units: 33 columns take 20 bytes of colour and 8 of mask.
    const uint32_t colour_row = ((columns * 4 + 31) / 32) * 4;
    const uint32_t mask_row = ((columns + 31) / 32) * 4;
    // In 64 bits, where no header size of the file's can wrap them round
    // to offsets that look in bounds: palette, colour rows and mask must
    // all lie within the image's bytes.
    const uint64_t palette = header, pixels = palette + 16 * 4, mask = pixels + uint64_t{colour_row} * rows;
    if (mask + uint64_t{mask_row} * rows > length) return nullptr;

    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    for (uint32_t y = 0; y < rows; ++y) {
        const uint32_t row = rows - 1 - y;  // bottom-up
        uint8_t* const line = static_cast<uint8_t*>(out->pixels) + y * static_cast<uint32_t>(out->pitch);
        uint32_t* dst = reinterpret_cast<uint32_t*>(line);
        for (uint32_t x = 0; x < columns; ++x) {
            const uint8_t pair = dib[pixels + row * colour_row + x / 2];
            // Two pixels share a byte, the left one in the high half.
            const uint8_t index = x % 2 ? pair & 0x0F : pair >> 4;
            const uint8_t* bgr = dib + palette + index * 4;
            const bool clear = dib[mask + row * mask_row + x / 8] & (0x80 >> (x % 8));
            dst[x] = (clear ? 0u : 0xFF000000u) | uint32_t{bgr[2]} << 16 | uint32_t{bgr[1]} << 8 | bgr[0];
        }
    }
    return out;
}

}  // namespace kelda
