// The case of the larger sets and its pressed looks, speckled when the screen
// loads the set from the files that hold them without their grain: the
// pressed looks fit the case so finished, and a part of the case gets the
// grain that the whole has there; a file that is missing, damaged or
// of another size is refused with the reason, and the screen keeps the set it
// had; the grain goes where the plastic shows. The 1:1 case's light form,
// which the web edition's module carries, gives the bitmap's pixels.
#include "assets/embedded.h"
#include "support/bitmaps.h"
#include "support/png_files.h"
#include "toolkit/assets.h"
#include "toolkit/case_layers.h"
#include "toolkit/glyph_sheet.h"
#include "toolkit/picture_file.h"
#include "toolkit/sprite_screen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace kelda::testing {
namespace {

std::unique_ptr<GlyphSheet> game_glyphs(int scale) {
    const std::string_view sheet = embedded_file(glyph_sheet_asset(scale));
    Pixels pixels;
    std::string error;
    if (!decode_picture(sheet.data(), sheet.size(), pixels, error)) throw std::runtime_error(error);
    return std::make_unique<GlyphSheet>(embedded_file(glyph_metrics_asset(scale)), pixels);
}

// A pressed look is a cut of the pushed-in case, which comes without its
// grain too: the screen speckles it with the case's grain at the first place
// that shows it, and lays it over the case that it puts together itself.
// Along its border the look must be that case exactly, at each of its places
// (a shared look has the same grain under it everywhere), or pressing a
// button would show a seam around it.
TEST(CaseLayers, EveryPressedLookFitsTheCaseThatTheScreenSpeckles) {
    const WindowDescription window = parse_window_description(embedded_file("window.txt"));
    const ComponentSpec* backdrop = case_picture(window);
    ASSERT_NE(backdrop, nullptr);
    const CaseGrain grain(window);
    for (const int n : kPictureScales) {
        // The case as the screen gets it: finished where the set has it so.
        Pixels face;
        std::string error;
        const std::string_view finished = embedded_file(picture_asset(backdrop->file, n));
        ASSERT_TRUE(finished.empty() ? load_case(embedded_file(ungrained_picture_asset(backdrop->file, n)), grain, n,
                                                 backdrop->width, backdrop->height, face, error)
                                     : decode_picture(finished.data(), finished.size(), face, error))
            << error;
        std::map<std::string, Pixels> looks;  // by file, as loaded for its first place
        int places = 0;
        for (const ComponentSpec& c : window.components) {
            if (c.kind != ComponentKind::Picture || c.keyed || &c == backdrop) continue;
            SCOPED_TRACE(c.name + " (" + c.file + ") at " + std::to_string(n) + "x");
            ++places;
            if (!looks.count(c.file)) {
                ASSERT_TRUE(load_ungrained(embedded_file(ungrained_picture_asset(c.file, n)), grain, n,
                                           {c.left, c.top, c.width, c.height}, backdrop->width, backdrop->height,
                                           looks[c.file], error))
                    << error;
            }
            const Pixels& look = looks[c.file];
            ASSERT_EQ(look.width, c.width * n);
            ASSERT_EQ(look.height, c.height * n);
            int differ = 0;
            for (int y = 0; y < look.height; ++y)
                for (int x = 0; x < look.width; ++x) {
                    const bool border = x == 0 || y == 0 || x == look.width - 1 || y == look.height - 1;
                    if (border) differ += look.row(y)[x] != face.row(c.top * n + y)[c.left * n + x];
                }
            EXPECT_EQ(differ, 0) << "border pixels unlike the case beneath, of " << 2 * (look.width + look.height) - 4;
        }
        EXPECT_EQ(places, 6);
        EXPECT_EQ(looks.size(), 3u);
    }
}

// Bare plastic of a few colours, w x h, without its grain.
RgbaPixels bare_plastic(int w, int h) {
    RgbaPixels out{w, h, {}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int band = (x / 7 + y / 5) % 3;
            out.rgba.insert(out.rgba.end(), {uint8_t(150 + 20 * band), uint8_t(140 + 9 * band), uint8_t(130), 0});
        }
    return out;
}

RgbaPixels part_of(const RgbaPixels& from, Area a) {
    RgbaPixels out{a.w, a.h, {}};
    for (int y = a.y; y < a.y + a.h; ++y) {
        const auto row = from.rgba.begin() + (ptrdiff_t(y) * from.width + a.x) * 4;
        out.rgba.insert(out.rgba.end(), row, row + ptrdiff_t(a.w) * 4);
    }
    return out;
}

Pixels part_of(const Pixels& from, Area a) {
    Pixels out(a.w, a.h);
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) out.row(y)[x] = from.row(a.y + y)[a.x + x];
    return out;
}

// A part of the case speckled by itself (a pressed look) gets, pixel for
// pixel, the grain and the flecks that the whole case has there: at its
// corners and edges, across a same-grain area's edge, and inside one; and two
// same-grain areas of the same colours get the same grain.
TEST(CaseLayers, APartOfTheCaseGetsTheGrainThatTheWholeCaseHasThere) {
    constexpr int kW = 41, kH = 31;
    const Area first{3, 4, 9, 6}, second{25, 18, 9, 6};
    const CaseGrain grain({first, second});
    const Area parts[] = {
        {0, 0, 6, 5},      // the case's top-left corner
        {kW - 7, kH - 4, 7, 4},  // its bottom-right corner
        first,             // a same-grain area, whole
        {2, 6, 12, 3},     // across the first area's left and right edges
        {14, 11, 13, 5},   // plain plastic, the second area's corner
        {0, 0, kW, kH},    // all of it
    };
    for (const int n : kPictureScales) {
        SCOPED_TRACE(std::to_string(n) + "x");
        const RgbaPixels ungrained = bare_plastic(kW * n, kH * n);
        Pixels whole;
        grain.speckle(ungrained, n, whole);
        for (const Area& a : parts) {
            SCOPED_TRACE("part at " + std::to_string(a.x) + "," + std::to_string(a.y));
            Pixels part;
            grain.speckle(part_of(ungrained, scaled(a, n)), n, a, kW, kH, part);
            EXPECT_TRUE(same_pixels(part, part_of(whole, scaled(a, n))));
        }
        RgbaPixels flat{kW * n, kH * n, std::vector<uint8_t>(size_t(kW * n) * size_t(kH * n) * 4, 0)};
        for (size_t i = 0; i < flat.rgba.size(); i += 4) flat.rgba[i] = flat.rgba[i + 1] = flat.rgba[i + 2] = 160;
        Pixels speckled;
        grain.speckle(flat, n, speckled);
        EXPECT_TRUE(same_pixels(part_of(speckled, scaled(first, n)), part_of(speckled, scaled(second, n))));
        int moved = 0;
        for (const uint32_t p : speckled.data) moved += p != rgb_pixel(160, 160, 160);
        EXPECT_GT(moved, int(speckled.data.size()) / 2) << "the plastic is speckled";
    }
}

constexpr Rgb kGrey{156, 148, 135}, kBlue{20, 40, 200};

const char* kWindow = R"(
window Test 8 6 Test
picture back 0 0 8 6 shown opaque back.bmp
picture look 2 1 3 2 hidden opaque look.bmp
)";

// A case without its grain, w x h: blue print over grey plastic, the plastic
// bare in the top row, half covered in the second, and wholly below. As RGBA
// (`channels` 4) or, for a wrong file, RGB.
std::string ungrained_png(int w, int h, int channels = 4) {
    std::string raw;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int cover = y == 0 ? 0 : y == 1 ? 128 : 255;
            auto blend = [&](int print, int plastic) { return (print * cover + plastic * (255 - cover) + 127) / 255; };
            raw += static_cast<char>(blend(kBlue.r, kGrey.r));
            raw += static_cast<char>(blend(kBlue.g, kGrey.g));
            raw += static_cast<char>(blend(kBlue.b, kGrey.b));
            if (channels == 4) raw += static_cast<char>(cover);
        }
    return png_file({uint32_t(w), uint32_t(h), 8, channels == 4 ? 6 : 2}, raw, size_t(w) * size_t(channels));
}

// The screen over kWindow, with `files` as its 2x set (by name in pictures@2x/).
struct TwoSets {
    explicit TwoSets(const std::map<std::string, std::string>& files)
        : layout(parse_window_description(kWindow)), glyphs(game_glyphs(1)), glyphs2(game_glyphs(2)) {
        auto names = std::make_shared<std::map<std::string, std::string>>();
        (*names)["pictures/back.bmp"] = bitmap(8, 6, [](int, int) { return kGrey; });
        (*names)["pictures/look.bmp"] = bitmap(3, 2, [](int, int) { return kBlue; });
        for (const auto& [file, bytes] : files) (*names)["pictures@2x/" + file] = bytes;
        source = [names](const std::string& name) {
            auto it = names->find(name);
            return it == names->end() ? std::string_view() : std::string_view(it->second);
        };
        screen = std::make_unique<SpriteScreen>(layout, source, *glyphs);
    }
    WindowDescription layout;
    std::unique_ptr<GlyphSheet> glyphs, glyphs2;
    SpriteScreen::PictureSource source;
    std::unique_ptr<SpriteScreen> screen;
};

TEST(CaseLayers, ACaseFileThatIsMissingDamagedOrOfAnotherSizeIsRefusedAndTheSetKept) {
    const std::string good = ungrained_png(16, 12), look = ungrained_png(6, 4);
    std::string damaged = good;
    damaged[damaged.find("IDAT") + 6] = 0x07;  // a reserved block type
    const struct Case {
        const char* what;
        std::map<std::string, std::string> files;  // the 2x set's files of the case and the look
        const char* reason;
        const char* refused;  // the component whose picture is refused
    } cases[] = {
        {"missing", {{"look-ungrained.png", look}}, "no such picture, nor pictures@2x/back-ungrained.png", "back"},
        {"damaged", {{"back-ungrained.png", damaged}, {"look-ungrained.png", look}},
         "back-ungrained.png is not a PNG with an alpha channel", "back"},
        {"cut short", {{"back-ungrained.png", good.substr(0, good.size() / 2)}, {"look-ungrained.png", look}},
         "back-ungrained.png is not a PNG with an alpha channel", "back"},
        {"without alpha", {{"back-ungrained.png", ungrained_png(16, 12, 3)}, {"look-ungrained.png", look}},
         "back-ungrained.png is not a PNG with an alpha channel", "back"},
        {"of another size", {{"back-ungrained.png", ungrained_png(16, 11)}, {"look-ungrained.png", look}},
         "back-ungrained.png is 16 x 11 pixels, not 16 x 12", "back"},
        {"a look missing", {{"back-ungrained.png", good}}, "no such picture, nor pictures@2x/look-ungrained.png",
         "look"},
        {"a look of another size", {{"back-ungrained.png", good}, {"look-ungrained.png", ungrained_png(6, 5)}},
         "look-ungrained.png is 6 x 5 pixels, not 6 x 4", "look"},
        {"a look without alpha", {{"back-ungrained.png", good}, {"look-ungrained.png", ungrained_png(6, 4, 3)}},
         "look-ungrained.png is not a PNG with an alpha channel", "look"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoSets s(c.files);
        try {
            s.screen->use_set(2, s.source, *s.glyphs2);
            ADD_FAILURE() << "the set was taken";
        } catch (const DescriptionError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.reason), std::string::npos) << what;
            const std::string who = std::string("picture ") + c.refused + ".bmp of " + c.refused + " at 2x";
            EXPECT_NE(what.find(who + " cannot be loaded"), std::string::npos) << what;
        }
        EXPECT_EQ(s.screen->scale(), 1) << "the 1:1 set is kept";
    }
}

// The grain goes only where the plastic shows, by the share that shows: the
// bare plastic gets the full grain and flecks (a shift of at most 26/215 of
// each level), half-covered plastic about half of it, the print that covers
// it wholly none.
TEST(CaseLayers, TheGrainGoesWhereThePlasticShows) {
    TwoSets s({{"back-ungrained.png", ungrained_png(16, 12)}, {"look-ungrained.png", ungrained_png(6, 4)}});
    s.screen->use_set(2, s.source, *s.glyphs2);
    Frame frame(8, 6, 2);
    s.screen->mark_all();
    s.screen->paint_marks(frame);
    int bare_moved = 0;
    for (int x = 0; x < 16; ++x) {
        const Rgb bare = pixel(frame, x, 0), half = pixel(frame, x, 1);
        EXPECT_LE(std::abs(bare.r - kGrey.r), 26 * kGrey.r / 215 + 1) << x;
        bare_moved += !(bare == kGrey);
        const int half_r = (kBlue.r * 128 + kGrey.r * 127 + 127) / 255;
        EXPECT_LE(std::abs(half.r - half_r), (26 * half_r / 215 + 1) / 2 + 1) << x;
        for (int y = 2; y < 12; ++y) ASSERT_EQ(pixel(frame, x, y), kBlue) << x << "," << y;
    }
    EXPECT_GT(bare_moved, 8) << "the bare plastic is speckled";
}

std::string asset_file(const std::string& name) {
    std::ifstream in(std::string(KELDA_ASSETS_DIR) + "/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The module of the web edition carries the 1:1 case as its light form in
// place of the bitmap; from it the screen must draw the bitmap's very pixels,
// and the whole window just as from the bitmap.
TEST(CaseLayers, TheLightFormOfTheOneToOneCaseGivesTheBitmapToTheBit) {
    const WindowDescription window = parse_window_description(embedded_file("window.txt"));
    const ComponentSpec* backdrop = case_picture(window);
    ASSERT_NE(backdrop, nullptr);
    const std::string bitmap = asset_file(picture_asset(backdrop->file, 1));
    const std::string light = asset_file(ungrained_picture_asset(backdrop->file, 1));
    ASSERT_FALSE(light.empty());
    Pixels from_bitmap, from_light;
    std::string error;
    ASSERT_TRUE(decode_bmp(bitmap.data(), bitmap.size(), from_bitmap, error)) << error;
    ASSERT_TRUE(load_case(light, CaseGrain(window), 1, backdrop->width, backdrop->height, from_light, error)) << error;
    ASSERT_EQ(from_light.width, from_bitmap.width);
    ASSERT_EQ(from_light.height, from_bitmap.height);
    size_t differ = 0;
    for (size_t i = 0; i < from_bitmap.data.size(); ++i) differ += from_light.data[i] != from_bitmap.data[i];
    EXPECT_EQ(differ, 0u) << "pixels unlike " << picture_asset(backdrop->file, 1);
    EXPECT_LT(light.size(), bitmap.size() / 4) << "the light form is the lighter";

    // The window drawn from a source that has the light form alone.
    const auto glyphs = game_glyphs(1);
    const std::string bitmap_name = picture_asset(backdrop->file, 1);
    const auto light_only = [&](const std::string& name) {
        return name == bitmap_name ? std::string_view() : name == ungrained_picture_asset(backdrop->file, 1)
                                                              ? std::string_view(light)
                                                              : embedded_file(name);
    };
    const auto with_bitmap = [](const std::string& name) { return embedded_file(name); };
    Frame a(window.width, window.height, 1), b(window.width, window.height, 1);
    SpriteScreen one(window, with_bitmap, *glyphs), other(window, light_only, *glyphs);
    one.mark_all();
    one.paint_marks(a);
    other.mark_all();
    other.paint_marks(b);
    EXPECT_TRUE(same_pixels(a, b)) << "the window differs when drawn from the light form";
}

}  // namespace
}  // namespace kelda::testing
