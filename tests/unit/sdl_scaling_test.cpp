// Whole-number scaling of the real window: the factor chosen for a screen and
// a desktop scale, the desktop scale read from its settings, mouse positions
// mapped back to 1:1, the enlarging of pushed rectangles, and the scale keys
// that the window keeps from the game.
#include "desktop/sdl_backend.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <memory>

namespace kelda {
namespace {

constexpr int kW = 373, kH = 229;

TEST(SdlScaling, FactorForScreenAndDesktopScale) {
    struct Case {
        int usable_w, usable_h, desktop, expected;
    };
    const Case cases[] = {
        {320, 200, 0, 1},     // smaller than the window: still 1:1
        {1024, 768, 0, 1},    //
        {1920, 1080, 0, 1},   //
        {1920, 1040, 0, 1},   // a panel takes some height
        {2560, 1440, 0, 1},   // 746 x 458 would be more than 30% of 1440
        {2560, 1600, 0, 2},   //
        {3200, 1752, 0, 2},   // a laptop's usable area under a panel
        {3840, 2160, 0, 2},   // 4K: 2, not 3
        {3840, 2112, 0, 2},   //
        {5120, 2880, 0, 3},   //
        {7680, 4320, 0, 5},   //
        {1920, 1080, 2, 2},   // the desktop asks for more than the size gives
        {3840, 2160, 1, 2},   // ... or for less: the size wins
        {3840, 2160, 3, 3},   //
        {1024, 768, 3, 2},    // the desktop's 3 would not fit: the largest that does
        {320, 200, 2, 1},     //
        {746, 458, 4, 2},     // exactly fits
        {745, 458, 4, 1},     // one pixel short
    };
    for (const Case& c : cases)
        EXPECT_EQ(choose_scale(c.usable_w, c.usable_h, kW, kH, c.desktop), c.expected)
            << c.usable_w << "x" << c.usable_h << " desktop " << c.desktop;
}

TEST(SdlScaling, LargestFittingScaleBoundsTheSteps) {
    struct Case {
        int usable_w, usable_h, expected;
    };
    const Case cases[] = {{320, 200, 1}, {1024, 768, 2}, {1119, 686, 2}, {1119, 687, 3}, {3840, 2160, 9}};
    for (const Case& c : cases)
        EXPECT_EQ(largest_fitting_scale(c.usable_w, c.usable_h, kW, kH), c.expected) << c.usable_w << "x" << c.usable_h;
}

TEST(SdlScaling, DesktopScaleFromItsSettings) {
    struct Case {
        const char *gdk, *qt, *resources;
        int expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, 0},
        {"2", nullptr, nullptr, 2},
        {" 3\n", nullptr, nullptr, 3},
        {"1.5", nullptr, nullptr, 0},    // GDK_SCALE is whole or nothing
        {"abc", "2", nullptr, 2},        // an unreadable setting is passed over
        {"0", nullptr, "Xft.dpi:\t192\n", 2},
        {"2", "3", "Xft.dpi:\t288", 2},  // the first setting given wins
        {nullptr, "1.5", nullptr, 2},    // halves round up
        {nullptr, "1.25", nullptr, 1},
        {nullptr, "0.5", nullptr, 0},
        {nullptr, nullptr, "Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 2},
        {nullptr, nullptr, "Xft.dpi:\t96", 1},
        {nullptr, nullptr, "Xft.dpi: 144", 2},
        {nullptr, nullptr, "Xft.dpi:\t120\n", 1},
        {nullptr, nullptr, "Xft.dpi:\t168\n", 2},
        {nullptr, nullptr, "Xft.dpi:\tlarge\n", 0},
        {nullptr, nullptr, "Emacs.Xft.dpi:\t288\n*dpi:\t288\n", 0},  // only Xft.dpi itself
        {nullptr, nullptr, "", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktop_scale(c.gdk, c.qt, c.resources), c.expected)
            << (c.gdk ? c.gdk : "-") << " / " << (c.qt ? c.qt : "-") << " / " << (c.resources ? c.resources : "-");
}

TEST(SdlScaling, MousePositionsBackAt1To1) {
    struct Case {
        int window, scale, client;
    };
    const Case cases[] = {
        {0, 1, 0},   {372, 1, 372}, {-1, 1, -1},                      //
        {0, 2, 0},   {1, 2, 0},     {745, 2, 372}, {746, 2, 373},     // the last pixel, then just outside
        {-1, 2, -1}, {-2, 2, -1},   {-3, 2, -2},                      // left of the window stays left of it
        {677, 2, 338}, {1016, 3, 338}, {1014, 3, 338}, {1013, 3, 337}, //
    };
    for (const Case& c : cases)
        EXPECT_EQ(to_client(c.window, c.scale), c.client) << c.window << " at " << c.scale;
}

// Enlarging: every pixel of the rectangle becomes a block of the scale, and
// nothing outside the enlarged rectangle is touched.
TEST(SdlScaling, EnlargesOnlyThePushedRectangle) {
    struct Case {
        int scale;
        Area rect;
    };
    const Case cases[] = {
        {1, {1, 1, 3, 2}},  //
        {2, {0, 0, 5, 4}},  // the whole frame
        {3, {1, 1, 2, 1}},  //
        {2, {3, 2, 9, 9}},  // reaching past the frame: clipped
        {2, {-2, -1, 3, 3}},
        {3, {2, 0, 2, 3}},
    };
    constexpr int w = 5, h = 4;
    using Surface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;
    Pixels from(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) from.row(y)[x] = 0x010203u * static_cast<uint32_t>(16 * y + x + 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "x" << c.scale << " rect " << c.rect.x << "," << c.rect.y << " "
                                          << c.rect.w << "x" << c.rect.h);
        Surface to(SDL_CreateRGBSurfaceWithFormat(0, w * c.scale, h * c.scale, 32, SDL_PIXELFORMAT_RGB888),
                   SDL_FreeSurface);
        ASSERT_TRUE(to);
        auto pixel = [](SDL_Surface* s, int x, int y) {
            return *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
        };
        SDL_memset(to->pixels, 0xEE, static_cast<size_t>(to->pitch) * to->h);
        const Uint32 untouched = pixel(to.get(), 0, 0);

        enlarge(from, to.get(), c.rect, c.scale);

        const Area inside = intersection(c.rect, {0, 0, w, h});
        int wrong = 0;
        for (int y = 0; y < to->h; ++y)
            for (int x = 0; x < to->w; ++x) {
                const int sx = x / c.scale, sy = y / c.scale;
                wrong += pixel(to.get(), x, y) != (inside.contains(sx, sy) ? from.row(sy)[sx] : untouched);
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(SdlScaling, ScaleKeysAreKeptFromTheGame) {
    constexpr Uint16 ctrl = KMOD_LCTRL, shift_ctrl = KMOD_LCTRL | KMOD_LSHIFT;
    struct Step {
        bool pressed;
        SDL_Scancode code;
        SDL_Keycode sym;
        Uint16 mod;
        bool kept;
        int step;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"ctrl+equals steps up; its release is kept",
         {{true, SDL_SCANCODE_EQUALS, SDLK_EQUALS, ctrl, true, 1}, {false, SDL_SCANCODE_EQUALS, SDLK_EQUALS, ctrl, true, 0}}},
        {"ctrl+shift+equals (plus) and the keypad's plus",
         {{true, SDL_SCANCODE_EQUALS, SDLK_EQUALS, shift_ctrl, true, 1},
          {true, SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, ctrl, true, 1},
          {true, SDL_SCANCODE_RIGHTBRACKET, SDLK_PLUS, KMOD_RCTRL, true, 1}}},
        {"ctrl+minus steps down, the keypad's too",
         {{true, SDL_SCANCODE_MINUS, SDLK_MINUS, ctrl, true, -1},
          {true, SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, KMOD_RCTRL, true, -1}}},
        {"repeats step again; the release after ctrl is let go is still kept",
         {{true, SDL_SCANCODE_MINUS, SDLK_MINUS, ctrl, true, -1},
          {true, SDL_SCANCODE_MINUS, SDLK_MINUS, ctrl, true, -1},
          {false, SDL_SCANCODE_LCTRL, SDLK_LCTRL, 0, false, 0},
          {true, SDL_SCANCODE_MINUS, SDLK_MINUS, 0, true, 0},
          {false, SDL_SCANCODE_MINUS, SDLK_MINUS, 0, true, 0},
          {true, SDL_SCANCODE_MINUS, SDLK_MINUS, 0, false, 0},  // a fresh press, now without ctrl
          {false, SDL_SCANCODE_MINUS, SDLK_MINUS, 0, false, 0}}},
        {"other keys and other chords reach the game",
         {{true, SDL_SCANCODE_LCTRL, SDLK_LCTRL, ctrl, false, 0},
          {true, SDL_SCANCODE_EQUALS, SDLK_EQUALS, 0, false, 0},
          {false, SDL_SCANCODE_EQUALS, SDLK_EQUALS, ctrl, false, 0},  // pressed without ctrl
          {true, SDL_SCANCODE_LEFT, SDLK_LEFT, ctrl, false, 0},
          {true, SDL_SCANCODE_S, SDLK_s, ctrl, false, 0},
          {true, SDL_SCANCODE_EQUALS, SDLK_EQUALS, KMOD_LCTRL | KMOD_LALT, false, 0},
          {true, SDL_SCANCODE_MINUS, SDLK_MINUS, KMOD_LCTRL | KMOD_LGUI, false, 0}}},
    };
    for (const Case& c : cases) {
        ScaleKeys keys;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            const ScaleKeys::Verdict v = keys.take(s.pressed, s.code, s.sym, s.mod);
            EXPECT_EQ(v.kept, s.kept) << c.name << ", event " << i;
            EXPECT_EQ(v.step, s.step) << c.name << ", event " << i;
        }
    }
}

}  // namespace
}  // namespace kelda
