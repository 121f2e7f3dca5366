#include "toolkit/png_image.h"

#include <climits>
#include <cstring>

// stb_image with its PNG decoder alone, reading from memory only, its
// functions private to this file.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_NO_FAILURE_STRINGS
#define STBI_MAX_DIMENSIONS 16384
#include <stb/stb_image.h>

namespace kelda {

namespace {

// Whether the file has a tRNS chunk, which makes one colour of a grey or RGB
// image (or entries of a palette) transparent; it must come before the image
// data, so the walk stops there. A damaged chunk list ends the walk too and is
// left to the decoder to refuse.
bool has_transparent_colour(const std::uint8_t* bytes, std::size_t size) {
    std::size_t at = 8;  // past the signature
    while (at + 8 <= size) {
        const std::uint32_t length = std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 |
                                     std::uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
        const char* type = reinterpret_cast<const char*>(bytes + at + 4);
        if (std::memcmp(type, "tRNS", 4) == 0) return true;
        if (std::memcmp(type, "IDAT", 4) == 0 || length > size - at - 8) return false;
        at += 12 + std::size_t(length);  // length, type, data, CRC
    }
    return false;
}

// The colour type in the file's header (IHDR, the first chunk), or -1 when
// the file is too short to hold one or does not begin with it.
int colour_type(const std::uint8_t* bytes, std::size_t size) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 33 || std::memcmp(bytes, signature, 8) != 0 || std::memcmp(bytes + 12, "IHDR", 4) != 0) return -1;
    return bytes[25];
}

std::uint32_t be32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// Whether the file's chunks all lie within its bytes and its image data
// could hold its pixels: a deflate stream gives at most about 1032 bytes for
// each of its own, so a header that claims more rows than that is a lie.
// The decoder trusts both before it looks: it would allocate what a chunk's
// length or the header's size says (a gigabyte for a file of a few bytes).
bool sound_chunks(const std::uint8_t* bytes, std::size_t size) {
    if (size < 33) return false;
    const std::uint64_t width = be32(bytes + 16), height = be32(bytes + 20);
    const unsigned depth = bytes[24], type = bytes[25];
    static const std::uint8_t kChannels[8] = {1, 4, 3, 1, 2, 4, 4, 4};  // by colour type (unknown: the most)
    const unsigned channels = kChannels[type & 7];
    std::uint64_t data = 0;
    std::size_t at = 8;  // past the signature
    // Eight bytes left are a chunk's length and type, which the decoder reads
    // and trusts even where no room is left for the chunk.
    while (size - at >= 8) {
        const std::uint32_t length = be32(bytes + at);
        if (size - at < 12 || length > size - at - 12) return false;
        if (std::memcmp(bytes + at + 4, "IDAT", 4) == 0) data += length;
        if (std::memcmp(bytes + at + 4, "IEND", 4) == 0) break;
        at += 12 + std::size_t(length);  // length, type, data, CRC
    }
    // Each row: a filter byte and its pixels' bits, whole bytes.
    const std::uint64_t row = 1 + (width * channels * depth + 7) / 8;
    return row * height <= 1032 * data + 1024;
}

}  // namespace

bool decode_png(const void* data, std::size_t size, int& w, int& h, std::vector<std::uint8_t>& rgb) {
    w = h = 0;
    rgb.clear();
    if (!data || size == 0 || size > std::size_t(INT_MAX)) return false;
    const auto* bytes = static_cast<const stbi_uc*>(data);
    int width = 0, height = 0, channels = 0;
    // Grey and RGB files (and palettes without transparency) have one and
    // three channels; with an alpha channel two or four.
    if (!sound_chunks(bytes, size) || !stbi_info_from_memory(bytes, int(size), &width, &height, &channels) || (channels != 1 && channels != 3) ||
        has_transparent_colour(bytes, size))
        return false;
    stbi_uc* pixels = stbi_load_from_memory(bytes, int(size), &width, &height, &channels, 3);
    if (!pixels) return false;
    rgb.assign(pixels, pixels + std::size_t(width) * std::size_t(height) * 3);
    stbi_image_free(pixels);
    w = width;
    h = height;
    return true;
}

bool decode_png_with_alpha(const void* data, std::size_t size, int& w, int& h, std::vector<std::uint8_t>& rgba) {
    w = h = 0;
    rgba.clear();
    if (!data || size == 0 || size > std::size_t(INT_MAX)) return false;
    const auto* bytes = static_cast<const stbi_uc*>(data);
    const int type = colour_type(bytes, size);
    if ((type != 4 && type != 6) || !sound_chunks(bytes, size)) return false;  // grey and alpha, RGBA
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes, int(size), &width, &height, &channels, 4);
    if (!pixels) return false;
    rgba.assign(pixels, pixels + std::size_t(width) * std::size_t(height) * 4);
    stbi_image_free(pixels);
    w = width;
    h = height;
    return true;
}

}  // namespace kelda
