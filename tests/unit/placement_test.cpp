// Where the picture goes in whole factors: the factor chosen for a screen and
// a desktop scale, the largest that fits, the centred place on screens of
// several sizes, and positions on screen mapped back to 1:1.
#include "toolkit/placement.h"

#include <gtest/gtest.h>

namespace kelda {
namespace {

constexpr int kW = 373, kH = 229;

TEST(Placement, FactorForScreenAndDesktopScale) {
    struct Case {
        int usable_w, usable_h, desktop, expected;
    };
    const Case cases[] = {
        {320, 200, 0, 1},     // smaller than the window: still 1:1
        {1024, 768, 0, 1},    //
        {1920, 1080, 0, 1},   // 458 lines would be more than a third of 1080
        {1920, 1040, 0, 1},   // a panel takes some height
        {2560, 1440, 0, 2},   // 458 is at most a third of 1440
        {2560, 1373, 0, 1},   // 1440 less a panel of 67: 458 is more than a third
        {2560, 1600, 0, 2},   //
        {3200, 1752, 0, 2},   // a laptop's usable area under a panel
        {3840, 2160, 0, 3},   // 4K: 687 lines, a third of 2160 or less
        {3840, 2112, 0, 3},   //
        {5120, 2880, 0, 4},   //
        {7680, 4320, 0, 6},   // the 3x set doubled
        {1024, 4320, 0, 2},   // a tall, narrow screen: as much as fits its width
        {1920, 1080, 2, 2},   // the desktop asks for more than the size gives
        {3840, 2160, 1, 3},   // ... or for less: the size wins
        {3840, 2160, 4, 4},   //
        {1024, 768, 3, 2},    // the desktop's 3 would not fit: the largest that does
        {320, 200, 2, 1},     //
        {746, 458, 4, 2},     // exactly fits
        {745, 458, 4, 1},     // one pixel short
    };
    for (const Case& c : cases)
        EXPECT_EQ(choose_scale(c.usable_w, c.usable_h, kW, kH, c.desktop), c.expected)
            << c.usable_w << "x" << c.usable_h << " desktop " << c.desktop;
}

TEST(Placement, LargestFittingScaleBoundsTheSteps) {
    struct Case {
        int usable_w, usable_h, expected;
    };
    const Case cases[] = {{320, 200, 1}, {1024, 768, 2}, {1119, 686, 2}, {1119, 687, 3}, {3840, 2160, 8}};
    for (const Case& c : cases)
        EXPECT_EQ(largest_fitting_scale(c.usable_w, c.usable_h, kW, kH), c.expected) << c.usable_w << "x" << c.usable_h;
}

TEST(Placement, PictureAtTheLargestWholeFactorCentred) {
    struct Case {
        int screen_w, screen_h;
        Placement expected;
    };
    const Case cases[] = {
        {1280, 1024, {3, 80, 168}},   // 1119 x 687
        {1920, 1080, {4, 214, 82}},   // 1492 x 916: the height decides
        {3840, 2160, {8, 428, 164}},  // 2984 x 1832: 9 would be the 3x set at 3 x 3 screen pixels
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
        EXPECT_EQ(to_client(right - p.x, p.factor), kW - 1);
        EXPECT_EQ(to_client(bottom - p.y, p.factor), kH - 1);
        EXPECT_EQ(to_client(right + 1 - p.x, p.factor), kW);
        if (p.x > 0) {
            EXPECT_EQ(to_client(p.x - 1 - p.x, p.factor), -1);
        }
    }
}

TEST(Placement, CentredAtAGivenFactor) {
    struct Case {
        int screen_w, screen_h, factor;
        Placement expected;
    };
    const Case cases[] = {
        {1920, 1080, 1, {1, 773, 425}},
        {1920, 1080, 2, {2, 587, 311}},
        {3840, 2160, 3, {3, 1360, 736}},
        {1921, 1081, 1, {1, 774, 426}},  // the remainder dropped
        {700, 400, 2, {2, 0, 0}},       // larger than the screen: from its corner
    };
    for (const Case& c : cases) {
        const Placement p = centred_at(c.screen_w, c.screen_h, kW, kH, c.factor);
        EXPECT_EQ(p.factor, c.expected.factor) << c.screen_w << "x" << c.screen_h << " at " << c.factor;
        EXPECT_EQ(p.x, c.expected.x) << c.screen_w << "x" << c.screen_h << " at " << c.factor;
        EXPECT_EQ(p.y, c.expected.y) << c.screen_w << "x" << c.screen_h << " at " << c.factor;
    }
}

// A window resized about its centre, kept on its monitor (one that spans
// 1920 pixels from 1024, as a second monitor right of a first one does).
TEST(Placement, KeptWithinItsMonitor) {
    struct Case {
        const char* what;
        int at, size, expected;
    };
    const Case cases[] = {
        {"well inside: left where it is", 1500, 746, 1500},
        {"past the far edge: moved back just inside", 2500, 746, 2944 - 746},
        {"past the near edge, on the other monitor: moved onto this one", 900, 746, 1024},
        {"exactly the monitor's width", 1200, 1920, 1024},
        {"larger than the monitor: at its start", 1200, 2238, 1024},
    };
    for (const Case& c : cases) EXPECT_EQ(kept_within(c.at, c.size, 1024, 1920), c.expected) << c.what;
}

TEST(Placement, MousePositionsBackAt1To1) {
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

}  // namespace
}  // namespace kelda
