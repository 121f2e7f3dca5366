// The case of the larger sets, put together from its plastic and print when
// the screen loads the set: the pressed looks, which keep their grain, fit the
// case so put together; a layer that is missing, damaged or of another size is
// refused with the reason, and the screen keeps the set it had.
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
TEST(CaseLayers, EveryPressedLookFitsTheCaseThatTheScreenPutsTogether) {
    const WindowDescription window = parse_window_description(embedded_file("window.txt"));
    const ComponentSpec* backdrop = case_picture(window);
    ASSERT_NE(backdrop, nullptr);
    const auto source = [](const std::string& name) { return embedded_file(name); };
    for (int n : {2, 3, 4}) {
        Pixels face;
        std::string error;
        ASSERT_TRUE(put_case_together(source(case_layer_asset(backdrop->file, n, CaseLayer::Plastic)),
                                      source(case_layer_asset(backdrop->file, n, CaseLayer::Print)),
                                      CaseGrain(window), n, backdrop->width, backdrop->height, face, error))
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

// Raw rows of a w x h picture, `channels` bytes a pixel, each `colour`.
std::string rows(int w, int h, std::initializer_list<int> colour) {
    std::string pixel;
    for (int v : colour) pixel += static_cast<char>(v);
    std::string out;
    for (int i = 0; i < w * h; ++i) out += pixel;
    return out;
}
std::string plastic_png(int w, int h) {
    return png_file({uint32_t(w), uint32_t(h), 8, 2}, rows(w, h, {kGrey.r, kGrey.g, kGrey.b}), size_t(w) * 3);
}
// A print that covers all but its top-left pixel with blue.
std::string print_png(int w, int h) {
    std::string raw = rows(w, h, {kBlue.r, kBlue.g, kBlue.b, 255});
    raw[3] = 0;
    return png_file({uint32_t(w), uint32_t(h), 8, 6}, raw, size_t(w) * 4);
}

TEST(CaseLayers, ALayerThatIsMissingDamagedOrOfAnotherSizeIsRefusedAndTheSetKept) {
    const std::string plastic = plastic_png(16, 12), print = print_png(16, 12);
    std::string damaged = print;
    damaged[damaged.find("IDAT") + 6] = 0x07;  // a reserved block type
    const struct Case {
        const char* what;
        std::map<std::string, std::string> files;  // the 2x set's case files
        const char* reason;
    } cases[] = {
        {"both layers missing", {}, "no such picture, nor its layers pictures@2x/back-plastic.png and "
                                    "pictures@2x/back-print.png"},
        {"the print missing", {{"back-plastic.png", plastic}}, "the print layer is missing"},
        {"the plastic missing", {{"back-print.png", print}}, "the plastic layer is missing"},
        {"the print damaged", {{"back-plastic.png", plastic}, {"back-print.png", damaged}},
         "the print layer is not a PNG with an alpha channel"},
        {"the print cut short", {{"back-plastic.png", plastic}, {"back-print.png", print.substr(0, print.size() / 2)}},
         "the print layer is not a PNG with an alpha channel"},
        {"the print without alpha", {{"back-plastic.png", plastic}, {"back-print.png", plastic}},
         "the print layer is not a PNG with an alpha channel"},
        {"the plastic with alpha", {{"back-plastic.png", print}, {"back-print.png", print}},
         "the plastic layer: not a PNG without transparency"},
        {"the plastic of another size", {{"back-plastic.png", plastic_png(16, 11)}, {"back-print.png", print}},
         "the plastic layer is 16 x 11, not 16 x 12"},
        {"the print of another size", {{"back-plastic.png", plastic}, {"back-print.png", print_png(8, 6)}},
         "the print layer is 8 x 6, not 16 x 12"},
    };
    const WindowDescription layout = parse_window_description(kWindow);
    const auto glyphs = game_glyphs(1), glyphs2 = game_glyphs(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto names = std::make_shared<std::map<std::string, std::string>>();
        (*names)["pictures/back.bmp"] = bitmap(8, 6, [](int, int) { return kGrey; });
        for (const auto& [file, bytes] : c.files) (*names)["pictures@2x/" + file] = bytes;
        const SpriteScreen::PictureSource source = [names](const std::string& name) {
            auto it = names->find(name);
            return it == names->end() ? std::string_view() : std::string_view(it->second);
        };
        SpriteScreen screen(layout, source, *glyphs);
        try {
            screen.use_set(2, source, *glyphs2);
            ADD_FAILURE() << "the set was taken";
        } catch (const DescriptionError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("picture back.bmp of back at 2x cannot be loaded"), std::string::npos)
                << e.what();
        }
        EXPECT_EQ(screen.scale(), 1) << "the 1:1 set is kept";
    }

    // The good layers: blue wherever the print covers the plastic, and the
    // speckled grey plastic at the one pixel it leaves clear.
    auto names = std::make_shared<std::map<std::string, std::string>>();
    (*names)["pictures/back.bmp"] = bitmap(8, 6, [](int, int) { return kGrey; });
    (*names)["pictures@2x/back-plastic.png"] = plastic;
    (*names)["pictures@2x/back-print.png"] = print;
    const SpriteScreen::PictureSource source = [names](const std::string& name) {
        auto it = names->find(name);
        return it == names->end() ? std::string_view() : std::string_view(it->second);
    };
    SpriteScreen screen(layout, source, *glyphs);
    screen.use_set(2, source, *glyphs2);
    Frame frame(8, 6, 2);
    screen.mark_all();
    screen.paint_marks(frame);
    // The grain and the darkest fleck shift a level by at most 26/215 of it.
    const Rgb clear = pixel(frame, 0, 0);
    EXPECT_LE(std::abs(clear.r - kGrey.r), 26 * kGrey.r / 215 + 1) << "the speckled plastic";
    EXPECT_LE(std::abs(clear.b - kGrey.b), 26 * kGrey.b / 215 + 1) << "the speckled plastic";
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            if (x || y) {
                ASSERT_EQ(pixel(frame, x, y), kBlue) << x << "," << y;
            }
}

}  // namespace
}  // namespace kelda::testing
