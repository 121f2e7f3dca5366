// Small in-memory 24-bit bitmaps for screen tests: a picture drawn by a
// function of (x, y), and reading a pixel back from a composed frame.
#pragma once

#include "toolkit/frame.h"

#include <cstdint>
#include <functional>
#include <string>

namespace kelda::testing {

// Rgb is the form shared by both directions: bitmap() encodes a function's colours as BMP bytes,
// and pixel() unpacks a frame's 32-bit value into the same type, so a test can compare them with
// ==.
struct Rgb {
    uint8_t r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

inline std::string bitmap(int w, int h, const std::function<Rgb(int x, int y)>& colour) {
    // BMP rows are padded to a multiple of 4 bytes: w = 3 needs 9 bytes and takes 12.
    const int row = (w * 3 + 3) & ~3;
    std::string bytes(54 + static_cast<size_t>(row) * h, '\0');
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, static_cast<uint32_t>(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(w));
    put32(22, static_cast<uint32_t>(h));
    bytes[26] = 1;
    bytes[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgb c = colour(x, y);
            // A positive height in the header means rows stored bottom up, so with h = 6 the top
            // row, y = 0, goes into stored row 5.
            size_t at = 54 + static_cast<size_t>(h - 1 - y) * row + static_cast<size_t>(x) * 3;
            bytes[at] = static_cast<char>(c.b);
            bytes[at + 1] = static_cast<char>(c.g);
            bytes[at + 2] = static_cast<char>(c.r);
        }
    return bytes;
}

inline Rgb pixel(const Pixels& p, int x, int y) {
    const uint32_t v = p.row(y)[x];
    return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

// The sizes are compared too, since 2 x 3 and 3 x 2 pictures can hold equal data.
inline bool same_pixels(const Pixels& a, const Pixels& b) {
    return a.width == b.width && a.height == b.height && a.data == b.data;
}

}  // namespace kelda::testing
