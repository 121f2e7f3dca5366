/*
 * Converts between picture files in memory and Pixels. decode_picture looks at the signature and
 * passes anything that is not a PNG to decode_bmp, which checks the header and the length before
 * it allocates or reads pixels. encode_bmp writes the same layout that decode_bmp accepts. The
 * decoders assign the output picture only after their checks have passed.
 */
#include "toolkit/picture_file.h"

#include "toolkit/little_endian.h"
#include "toolkit/png_image.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace kelda {

bool decode_bmp(const void* data, size_t size, Pixels& out, std::string& error) {
    const uint8_t* b = static_cast<const uint8_t*>(data);
    if (size < 54 || b[0] != 'B' || b[1] != 'M') {
        error = "not a bitmap";
        return false;
    }
    const uint32_t offset = le32(b + 10), header = le32(b + 14);
    const int32_t width = static_cast<int32_t>(le32(b + 18));
    const int32_t height = static_cast<int32_t>(le32(b + 22));
    const uint32_t bits = le16(b + 28), compression = le32(b + 30);
    if (header < 40 || bits != 24 || compression != 0) {
        error = "not an uncompressed 24-bit bitmap";
        return false;
    }
    const bool top_down = height < 0;
    // Widened before negating, because the lowest 32-bit value has no positive counterpart in 32
    // bits.
    const int64_t h = top_down ? -static_cast<int64_t>(height) : height;
    if (width <= 0 || h <= 0 || width > 16384 || h > 16384) {
        error = "a bitmap of " + std::to_string(width) + " x " + std::to_string(h) + " pixels";
        return false;
    }
    // File rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    // The offset is tested first so that the subtraction cannot wrap. Dividing by the stride
    // counts the whole rows present.
    if (offset > size || (size - offset) / stride < static_cast<size_t>(h)) {
        error = "the bitmap's pixels end too soon";
        return false;
    }
    out = Pixels(width, static_cast<int>(h));
    for (int y = 0; y < out.height; ++y) {
        // A bottom-up file stores the last row first, so y is mirrored unless the height was
        // negative. Each pixel is stored as blue, green, red.
        const uint8_t* in = b + offset + stride * static_cast<size_t>(top_down ? y : out.height - 1 - y);
        uint32_t* row = out.row(y);
        for (int x = 0; x < out.width; ++x, in += 3) row[x] = rgb_pixel(in[2], in[1], in[0]);
    }
    return true;
}

std::string encode_bmp(const Pixels& pixels) {
    const size_t stride = (static_cast<size_t>(pixels.width) * 3 + 3) & ~size_t{3};
    // Zero filling supplies the row padding and the header fields not set below, among them the
    // compression field, which decode_bmp requires to be 0.
    std::string bytes(54 + stride * static_cast<size_t>(pixels.height), '\0');
    auto put = [&](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, static_cast<uint32_t>(bytes.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<uint32_t>(pixels.width), 4);
    put(22, static_cast<uint32_t>(pixels.height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(34, static_cast<uint32_t>(stride * static_cast<size_t>(pixels.height)), 4);
    for (int y = 0; y < pixels.height; ++y) {
        char* out = &bytes[54 + stride * static_cast<size_t>(pixels.height - 1 - y)];
        const uint32_t* row = pixels.row(y);
        for (int x = 0; x < pixels.width; ++x) {
            const uint32_t p = row[x];
            *out++ = static_cast<char>(p & 0xFF);
            *out++ = static_cast<char>(p >> 8 & 0xFF);
            *out++ = static_cast<char>(p >> 16 & 0xFF);
        }
    }
    return bytes;
}

bool decode_picture(const void* data, size_t size, Pixels& out, std::string& error) {
    static const uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length test comes first so that the comparison stays within the data.
    if (size < sizeof png_signature || std::memcmp(data, png_signature, sizeof png_signature) != 0)
        return decode_bmp(data, size, out, error);
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    if (!decode_png(data, size, w, h, rgb)) {
        error = "not a PNG without transparency";
        return false;
    }
    out = Pixels(w, h);
    const uint8_t* in = rgb.data();
    // decode_png returns rows top first and unpadded, so one running pointer serves the whole
    // picture.
    for (uint32_t& p : out.data) {
        p = rgb_pixel(in[0], in[1], in[2]);
        in += 3;
    }
    return true;
}

}  // namespace kelda
