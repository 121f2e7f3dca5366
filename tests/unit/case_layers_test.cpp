// The case of the larger sets, speckled when the screen loads the set from
// the file that holds it without its grain: the pressed looks, which keep
// their grain, fit the case so finished; a file that is missing, damaged or
// of another size is refused with the reason, and the screen keeps the set it
// had; the grain goes where the plastic shows.
#include "support/bitmaps.h"
#include "support/png_files.h"
#include "toolkit/assets.h"
#include "toolkit/case_layers.h"
#include "toolkit/glyph_sheet.h"
#include "toolkit/picture_file.h"
#include "toolkit/sprite_screen.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace kelda::testing {
namespace {

std::unique_ptr<GlyphSheet> game_glyphs(int scale) {
    const std::string_view sheet = embedded_file(glyph_sheet_asset(scale));
    Pixels pixels;
    std::string error;
    if (!decode_picture(sheet.data(), sheet.size(), pixels, error)) throw std::runtime_error(error);
    return std::make_unique<GlyphSheet>(embedded_file(glyph_metrics_asset(scale)), pixels);
}

// A pressed look is a cut of the pushed-in case with its grain in it; the
// screen lays it over the case that it puts together itself. Along its
// border the look must be that case exactly, at each of its places (a shared
// look has the same grain under it everywhere), or pressing a button would
// show a seam around it.
TEST(CaseLayers, EveryPressedLookFitsTheCaseThatTheScreenSpeckles) {
    const WindowDescription window = parse_window_description(embedded_file("window.txt"));
    const ComponentSpec* backdrop = case_picture(window);
    ASSERT_NE(backdrop, nullptr);
    const auto source = [](const std::string& name) { return embedded_file(name); };
    for (int n : {2, 3, 4}) {
        Pixels face;
        std::string error;
        ASSERT_TRUE(load_case(source(ungrained_case_asset(backdrop->file, n)), CaseGrain(window), n, backdrop->width,
                              backdrop->height, face, error))
            << error;
        int looks = 0;
        for (const ComponentSpec& c : window.components) {
            if (c.kind != ComponentKind::Picture || c.keyed || &c == backdrop) continue;
            SCOPED_TRACE(c.name + " (" + c.file + ") at " + std::to_string(n) + "x");
            ++looks;
            const std::string_view bytes = source(picture_asset(c.file, n));
            Pixels look;
            ASSERT_TRUE(decode_picture(bytes.data(), bytes.size(), look, error)) << error;
            int differ = 0;
            for (int y = 0; y < look.height; ++y)
                for (int x = 0; x < look.width; ++x) {
                    const bool border = x == 0 || y == 0 || x == look.width - 1 || y == look.height - 1;
                    if (border) differ += look.row(y)[x] != face.row(c.top * n + y)[c.left * n + x];
                }
            EXPECT_EQ(differ, 0) << "border pixels unlike the case beneath, of " << 2 * (look.width + look.height) - 4;
        }
        EXPECT_EQ(looks, 6);
    }
}

constexpr Rgb kGrey{156, 148, 135}, kBlue{20, 40, 200};

const char* kWindow = R"(
window Test 8 6 Test
picture back 0 0 8 6 shown opaque back.bmp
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
    const std::string good = ungrained_png(16, 12);
    std::string damaged = good;
    damaged[damaged.find("IDAT") + 6] = 0x07;  // a reserved block type
    const struct Case {
        const char* what;
        std::map<std::string, std::string> files;  // the 2x set's case files
        const char* reason;
    } cases[] = {
        {"missing", {}, "no such picture, nor pictures@2x/back-ungrained.png"},
        {"damaged", {{"back-ungrained.png", damaged}}, "back-ungrained.png is not a PNG with an alpha channel"},
        {"cut short", {{"back-ungrained.png", good.substr(0, good.size() / 2)}},
         "back-ungrained.png is not a PNG with an alpha channel"},
        {"without alpha", {{"back-ungrained.png", ungrained_png(16, 12, 3)}},
         "back-ungrained.png is not a PNG with an alpha channel"},
        {"of another size", {{"back-ungrained.png", ungrained_png(16, 11)}},
         "back-ungrained.png is 16 x 11 pixels, not 16 x 12"},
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
            EXPECT_NE(what.find("picture back.bmp of back at 2x cannot be loaded"), std::string::npos) << what;
        }
        EXPECT_EQ(s.screen->scale(), 1) << "the 1:1 set is kept";
    }
}

// The grain goes only where the plastic shows, by the share that shows: the
// bare plastic gets the full grain and flecks (a shift of at most 26/215 of
// each level), half-covered plastic about half of it, the print that covers
// it wholly none.
TEST(CaseLayers, TheGrainGoesWhereThePlasticShows) {
    TwoSets s({{"back-ungrained.png", ungrained_png(16, 12)}});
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

}  // namespace
}  // namespace kelda::testing
