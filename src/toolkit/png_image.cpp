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

// What a walk over a file's chunks finds: whether they all lie within its
// bytes, the first chunk of image data holds some and all of it could hold
// its pixels, and whether a tRNS chunk comes before the image data, making
// one colour of a grey or RGB image (or entries of a palette) transparent.
//   The decoder trusts the lengths and the header's size before it looks:
// it would allocate what a chunk's length or the header's size says (a
// gigabyte for a file of a few bytes). A deflate stream gives at most about
// 1032 bytes for each of its own, so a header that claims more rows than
// that is a lie.
struct ChunkWalk {
    bool sound = false;
    bool transparent_colour = false;
};

ChunkWalk walk_chunks(const std::uint8_t* bytes, std::size_t size) {
    ChunkWalk out;
    if (size < 33) return out;
    const std::uint64_t width = be32(bytes + 16), height = be32(bytes + 20);
    const unsigned depth = bytes[24], type = bytes[25];
    static const std::uint8_t kChannels[8] = {1, 4, 3, 1, 2, 4, 4, 4};  // by colour type (unknown: the most)
    const unsigned channels = kChannels[type & 7];
    std::uint64_t data = 0;
    bool before_data = true;
    std::size_t at = 8;  // past the signature
    // Eight bytes left are a chunk's length and type, which the decoder reads
    // and trusts even where no room is left for the chunk.
    while (size - at >= 8) {
        const std::uint32_t length = be32(bytes + at);
        if (size - at < 12 || length > size - at - 12) return out;
        const char* name = reinterpret_cast<const char*>(bytes + at + 4);
        if (std::memcmp(name, "tRNS", 4) == 0 && before_data) out.transparent_colour = true;
        if (std::memcmp(name, "IDAT", 4) == 0) {
            // The decoder copies each chunk of image data to a buffer that it
            // allocates for data that there is: an empty first one would be
            // copied to none.
            if (length == 0 && before_data) return out;
            data += length;
            before_data = false;
        }
        if (std::memcmp(name, "IEND", 4) == 0) break;
        at += 12 + std::size_t(length);  // length, type, data, CRC
    }
    // Each row: a filter byte and its pixels' bits, whole bytes.
    const std::uint64_t row = 1 + (width * channels * depth + 7) / 8;
    out.sound = row * height <= 1032 * data + 1024;
    return out;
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
    const ChunkWalk chunks = walk_chunks(bytes, size);
    if (!chunks.sound || chunks.transparent_colour || !stbi_info_from_memory(bytes, int(size), &width, &height, &channels) ||
        (channels != 1 && channels != 3))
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
    if ((type != 4 && type != 6) || !walk_chunks(bytes, size).sound) return false;  // grey and alpha, RGBA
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
