// Full screen: where the picture lies on screens of several sizes, and the
// keys that switch it, which the window keeps from the game.
#include "desktop/sdl_full_screen.h"
#include "desktop/sdl_backend.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelda {
namespace {

// Two table-driven tests for full screen. The first computes a placement for each screen size,
// compares its factor and offsets, then maps pixels at the picture's edges back to 1:1 coordinates
// with that same placement. The second feeds sequences of key events to one object per case and
// checks after each event whether it is kept and whether it switches. The expected offsets hold
// only for a picture of 373 x 229.
constexpr int kW = 373, kH = 229;

// The factor is the smaller of the two whole quotients, but at least 1, and the space left over is
// halved and rounded down. On 1280 x 1024, 1280 / 373 gives 3 and 1024 / 229 gives 4, so 3 is
// used; x is (1280 - 1119) / 2 = 80 and y is (1024 - 687) / 2 = 168.
TEST(FullScreen, PictureAtTheLargestWholeFactorCentred) {
    struct Case {
        int screen_w, screen_h;
        Placement expected;
    };
    const Case cases[] = {
        {1280, 1024, {3, 80, 168}},   // 1119 x 687
        {1920, 1080, {4, 214, 82}},   // 1492 x 916: the height decides
        {3840, 2160, {9, 241, 49}},   // 3357 x 2061
        {1024, 768, {2, 139, 155}},
        {746, 458, {2, 0, 0}},        // exactly twice
        {745, 458, {1, 186, 114}},    // one pixel short of twice
        {373, 229, {1, 0, 0}},
        {320, 200, {1, 0, 0}},        // smaller than the picture: 1:1 from the corner
        {2560, 1600, {6, 161, 113}},  // 2238 x 1374
    };
    for (const Case& c : cases) {
        const Placement p = centred_placement(c.screen_w, c.screen_h, kW, kH);
        EXPECT_EQ(p.factor, c.expected.factor) << c.screen_w << "x" << c.screen_h;
        EXPECT_EQ(p.x, c.expected.x) << c.screen_w << "x" << c.screen_h;
        EXPECT_EQ(p.y, c.expected.y) << c.screen_w << "x" << c.screen_h;
        // Mapped back, the screen's pixels under the picture's corners are the
        // corners of the 1:1 picture, and those just outside lie outside it.
        const int right = p.x + kW * p.factor - 1, bottom = p.y + kH * p.factor - 1;
        EXPECT_EQ(to_client(p.x - p.x, p.factor), 0);
        // The last screen column of a block must still map to that block: at factor 3 the offset
        // is 1118, which gives 372, while 1119 gives 373.
        EXPECT_EQ(to_client(right - p.x, p.factor), kW - 1);
        EXPECT_EQ(to_client(bottom - p.y, p.factor), kH - 1);
        EXPECT_EQ(to_client(right + 1 - p.x, p.factor), kW);
        if (p.x > 0) {
            // This must round down, not towards zero: at factor 3 plain C++ division turns -1 into
            // 0, and the border would count as the picture's first column. With x at 0 there is no
            // screen pixel to the left to ask about.
            EXPECT_EQ(to_client(p.x - 1 - p.x, p.factor), -1);
        }
    }
}

TEST(FullScreen, SwitchKeysAreKeptFromTheGame) {
    struct Step {
        bool pressed;
        SDL_Scancode code;
        SDL_Keycode sym;
        Uint16 mod;
        bool kept, toggle;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"F11 switches; its release is kept",
         {{true, SDL_SCANCODE_F11, SDLK_F11, 0, true, true}, {false, SDL_SCANCODE_F11, SDLK_F11, 0, true, false}}},
        {"F11 held: the repeats are kept and do not switch again",
         {{true, SDL_SCANCODE_F11, SDLK_F11, 0, true, true},
          {true, SDL_SCANCODE_F11, SDLK_F11, 0, true, false},
          {true, SDL_SCANCODE_F11, SDLK_F11, 0, true, false},
          {false, SDL_SCANCODE_F11, SDLK_F11, 0, true, false},
          {true, SDL_SCANCODE_F11, SDLK_F11, KMOD_LSHIFT, true, true},  // pressed afresh, Shift allowed
          {false, SDL_SCANCODE_F11, SDLK_F11, 0, true, false}}},
        {"Alt+Enter and Alt+keypad Enter switch; the release after Alt is let go is still kept",
         {{true, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, false, false},
          {true, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, true, true},
          {false, SDL_SCANCODE_LALT, SDLK_LALT, 0, false, false},
          {false, SDL_SCANCODE_RETURN, SDLK_RETURN, 0, true, false},
          {true, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT, true, true},
          {false, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT, true, false}}},
        {"other keys and other chords reach the game",
         {{true, SDL_SCANCODE_RETURN, SDLK_RETURN, 0, false, false},
          {false, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, false, false},  // pressed without Alt
          {true, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT | KMOD_LCTRL, false, false},
          {true, SDL_SCANCODE_F11, SDLK_F11, KMOD_LCTRL, false, false},
          {true, SDL_SCANCODE_F11, SDLK_F11, KMOD_LALT, false, false},
          {true, SDL_SCANCODE_F10, SDLK_F10, 0, false, false},
          {true, SDL_SCANCODE_F, SDLK_f, 0, false, false},
          {true, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LGUI | KMOD_LALT, false, false}}},
    };
    for (const Case& c : cases) {
        // The steps of a case share one object because the verdict on a repeat or a release
        // depends on the press before it: Enter's release is kept if its press was, whatever Alt
        // does by then.
        FullScreenKeys keys;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            const FullScreenKeys::Verdict v = keys.take(s.pressed, s.code, s.sym, s.mod);
            EXPECT_EQ(v.kept, s.kept) << c.name << ", event " << i;
            EXPECT_EQ(v.toggle, s.toggle) << c.name << ", event " << i;
        }
    }
}

}  // namespace
}  // namespace kelda
