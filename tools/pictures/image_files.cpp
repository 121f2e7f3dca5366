/*
 * Turns pictures held in memory into the bytes of BMP and ICO files; nothing here touches the
 * disk, each encoder returning a vector for its caller to write. The encoders append strictly
 * front to back, so every size and offset is computed before the data it describes. They share the
 * little-endian writers and one bitmap header, and flip rows, since pictures are held top row
 * first but stored bottom row first. The icon set reuses the single icon's encoder and strips its
 * directory.
 */
#include "image_files.h"

namespace kelda::pictures {

namespace {

void put16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(std::uint8_t(v & 0xff));
    out.push_back(std::uint8_t((v >> 8) & 0xff));
}

// Low half first, so the bytes come out little-endian throughout: 0x01020304 is stored as 04 03 02
// 01.
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// BITMAPINFOHEADER with no compression and no resolution set.
void put_info_header(std::vector<std::uint8_t>& out, int width, int height, int bits,
                     std::uint32_t image_bytes, unsigned colours) {
    put32(out, 40);
    put32(out, std::uint32_t(width));
    // A positive height declares the rows bottom-up, which is why the callers' row loops count
    // down.
    put32(out, std::uint32_t(height));
    put16(out, 1);
    put16(out, unsigned(bits));
    put32(out, 0);  // BI_RGB
    put32(out, image_bytes);
    put32(out, 0);
    put32(out, 0);
    put32(out, colours);
    put32(out, 0);
}

}  // namespace

// The order matters: icon pixels are stored as positions in this table, and entry 0 must stay
// black for the transparent pixels of encode_ico.
const std::array<Rgb, 16> kStandardPalette = {{
    {0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
    {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
    {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
    {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255},
}};

// The rectangle must lie wholly inside the picture, because at() does not check: a column past the
// right edge would read from the next row.
Image Image::crop(int left, int top, int w, int h) const {
    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.at(x, y) = at(left + x, top + y);
    return out;
}

std::vector<std::uint8_t> encode_bmp(const Image& image) {
    // Rounds up to a multiple of four: a width of 5 gives 15 bytes of colour and a row of 16, so
    // one byte of padding.
    const int row_bytes = (image.width * 3 + 3) / 4 * 4;
    const auto data_bytes = std::uint32_t(row_bytes * image.height);
    std::vector<std::uint8_t> out;
    out.reserve(54 + data_bytes);
    out.push_back('B');
    out.push_back('M');
    // 54 is the 14-byte file header plus the 40-byte info header; the pixels start right after
    // them.
    put32(out, 54 + data_bytes);
    put32(out, 0);
    put32(out, 54);
    put_info_header(out, image.width, image.height, 24, data_bytes, 0);
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgb p = image.at(x, y);
            out.push_back(p.b);
            out.push_back(p.g);
            out.push_back(p.r);
        }
        for (int pad = image.width * 3; pad < row_bytes; ++pad) out.push_back(0);
    }
    return out;
}

std::vector<std::uint8_t> encode_ico(const Icon32& icon) {
    constexpr int kSide = 32;
    constexpr std::uint32_t kColourBytes = kSide * kSide / 2;  // 4 bits a pixel, rows of 16 bytes
    constexpr std::uint32_t kMaskBytes = kSide * 4;            // 1 bit a pixel, rows of 4 bytes
    // 40 + 64 + 512 + 128 = 744 bytes.
    constexpr std::uint32_t kImageBytes = 40 + 16 * 4 + kColourBytes + kMaskBytes;
    std::vector<std::uint8_t> out;
    // ICONDIR and its one ICONDIRENTRY.
    put16(out, 0);
    put16(out, 1);  // an icon
    put16(out, 1);  // one image
    out.push_back(kSide);
    out.push_back(kSide);
    out.push_back(16);  // colours in the palette
    out.push_back(0);
    put16(out, 1);  // planes
    put16(out, 4);  // bits a pixel
    put32(out, kImageBytes);
    put32(out, 6 + 16);
    // The image: its header gives the height of colour and mask together.
    put_info_header(out, kSide, 2 * kSide, 4, kColourBytes + kMaskBytes, 16);
    for (const Rgb c : kStandardPalette) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    for (int y = kSide - 1; y >= 0; --y)
        for (int x = 0; x < kSide; x += 2) {
            auto pixel = [&](int px) {
                const std::size_t i = std::size_t(y) * kSide + px;
                // Readers that combine the picture with the screen by XOR leave the screen
                // unchanged only where the masked pixel is black, index 0.
                return icon.transparent[i] ? 0 : icon.index[i] & 0x0f;
            };
            // The left pixel takes the high four bits: indices 9 and 12 give 0x9C.
            out.push_back(std::uint8_t(pixel(x) << 4 | pixel(x + 1)));
        }
    for (int y = kSide - 1; y >= 0; --y)
        for (int x = 0; x < kSide; x += 8) {
            std::uint8_t bits = 0;
            for (int b = 0; b < 8; ++b)
                if (icon.transparent[std::size_t(y) * kSide + x + b]) bits |= std::uint8_t(0x80 >> b);
            out.push_back(bits);
        }
    return out;
}

std::vector<std::uint8_t> encode_ico_set(const Icon32& sixteen_colours, const std::vector<IconPicture>& pictures) {
    std::vector<std::vector<std::uint8_t>> images;
    const std::vector<std::uint8_t> one = encode_ico(sixteen_colours);
    // Skips the 22 bytes of directory and entry, whose offset would be wrong in a larger file.
    images.emplace_back(one.begin() + 6 + 16, one.end());
    for (const IconPicture& p : pictures) {
        if (!p.png.empty()) {
            images.push_back(p.png);
            continue;
        }
        const int side = p.size;
        // One bit a pixel, padded to 32 bits: a side of 48 needs 6 bytes and takes 8.
        const int mask_row = (side + 31) / 32 * 4;
        const auto colour_bytes = std::uint32_t(side * side * 4), mask_bytes = std::uint32_t(mask_row * side);
        std::vector<std::uint8_t> image;
        put_info_header(image, side, 2 * side, 32, colour_bytes + mask_bytes, 0);
        for (int y = side - 1; y >= 0; --y)
            for (int x = 0; x < side; ++x) {
                const std::uint8_t* px = &p.rgba[(std::size_t(y) * side + x) * 4];
                image.insert(image.end(), {px[2], px[1], px[0], px[3]});
            }
        for (int y = side - 1; y >= 0; --y) {
            // Starting from zero leaves the padding clear; only pixels of alpha exactly 0 set a
            // bit, so faint edges count as opaque here.
            std::vector<std::uint8_t> row(std::size_t(mask_row), 0);
            for (int x = 0; x < side; ++x)
                if (p.rgba[(std::size_t(y) * side + x) * 4 + 3] == 0) row[std::size_t(x / 8)] |= std::uint8_t(0x80 >> (x % 8));
            image.insert(image.end(), row.begin(), row.end());
        }
        images.push_back(std::move(image));
    }
    std::vector<std::uint8_t> out;
    put16(out, 0);
    put16(out, 1);  // an icon
    put16(out, unsigned(images.size()));
    // Image data begins after all entries: seven images give 6 + 112 = 118.
    std::uint32_t at = std::uint32_t(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int side = i == 0 ? 32 : pictures[i - 1].size;
        out.push_back(std::uint8_t(side >= 256 ? 0 : side));  // 0 stands for 256
        out.push_back(std::uint8_t(side >= 256 ? 0 : side));
        out.push_back(i == 0 ? 16 : 0);  // colours in the palette; none above 8 bits
        out.push_back(0);
        put16(out, 1);                 // planes
        put16(out, i == 0 ? 4 : 32);   // bits a pixel
        put32(out, std::uint32_t(images[i].size()));
        put32(out, at);
        // Holds only while the images are appended below in this same order, without gaps.
        at += std::uint32_t(images[i].size());
    }
    for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
    return out;
}

}  // namespace kelda::pictures
