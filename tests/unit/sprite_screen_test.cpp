// The composer: stacking, key colour, marked areas and labels, on small
// fixture pictures and on the game's own window.
#include "assets/embedded.h"
#include "support/bitmaps.h"
#include "toolkit/assets.h"
#include "toolkit/glyph_sheet.h"
#include "toolkit/picture_file.h"
#include "toolkit/sprite_screen.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>

namespace kelda::testing {
namespace {

// back.bmp is grey all over, so a grey pixel in a small-window test means that nothing else was
// drawn there. Magenta fills the transparent parts of most fixtures, but it has no special
// standing of its own.
constexpr Rgb kGrey{156, 148, 135}, kMagenta{255, 0, 255}, kGreen{0, 200, 0}, kBlack{0, 0, 0}, kRed{220, 0, 0};

// The sheet is the game's own at 1:1, so fixture screens draw labels with the same glyphs as the
// game. A sheet that does not decode throws, which ends the test with the decoder's message.
std::unique_ptr<GlyphSheet> game_glyphs() {
    std::string_view sheet = embedded_file("glyphs.bmp");
    Pixels pixels;
    std::string error;
    if (!decode_bmp(sheet.data(), sheet.size(), pixels, error)) throw std::runtime_error(error);
    return std::make_unique<GlyphSheet>(embedded_file("glyphs.txt"), pixels);
}

// A source of pictures by their asset names: `sets` maps each scale to its
// files, by the 1:1 file names.
SpriteScreen::PictureSource by_scale(const std::map<int, std::map<std::string, std::string>>& sets) {
    // The map is shared because the returned lambda outlives this call. The views it hands out
    // point into the map's strings, so they are good only while a copy of the source is alive.
    auto names = std::make_shared<std::map<std::string, std::string>>();
    // The scale goes into the asset name, so box.bmp of the 1:1 set and box.bmp of the 2x set are
    // kept side by side and do not overwrite each other.
    for (const auto& [scale, files] : sets)
        for (const auto& [file, bytes] : files) (*names)[picture_asset(file, scale)] = bytes;
    return [names](const std::string& name) {
        auto it = names->find(name);
        // An unknown name gives an empty view instead of an error. The tests that erase a picture
        // rely on this to stand for a file that is not there.
        return it == names->end() ? std::string_view() : std::string_view(it->second);
    };
}

// A screen over fixture pictures: `files` maps file names to bitmap bytes.
struct FixtureScreen {
    FixtureScreen(const std::string& description, std::map<std::string, std::string> pictures)
        : FixtureScreen(description, by_scale({{1, std::move(pictures)}})) {}
    // The members are built in the order they are declared: the frame takes its size from the
    // layout, and the screen needs the layout and the glyphs, so the screen must stay last.
    FixtureScreen(const std::string& description, const SpriteScreen::PictureSource& source)
        : layout(parse_window_description(description)),
          glyphs(game_glyphs()),
          frame(layout.width, layout.height, 1),
          screen(layout, source, *glyphs) {
        // Painting everything once gives each test a complete frame and leaves no marks behind, so
        // marks seen later come from the test's own changes.
        screen.mark_all();
        screen.paint_marks(frame);
    }
    // The coordinates are frame pixels. They equal window pixels only at scale 1; at scale 2 the
    // window point (10, 10) is read at (20, 20).
    Rgb at(int x, int y) { return pixel(frame, x, y); }
    void paint() { screen.paint_marks(frame); }
    int index(const char* name) { return screen.index_of(name); }

    WindowDescription layout;
    std::unique_ptr<GlyphSheet> glyphs;
    Frame frame;
    SpriteScreen screen;
};

// "under" covers columns 10 to 19 and "over" columns 15 to 24, both on rows 10 to 19, so they
// overlap in columns 15 to 19. The hot-spot covers 12 to 15 both ways and comes last, which puts
// it on top for the mouse.
const char* kSmallWindow = R"(
window Test 40 30 Test
picture back    0  0 40 30 shown  opaque back.bmp
picture under  10 10 10 10 hidden keyed  box.bmp
picture over   15 10 10 10 hidden keyed  ring.bmp
picture greenkey 0 20 6 6  hidden keyed  greenkey.bmp
hotspot spot   12 12  4  4
)";

std::map<std::string, std::string> small_pictures() {
    return {
        {"back.bmp", bitmap(40, 30, [](int, int) { return kGrey; })},
        {"box.bmp", bitmap(10, 10, [](int x, int y) { return x < 8 && y < 9 ? kBlack : kMagenta; })},
        {"ring.bmp", bitmap(10, 10, [](int x, int y) { return (x == 0 || y == 0 || x == 9) && y < 9 ? kRed : kMagenta; })},
        // Keyed by its own bottom-left pixel, green: the magenta in it is drawn.
        {"greenkey.bmp", bitmap(6, 6, [](int x, int) { return x < 3 ? kGreen : kMagenta; })},
    };
}

TEST(SpriteScreen, KeyColourIsEachPicturesOwnBottomLeftPixel) {
    FixtureScreen s(kSmallWindow, small_pictures());
    s.screen.show(s.index("greenkey"));
    s.screen.show(s.index("under"));
    s.paint();
    // The point (1, 21) is pixel (1, 1) of greenkey.bmp, which is green, and (4, 21) is its pixel
    // (4, 1), which is magenta. For the box, (18, 11) is pixel (8, 1), just past the black part.
    EXPECT_EQ(s.at(1, 21), kGrey) << "green is this picture's key";
    EXPECT_EQ(s.at(4, 21), kMagenta) << "magenta is just a colour here";
    EXPECT_EQ(s.at(11, 11), kBlack);
    EXPECT_EQ(s.at(18, 11), kGrey) << "the key of box.bmp is magenta";
}

TEST(SpriteScreen, LaterComponentsDrawOverEarlierOnesAndHidingUncoversThem) {
    FixtureScreen s(kSmallWindow, small_pictures());
    s.screen.show(s.index("under"));
    s.screen.show(s.index("over"));
    s.paint();
    // Column 15 is the ring's red left side, over the box's black column 5. One column further
    // right the ring is key-coloured, so the box shows.
    EXPECT_EQ(s.at(15, 12), kRed) << "over lies above under";
    EXPECT_EQ(s.at(16, 12), kBlack) << "under shows through over's key";
    s.screen.hide(s.index("over"));
    s.paint();
    EXPECT_EQ(s.at(15, 12), kBlack) << "hiding over repaints under";
    EXPECT_EQ(s.at(22, 12), kGrey);
}

TEST(SpriteScreen, ShowingWhatIsShownOrHidingWhatIsHiddenMarksNothing) {
    FixtureScreen s(kSmallWindow, small_pictures());
    // The fixture's constructor has already painted its marks away. "under" starts hidden and
    // "back" starts shown, so neither of the next two calls changes anything; the later show of
    // "under" proves that a real change does mark.
    EXPECT_FALSE(s.screen.has_marks());
    s.screen.hide(s.index("under"));
    s.screen.show(s.index("back"));
    EXPECT_FALSE(s.screen.has_marks());
    s.screen.show(s.index("under"));
    EXPECT_TRUE(s.screen.has_marks());
}

TEST(SpriteScreen, TheTopmostShownComponentTakesTheMouse) {
    FixtureScreen s(kSmallWindow, small_pictures());
    EXPECT_EQ(s.screen.hit(13, 13), s.index("spot"));
    EXPECT_EQ(s.screen.hit(11, 11), s.index("back")) << "hidden pictures never take it";
    s.screen.show(s.index("under"));
    // The point (18, 18) is pixel (8, 8) of the box, where it is magenta. The hit test goes by the
    // component's rectangle, not by what is drawn in it.
    EXPECT_EQ(s.screen.hit(18, 18), s.index("under")) << "key-coloured pixels count";
    s.screen.show(s.index("over"));
    EXPECT_EQ(s.screen.hit(13, 13), s.index("spot")) << "nothing shown lies above the hot-spot";
}

TEST(SpriteScreen, ADescriptionThatItsPicturesContradictIsRefused) {
    auto pictures = small_pictures();
    // The description gives this picture a width of 10, so 9 contradicts it. The picture starts
    // hidden, so the check covers more than what is shown at first.
    pictures["ring.bmp"] = bitmap(9, 10, [](int, int) { return kMagenta; });
    EXPECT_THROW(FixtureScreen(kSmallWindow, pictures), DescriptionError);
    pictures.erase("ring.bmp");
    EXPECT_THROW(FixtureScreen(kSmallWindow, pictures), DescriptionError);
}

// Pictures drawn for twice the size: a checkerboard that no enlargement of
// the 1:1 picture could give, so the frame shows which set it was drawn from.
std::map<std::string, std::string> double_pictures() {
    return {
        {"back.bmp", bitmap(80, 60, [](int, int) { return kGrey; })},
        {"box.bmp", bitmap(20, 20, [](int x, int y) { return x < 16 && y < 18 ? (x + y) % 2 ? kBlack : kGreen : kMagenta; })},
        {"ring.bmp", bitmap(20, 20, [](int x, int y) { return y < 2 && x < 20 ? kRed : kMagenta; })},
        {"greenkey.bmp", bitmap(12, 12, [](int, int) { return kGreen; })},
    };
}

TEST(SpriteScreen, ASetForAScaleIsDrawnAtThatScaleWhileMarksAndTheMouseStayAtOneToOne) {
    const auto source = by_scale({{1, small_pictures()}, {2, double_pictures()}});
    FixtureScreen s(kSmallWindow, source);
    s.screen.use_set(2, source, *s.glyphs);
    // The constructor's frame has scale 1, so one of scale 2 must replace it before painting. The
    // size is still given in window pixels.
    s.frame = Frame(40, 30, 2);
    s.screen.show(s.index("under"));
    s.screen.show(s.index("over"));
    ASSERT_TRUE(s.screen.has_marks());
    const std::vector<Area> areas = s.screen.paint_marks(s.frame);
    // "over" ends at window column 25. Given in frame pixels that edge would be 50, beyond the
    // limit of 40.
    for (const Area& a : areas) EXPECT_LE(a.x + a.w, 40) << "marks are in window pixels";
    // A full repaint makes the pixel checks below independent of which areas were marked.
    s.screen.mark_all();
    s.paint();
    // "under" at (10, 10) is drawn at (20, 20) from its own 2x picture.
    EXPECT_EQ(s.at(20, 20), kGreen);
    EXPECT_EQ(s.at(21, 20), kBlack);
    EXPECT_EQ(s.at(20, 21), kBlack);
    // This is pixel (16, 4) of the box and (6, 4) of the ring, both key-coloured, so the backdrop
    // is seen through two pictures.
    EXPECT_EQ(s.at(20 + 16, 24), kGrey) << "its key shows what lies beneath";
    // "over" at (15, 10): a red bar two frame pixels high over "under".
    EXPECT_EQ(s.at(30, 20), kRed);
    // The bar fills rows 20 and 21, so row 22 shows the checkerboard. The box starts at (20, 20),
    // an even sum, so frame coordinates have the same parity as the picture's own: 30 + 22 is
    // even, hence green.
    EXPECT_EQ(s.at(30, 22), (30 + 22) % 2 ? kBlack : kGreen);
    EXPECT_EQ(s.screen.hit(13, 13), s.index("spot"));
}

TEST(SpriteScreen, ASetThatDoesNotFitIsRefusedAndTheOldOneKept) {
    auto wrong = double_pictures();
    wrong["ring.bmp"] = bitmap(19, 20, [](int, int) { return kRed; });
    auto missing = double_pictures();
    missing.erase("box.bmp");
    for (const auto& set : {wrong, missing}) {
        const auto source = by_scale({{1, small_pictures()}, {2, set}});
        // Building the screen succeeds because the 1:1 set is complete; the fault lies only in the
        // 2x set, so it must come out in use_set. After the throw, both the scale and the pictures
        // must be as before.
        FixtureScreen s(kSmallWindow, source);
        EXPECT_THROW(s.screen.use_set(2, source, *s.glyphs), DescriptionError);
        EXPECT_EQ(s.screen.scale(), 1);
        s.screen.show(s.index("under"));
        s.paint();
        EXPECT_EQ(s.at(11, 11), kBlack) << "still drawn from the 1:1 set";
    }
}

// The game's own window, composed from its embedded pictures.
SpriteScreen::PictureSource game_pictures() {
    return [](const std::string& name) { return embedded_file(name); };
}

struct GameScreen : FixtureScreen {
    GameScreen() : FixtureScreen(std::string(embedded_file("window.txt")), game_pictures()) {}
};

TEST(GameScreen, PansStackAgainstCooksAsTheirHandsMeet) {
    WindowDescription d = parse_window_description(embedded_file("window.txt"));
    // A component's place in the description is its place in the stack: a higher index is drawn
    // later and so lies on top.
    auto order = [&](const char* name) {
        for (size_t i = 0; i < d.components.size(); ++i)
            if (d.components[i].name == name) return static_cast<int>(i);
        return -1;
    };
    EXPECT_LT(order("hp1"), order("pov1")) << "the cook at column 1 covers his raised pan";
    for (const char* pan : {"hp2", "hp3", "hp4", "hp5", "hp6"})
        for (const char* cook : {"pov1", "pov2", "pov3"}) EXPECT_GT(order(pan), order(cook)) << pan << " over " << cook;
    EXPECT_GT(order("down1"), order("mouse2")) << "a fallen food lies above its eating mouse";
}

// Painting only the marked areas must leave exactly the frame a full
// recompose gives, whatever was shown and hidden in between.
TEST(GameScreen, MarkedRepaintsEqualAFullRecompose) {
    std::string description(embedded_file("window.txt"));
    FixtureScreen marked(description, game_pictures()), whole(description, game_pictures());
    // The fixed seed gives the same sequence on every run, so a round that fails can be repeated.
    std::mt19937 random(7);
    const int n = marked.screen.count();
    for (int round = 0; round < 200; ++round) {
        for (int k = 0; k < 3; ++k) {
            // The index runs from 1 to n - 1, so component 0 is never shown or hidden here. Each
            // draw is made once and applied to both screens, which keeps their states equal.
            int i = 1 + static_cast<int>(random() % static_cast<unsigned>(n - 1));
            if (random() % 2) marked.screen.show(i), whole.screen.show(i);
            else marked.screen.hide(i), whole.screen.hide(i);
        }
        if (round % 5 == 0) {
            // Numbers from 0 to 2999 have one to four digits, so the label's box both grows and
            // shrinks between rounds.
            std::string text = std::to_string(random() % 3000);
            marked.screen.set_text(marked.index("Label1"), text);
            whole.screen.set_text(whole.index("Label1"), text);
        }
        // One screen paints only what up to three toggles and a text change marked; the other
        // redraws everything. The marked frame carries over from round to round, so a spot missed
        // once would stay wrong until repainted.
        marked.paint();
        whole.screen.mark_all();
        whole.paint();
        ASSERT_TRUE(same_pixels(marked.frame, whole.frame))
            << "round " << round << ", shown " << marked.screen.shown_names();
    }
}

TEST(GameScreen, HidingAFallenFoodLeavesTheEatingMouseWhole) {
    std::string description(embedded_file("window.txt"));
    FixtureScreen s(description, game_pictures()), mouse_only(description, game_pictures());
    s.screen.show(s.index("mouse2"));
    s.screen.show(s.index("down1"));
    // The food has to be painted before it is hidden, so that its pixels really are in the frame
    // and the second paint must bring the mouse back from under it.
    s.paint();
    s.screen.hide(s.index("down1"));
    s.paint();
    mouse_only.screen.show(mouse_only.index("mouse2"));
    mouse_only.paint();
    EXPECT_TRUE(same_pixels(s.frame, mouse_only.frame));
}

TEST(GameScreen, ScoreLabelGrowsToTheRightFromItsLeftEdge) {
    GameScreen s;
    const int label = s.index("Label1");
    struct Case {
        const char* text;
        int width;
    } cases[] = {{"0", 9}, {"10", 18}, {"1234", 36}, {"7", 9}};
    for (const Case& c : cases) {
        s.screen.set_text(label, c.text);
        Area a = s.screen.area(label);
        EXPECT_EQ(a.x, 89) << c.text;
        EXPECT_EQ(a.y, 54) << c.text;
        EXPECT_EQ(a.w, c.width) << c.text;
        EXPECT_EQ(a.h, 21) << c.text;
    }
}

TEST(GameScreen, SettingTheShownTextPaintsNothingAndANewTextRepaintsBothBoxes) {
    GameScreen s;
    const int label = s.index("Label1");
    s.screen.set_text(label, "0");
    EXPECT_FALSE(s.screen.has_marks());
    s.screen.set_text(label, "1000");
    // Painting here uses up the marks of the first change. Those left come from going from "1000",
    // whose box ends at 89 + 36 = 125, to "1", whose box ends at 98, so reaching 125 proves that
    // the old box was marked.
    s.paint();
    s.screen.set_text(label, "1");
    ASSERT_TRUE(s.screen.has_marks());
    const auto& areas = s.screen.paint_marks(s.frame);
    int covered = 0;
    for (const Area& a : areas) covered = std::max(covered, a.x + a.w);
    EXPECT_GE(covered, 89 + 36) << "the old, wider box is repainted too";
}

TEST(GameScreen, OverlappingMissMarksKeepEachOthersDots) {
    GameScreen s;
    auto ink = [&](const char* label) {  // darkest pixel inside the label's box
        Area a = s.screen.area(s.index(label));
        // The search starts from white, the largest possible sum, and takes the lowest sum in at
        // most the first 8 columns of the box. Ink lowers the result; a dot painted over would
        // raise it again.
        int darkest = 255 * 3;
        for (int y = a.y; y < a.y + a.h; ++y)
            for (int x = a.x; x < std::min(a.x + 8, a.x + a.w); ++x) {
                Rgb c = s.at(x, y);
                darkest = std::min(darkest, c.r + c.g + c.b);
            }
        return darkest;
    };
    // The label is still hidden here, so this is the darkness of the bare background, which the
    // first dot has to beat.
    const int before = ink("Label2");
    s.screen.show(s.index("Label2"));
    s.paint();
    const int one = ink("Label2");
    EXPECT_LT(one, before) << "the first dot is drawn";
    s.screen.show(s.index("Label3"));
    s.screen.show(s.index("Label4"));
    s.paint();
    EXPECT_EQ(ink("Label2"), one) << "the later boxes overlap it but draw only their own dots";
}

}  // namespace
}  // namespace kelda::testing
