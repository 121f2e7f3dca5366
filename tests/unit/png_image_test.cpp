// The PNG decoder of the larger picture sets: the forms it takes and the ones
// it refuses, on small files built here; and the game's own sets, as embedded.
#include "assets/embedded.h"
#include "support/png_files.h"
#include "toolkit/assets.h"
#include "toolkit/png_image.h"
#include "toolkit/window_description.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace kelda::testing {
namespace {

std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

const std::string kPalette = bytes({10, 20, 30, 200, 100, 0, 255, 255, 255});

struct Decodable {
    const char* what;
    std::string file;
    int w, h;
    std::vector<uint8_t> rgb;
};

TEST(PngImage, DecodesGreyPaletteAndRgbFilesToRgbRows) {
    const std::vector<Decodable> cases = {
        {"RGB, 8 bits", png_file({3, 2, 8, 2}, bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}), 9),
         3, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
        {"grey, 8 bits", png_file({2, 2, 8, 0}, bytes({0, 90, 180, 255}), 2), 2, 2,
         {0, 0, 0, 90, 90, 90, 180, 180, 180, 255, 255, 255}},
        {"palette, 8 bits", png_file({3, 1, 8, 3}, bytes({2, 0, 1}), 3, {{"PLTE", kPalette}}), 3, 1,
         {255, 255, 255, 10, 20, 30, 200, 100, 0}},
        {"palette, 2 bits", png_file({3, 1, 2, 3}, bytes({0b01'10'00'00}), 1, {{"PLTE", kPalette}}), 3, 1,
         {200, 100, 0, 255, 255, 255, 10, 20, 30}},
        {"RGB, 16 bits: the high byte", png_file({1, 1, 16, 2}, bytes({0x12, 0x34, 0xab, 0xcd, 0xff, 0x00}), 6), 1, 1,
         {0x12, 0xab, 0xff}},
    };
    for (const Decodable& c : cases) {
        SCOPED_TRACE(c.what);
        int w = -1, h = -1;
        std::vector<uint8_t> rgb;
        ASSERT_TRUE(decode_png(c.file.data(), c.file.size(), w, h, rgb));
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(rgb, c.rgb);
    }
}

TEST(PngImage, RefusesTransparencyDamageAndWhatIsNoPng) {
    const std::string good = png_file({2, 2, 8, 2}, std::string(12, '\x40'), 6);
    std::string broken_data = good;
    broken_data[good.find("IDAT") + 6] = 0x07;  // the first block: a reserved block type
    std::string too_wide = png_file({20000, 1, 8, 0}, std::string(20000, '\0'), 20000);
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"RGBA", png_file({1, 1, 8, 6}, bytes({1, 2, 3, 4}), 4)},
        {"grey and alpha", png_file({1, 1, 8, 4}, bytes({1, 2}), 2)},
        {"palette with a transparent entry", png_file({1, 1, 8, 3}, bytes({0}), 1, {{"PLTE", kPalette}, {"tRNS", bytes({0})}})},
        {"RGB with a transparent colour", png_file({1, 1, 8, 2}, bytes({1, 2, 3}), 3, {{"tRNS", bytes({0, 1, 0, 2, 0, 3})}})},
        {"cut off in the image data", good.substr(0, good.size() - 20)},
        // (which the decoder would copy to a buffer not yet there)
        {"an empty first chunk of image data", png_file({2, 2, 8, 2}, std::string(12, '\x40'), 6, {{"IDAT", ""}})},
        {"damaged image data", broken_data},
        {"wider than 16384 pixels", too_wide},
        {"a BMP", std::string("BM") + std::string(60, '\0')},
        {"empty", ""},
    };
    for (const auto& [what, file] : cases) {
        SCOPED_TRACE(what);
        int w = 7, h = 7;
        std::vector<uint8_t> rgb(5, 1);
        EXPECT_FALSE(decode_png(file.data(), file.size(), w, h, rgb));
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
        EXPECT_TRUE(rgb.empty());
    }
    // The good file that the damaged ones came from decodes.
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    EXPECT_TRUE(decode_png(good.data(), good.size(), w, h, rgb));
}

// The case without its grain: only a file with an alpha channel is taken, as
// straight RGBA, so that no opaque picture passes for one and the decoder of
// every other picture keeps refusing transparency (above).
TEST(PngImage, TheUngrainedCaseDecodesOnlyWithAnAlphaChannel) {
    const std::vector<Decodable> takes = {
        {"RGBA, 8 bits", png_file({2, 1, 8, 6}, bytes({1, 2, 3, 0, 250, 251, 252, 128}), 8), 2, 1,
         {1, 2, 3, 0, 250, 251, 252, 128}},
        {"grey and alpha, 8 bits", png_file({2, 1, 8, 4}, bytes({90, 255, 7, 0}), 4), 2, 1,
         {90, 90, 90, 255, 7, 7, 7, 0}},
        {"RGBA, 16 bits: the high byte", png_file({1, 1, 16, 6}, bytes({0x12, 0x34, 0xab, 0xcd, 0xff, 0, 0x80, 1}), 8),
         1, 1, {0x12, 0xab, 0xff, 0x80}},
    };
    for (const Decodable& c : takes) {
        SCOPED_TRACE(c.what);
        int w = -1, h = -1;
        std::vector<uint8_t> rgba;
        ASSERT_TRUE(decode_png_with_alpha(c.file.data(), c.file.size(), w, h, rgba));
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(rgba, c.rgb);
    }
    const std::string good = png_file({2, 2, 8, 6}, std::string(16, '\x40'), 8);
    std::string broken_data = good;
    broken_data[good.find("IDAT") + 6] = 0x07;  // a reserved block type
    const std::vector<std::pair<const char*, std::string>> refuses = {
        {"RGB", png_file({1, 1, 8, 2}, bytes({1, 2, 3}), 3)},
        {"grey", png_file({1, 1, 8, 0}, bytes({1}), 1)},
        {"palette with a transparent entry", png_file({1, 1, 8, 3}, bytes({0}), 1, {{"PLTE", kPalette}, {"tRNS", bytes({0})}})},
        {"RGB with a transparent colour", png_file({1, 1, 8, 2}, bytes({1, 2, 3}), 3, {{"tRNS", bytes({0, 1, 0, 2, 0, 3})}})},
        {"cut off in the image data", good.substr(0, good.size() - 20)},
        // (which the decoder would copy to a buffer not yet there)
        {"an empty first chunk of image data", png_file({2, 2, 8, 2}, std::string(12, '\x40'), 6, {{"IDAT", ""}})},
        {"damaged image data", broken_data},
        {"wider than 16384 pixels", png_file({20000, 1, 8, 6}, std::string(80000, '\0'), 80000)},
        {"cut off in its header", good.substr(0, 30)},
        {"a BMP", std::string("BM") + std::string(60, '\0')},
        {"empty", ""},
    };
    for (const auto& [what, file] : refuses) {
        SCOPED_TRACE(what);
        int w = 7, h = 7;
        std::vector<uint8_t> rgba(5, 1);
        EXPECT_FALSE(decode_png_with_alpha(file.data(), file.size(), w, h, rgba));
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
        EXPECT_TRUE(rgba.empty());
    }
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(decode_png_with_alpha(good.data(), good.size(), w, h, rgba)) << "the file the damaged ones came from";
}

// Every picture of the window and the glyph sheet are built into the program
// at 2, 3 and 4 times, as PNG files that decode to N times the 1:1 size: the
// pressed looks and (but at 2x) the case without their grain, with the alpha
// that says where the plastic shows.
TEST(EmbeddedSets, EveryPictureAndGlyphSheetDecodesAtItsFactor) {
    const WindowDescription window = parse_window_description(embedded_file("window.txt"));
    std::map<std::string, std::pair<int, int>> sizes;
    std::set<std::string> opaque;  // the case and its pressed looks
    for (const auto& c : window.components)
        if (c.kind == ComponentKind::Picture) {
            sizes[c.file] = {c.width, c.height};
            if (!c.keyed) opaque.insert(c.file);
        }
    ASSERT_EQ(sizes.size(), 30u);
    ASSERT_EQ(opaque.size(), 4u);
    for (const int n : kPictureScales) {
        for (const auto& [file, size] : sizes) {
            // The 2x set ships its case finished (start-up at 2x).
            const bool layered = opaque.count(file) != 0 && !(n == 2 && file == window.components.front().file);
            const std::string name = layered ? ungrained_picture_asset(file, n) : picture_asset(file, n);
            SCOPED_TRACE(name);
            EXPECT_TRUE(embedded_file(picture_asset(file, n)).empty() == layered) << "the finished picture";
            const std::string_view png = embedded_file(name);
            int w = 0, h = 0;
            std::vector<uint8_t> pixels;
            ASSERT_TRUE(layered ? decode_png_with_alpha(png.data(), png.size(), w, h, pixels)
                                : decode_png(png.data(), png.size(), w, h, pixels));
            EXPECT_EQ(w, size.first * n);
            EXPECT_EQ(h, size.second * n);
        }
        const std::string glyphs = "glyphs@" + std::to_string(n) + "x";
        SCOPED_TRACE(glyphs);
        EXPECT_NE(embedded_file(glyphs + ".txt").find("size " + std::to_string(19 * n) + " "), std::string_view::npos);
        const std::string_view sheet = embedded_file(glyphs + ".png");
        int w = 0, h = 0;
        std::vector<uint8_t> rgb;
        EXPECT_TRUE(decode_png(sheet.data(), sheet.size(), w, h, rgb));
    }
}

}  // namespace
}  // namespace kelda::testing
