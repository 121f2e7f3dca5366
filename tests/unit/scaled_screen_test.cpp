// The window composed at a factor: which picture set is used for which
// factor, and the game's own pictures placed at N times their places.
#include "assets/embedded.h"
#include "support/bitmaps.h"
#include "support/headless_game.h"
#include "toolkit/assets.h"
#include "toolkit/case_layers.h"
#include "toolkit/headless_backend.h"
#include "toolkit/picture_file.h"

#include <gtest/gtest.h>

namespace kelda::testing {
namespace {

TEST(ScaledScreen, AFactorUsesTheLargestSetWhoseScaleDividesIt) {
    const struct {
        int factor, set;
    } cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 1}, {6, 3}, {7, 1}, {8, 4}, {9, 3}, {12, 4}};
    for (const auto& c : cases) {
        HeadlessGame g;
        EXPECT_EQ(g.app.use_factor(c.factor), c.set) << "factor " << c.factor;
        const Frame& f = g.app.compose();
        EXPECT_EQ(f.scale, c.set);
        EXPECT_EQ(f.width, 373 * c.set);
        EXPECT_EQ(f.height, 229 * c.set);
    }
}

// A set that is at hand but does not load is named with what is wrong,
// once, and the largest smaller set that divides the factor draws instead;
// a set whose files are not there at all (not yet fetched) is passed over
// without a word.
TEST(ScaledScreen, ASetThatDoesNotLoadIsNamedOnceAndASmallerOneDraws) {
    const struct {
        const char* file;  // replaced by bytes that are no picture; nullptr: the 3x set is not there
        const char* says;
    } cases[] = {
        {"glyphs@3x.png", "glyphs@3x.png"},
        {"pictures@3x/mouse.png", "mouse.bmp of mouse1 at 3x"},
        {nullptr, nullptr},
    };
    for (const auto& c : cases) {
        Assets assets;
        assets.file = [&c](const std::string& name) -> std::string_view {
            if (c.file && name == c.file) return "no picture";
            if (!c.file && name.find("@3x") != std::string::npos) return {};
            return embedded_file(name);
        };
        HeadlessBackend backend;
        Application app(backend, assets);
        ::testing::internal::CaptureStderr();
        const int first = app.use_factor(6);
        app.use_factor(1);
        const int again = app.use_factor(6);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(first, 2) << (c.file ? c.file : "no 3x set");
        EXPECT_EQ(again, 2);
        if (!c.says) {
            EXPECT_EQ(said, "");
            continue;
        }
        EXPECT_NE(said.find("the picture set drawn at 3 times cannot be used"), std::string::npos) << said;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_EQ(said.find('\n'), said.size() - 1) << "said more than once: " << said;
    }
}

TEST(ScaledScreen, BackToOneToOneGivesTheOneToOnePictureAgain) {
    HeadlessGame plain, stepped(2);
    stepped.app.use_factor(3);
    stepped.app.use_factor(1);
    EXPECT_TRUE(same_pixels(stepped.app.compose(), plain.app.compose()));
}

// The frame that placing each shown picture of the set by hand gives: the
// case (speckled from its file without the grain), then every shown picture in stacking
// order at N times its place, its key-coloured pixels left out. Labels are the
// composer's own business: `labels` collects the frame areas where their
// glyphs may fall.
Pixels placed_by_hand(const WindowDescription& d, Application& app, int n, std::vector<Area>& labels) {
    SpriteScreen& screen = app.screen();
    Pixels out(d.width * n, d.height * n);
    for (const ComponentSpec& c : d.components) {
        const int i = screen.index_of(c.name);
        if (i < 0 || !screen.shown(i)) continue;
        if (c.kind == ComponentKind::Label) {
            const Area a = screen.area(i);
            labels.push_back({a.x * n, (a.y - 2) * n, (a.w + 4) * n, (a.h + 4) * n});
        }
        if (c.kind != ComponentKind::Picture) continue;
        const std::string_view bytes = embedded_file(picture_asset(c.file, n));
        Pixels p;
        std::string error;
        const bool loaded = !bytes.empty() ? decode_picture(bytes.data(), bytes.size(), p, error)
                                           : load_ungrained(embedded_file(ungrained_picture_asset(c.file, n)), CaseGrain(d),
                                                            n, {c.left, c.top, c.width, c.height}, d.width, d.height,
                                                            p, error);
        if (!loaded) throw std::runtime_error(c.file + ": " + error);
        const uint32_t key = p.row(p.height - 1)[0];
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                if (!c.keyed || p.row(y)[x] != key) out.row(c.top * n + y)[c.left * n + x] = p.row(y)[x];
    }
    return out;
}

void expect_placed_by_hand(HeadlessGame& g, int n, const char* state) {
    std::vector<Area> labels;
    const Pixels want = placed_by_hand(g.layout, g.app, n, labels);
    const Frame& got = g.app.compose();
    ASSERT_EQ(got.scale, n);
    int wrong = 0, inked = 0;
    for (int y = 0; y < want.height; ++y)
        for (int x = 0; x < want.width; ++x) {
            bool in_label = false;
            for (const Area& a : labels) in_label = in_label || a.contains(x, y);
            if (!in_label) wrong += got.row(y)[x] != want.row(y)[x];
            else inked += got.row(y)[x] != want.row(y)[x];
        }
    EXPECT_EQ(wrong, 0) << state << " at " << n << "x";
    EXPECT_GT(inked, 20 * n * n) << state << " at " << n << "x: the labels draw their glyphs";
}

TEST(ScaledScreen, TheStartUpAndAMidGamePictureArePlacedAtNTimesTheirPlaces) {
    for (int n : {2, 3}) {
        HeadlessGame start(n);
        start.run_until(0);
        expect_placed_by_hand(start, n, "the start-up picture");

        // Mid-game: a new game, the cook one column over, and a drop eaten.
        HeadlessGame play(n);
        play.click(0, "Image3");
        play.at(1000, InputEvent::Kind::Key, 39);
        play.at(1050, InputEvent::Kind::KeyUp, 39);
        play.run_until(6000);
        ASSERT_GT(play.form.state.drops, 0) << "the game went on to a drop";
        expect_placed_by_hand(play, n, "mid-game");
    }
}

}  // namespace
}  // namespace kelda::testing
