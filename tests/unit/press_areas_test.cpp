// Where a press stays the game's and where a drag moves the window: the
// controls and the play field are the game's, the case's bare plastic is not.
#include "toolkit/press_areas.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kelda {
namespace {

TEST(PressAreas, ControlsAndThePlayFieldAreTheGamesTheBarePlasticIsNot) {
    const WindowDescription window = parse_window_description(
        "window Form1 100 60 Test\n"
        "picture Image1   0  0 100 60 shown  opaque case.bmp\n"
        "picture Image2  78  3  14 14 hidden opaque pressed.bmp\n"  // GAME's pressed look, around its hot-spot
        "hotspot Image3  80  5  10 10\n"
        "picture pov1    20 20  10 10 shown  keyed  pov1.bmp\n"
        "label   Label1  25 15   5  8 shown  19 0\n"
        "picture mouse1  40 30   5  5 hidden keyed  mouse.bmp\n"
        "timer   Timer1  50\n");
    const std::vector<Area> areas = press_areas(window);
    const auto pressable = [&](int x, int y) {
        return std::any_of(areas.begin(), areas.end(), [&](const Area& a) { return a.contains(x, y); });
    };
    struct Point {
        const char* what;
        int x, y;
        bool pressable;
    };
    const Point points[] = {
        {"the hot-spot", 85, 8, true},
        {"the pressed look's rim, outside the hot-spot", 79, 4, true},
        {"a sprite", 22, 22, true},
        {"between the sprites, on the screen", 35, 18, true},
        {"the play field's far corner", 44, 34, true},
        {"the case's corner", 2, 2, false},
        {"the plastic below the screen", 30, 50, false},
        {"just right of the play field", 45, 25, false},
    };
    for (const Point& p : points) EXPECT_EQ(pressable(p.x, p.y), p.pressable) << p.what;
}

}  // namespace
}  // namespace kelda
