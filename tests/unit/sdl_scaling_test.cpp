// Whole-number scaling of the real window: the desktop scale read from its
// settings, and the enlarging of pushed rectangles. (The factor chosen for a
// screen: placement_test.cpp; the keys that step it: window_keys_test.cpp.)
#include "desktop/sdl_backend.h"
#include "desktop/x11/xft_dpi.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <memory>

namespace kelda {
namespace {

TEST(SdlScaling, DesktopScaleFromItsSettings) {
    struct Case {
        const char *gdk, *qt;
        double dpi;
        int expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, 0, 0},
        {"2", nullptr, 0, 2},
        {" 3\n", nullptr, 0, 3},
        {"1.5", nullptr, 0, 0},  // GDK_SCALE is whole or nothing
        {"abc", "2", 0, 2},      // an unreadable setting is passed over
        {"0", nullptr, 192, 2},
        {"2", "3", 288, 2},      // the first setting given wins
        {nullptr, "1.5", 0, 2},  // halves round up
        {nullptr, "1.25", 0, 1},
        {nullptr, "0.5", 0, 0},
        {nullptr, nullptr, 96, 1},
        {nullptr, nullptr, 144, 2},
        {nullptr, nullptr, 120, 1},
        {nullptr, nullptr, 168, 2},
        // Windows' scales as docs/desktop.md's table gives them: 225 % to 2, 250 % to 3, 300 % to 3.
        {nullptr, nullptr, 216, 2},
        {nullptr, nullptr, 240, 3},
        {nullptr, nullptr, 288, 3},
        {nullptr, nullptr, 48, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktop_scale(c.gdk, c.qt, c.dpi), c.expected)
            << (c.gdk ? c.gdk : "-") << " / " << (c.qt ? c.qt : "-") << " / " << c.dpi;
}

// The DPI in the X resources' text: Xft.dpi itself, wherever it stands.
TEST(SdlScaling, XftDpiFromTheResources) {
    struct Case {
        const char* resources;
        double expected;
    };
    const Case cases[] = {
        {nullptr, 0},
        {"", 0},
        {"Xft.dpi:\t192\n", 192},
        {"Xft.dpi:\t288", 288},
        {"Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", 192},
        {"Xft.dpi: 144", 144},
        {"Xft.dpi:\t120\n", 120},
        {"Xft.dpi:\tlarge\n", 0},
        {"Emacs.Xft.dpi:\t288\n*dpi:\t288\n", 0},  // only Xft.dpi itself
    };
    for (const Case& c : cases) EXPECT_EQ(xft_dpi(c.resources), c.expected) << (c.resources ? c.resources : "-");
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

}  // namespace
}  // namespace kelda
