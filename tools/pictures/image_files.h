// Writing the game's picture files: 24-bit bottom-up BMPs for the window's
// pictures, a one-image, 16-colour ICO for the program's icon, and the
// Windows program's icon of many sizes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kelda::pictures {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
    friend bool operator!=(Rgb a, Rgb b) { return !(a == b); }
};

// Pixels top row first, left to right.
struct Image {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;

    Image() = default;
    Image(int w, int h, Rgb fill = {}) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}
    Rgb& at(int x, int y) { return pixels[std::size_t(y) * width + x]; }
    Rgb at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    Image crop(int left, int top, int w, int h) const;
};

// The standard 16-colour palette, in its usual order: black, maroon, green,
// olive, navy, purple, teal, silver, gray, red, lime, yellow, blue, fuchsia,
// aqua, white.
extern const std::array<Rgb, 16> kStandardPalette;

// A 24-bit BMP: BITMAPFILEHEADER, BITMAPINFOHEADER, no palette, rows bottom-up,
// each padded to four bytes.
std::vector<std::uint8_t> encode_bmp(const Image& image);

// A 32 x 32 icon: colour indices into kStandardPalette (4 bits per pixel) and
// a transparency mask (true = transparent), both top row first.
struct Icon32 {
    std::array<std::uint8_t, 32 * 32> index{};
    std::array<bool, 32 * 32> transparent{};
};
std::vector<std::uint8_t> encode_ico(const Icon32& icon);

// A full-colour picture of an icon: `size` x `size`, straight RGBA, top row first.
struct IconPicture {
    int size = 0;
    std::vector<std::uint8_t> rgba;
    std::vector<std::uint8_t> png;  // the same picture as a PNG file: stored as it is when given
};

// An ICO of several pictures: the 32 x 32, 16-colour one first, as
// encode_ico writes it, then each full-colour picture, as a 32-bit bitmap
// with its alpha (and a mask for readers that know no alpha) or, where a PNG
// is given (256 pixels, as Windows stores its largest), as that PNG.
std::vector<std::uint8_t> encode_ico_set(const Icon32& sixteen_colours, const std::vector<IconPicture>& pictures);

}  // namespace kelda::pictures
