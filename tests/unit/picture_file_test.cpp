// Picture files: what the toolkit reads its pictures from, and what it refuses.
#include "support/bitmaps.h"
#include "toolkit/picture_file.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kelda::testing {
namespace {

// Feeds small bitmaps built in memory to decode_bmp and checks the pixels, or the refusal, that
// come out. The colour formula here is both the paint and the answer: bitmap() draws with it, and
// the tests call it again for the pixel they expect. Across and down change different channels, so
// a swapped or shifted pixel shows. Positions must stay small: 10 * 25 = 250 and 20 * 12 = 240 are
// the last that fit a byte.
Rgb pattern(int x, int y) { return {static_cast<uint8_t>(10 * x), static_cast<uint8_t>(20 * y), 7}; }

TEST(PictureFile, ABitmapReadsBackPixelForPixelAndWritesBackTheSamePixels) {
    const std::string bytes = bitmap(5, 3, pattern);  // 15-byte rows: padded to 16
    Pixels p;
    std::string error;
    ASSERT_TRUE(decode_bmp(bytes.data(), bytes.size(), p, error)) << error;
    ASSERT_EQ(p.width, 5);
    ASSERT_EQ(p.height, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(pixel(p, x, y), pattern(x, y)) << x << "," << y;
    const std::string written = encode_bmp(p);
    Pixels again;
    ASSERT_TRUE(decode_bmp(written.data(), written.size(), again, error)) << error;
    EXPECT_TRUE(same_pixels(p, again));
    // Holds only if the encoder pads its rows too: 3 rows of 16 bytes, not 15.
    EXPECT_EQ(written.size(), bytes.size());
}

TEST(PictureFile, ATopDownBitmapIsReadTheRightWayUp) {
    std::string bytes = bitmap(2, 2, pattern);
    // Negative height: the first row in the file is the top one.
    const int32_t minus_two = -2;
    std::memcpy(&bytes[22], &minus_two, 4);
    Pixels p;
    std::string error;
    ASSERT_TRUE(decode_bmp(bytes.data(), bytes.size(), p, error)) << error;
    // Only the sign of the height changed, not the stored rows: the row painted for y = 1 comes
    // first in the file, so it is now the top.
    EXPECT_EQ(pixel(p, 0, 0), pattern(0, 1));
    EXPECT_EQ(pixel(p, 1, 1), pattern(1, 0));
}

TEST(PictureFile, WhatIsNotAWholeUncompressed24BitBitmapIsRefused) {
    const std::string good = bitmap(4, 4, pattern);
    // Overwrites a few bytes in a copy of the good file, so nothing else can cause the refusal.
    auto with = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        std::string b = good;
        for (uint8_t v : bytes) b[at++] = static_cast<char>(v);
        return b;
    };
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"a header alone", good.substr(0, 54)},
        {"pixels cut short", good.substr(0, good.size() - 1)},
        {"not BM", with(0, {'P', 'K'})},
        {"8 bits", with(28, {8, 0})},
        {"compressed", with(30, {1})},
        {"no width", with(18, {0, 0, 0, 0})},
        {"absurdly large", with(18, {0, 0, 0, 0x40})},
        {"pixels past the end", with(10, {0xFF, 0xFF, 0, 0})},
    };
    for (const auto& c : cases) {
        Pixels p;
        std::string error;
        EXPECT_FALSE(decode_bmp(c.bytes.data(), c.bytes.size(), p, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

}  // namespace
}  // namespace kelda::testing
