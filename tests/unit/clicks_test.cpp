// Counting the page's presses into single and double clicks by the desktop's
// rule: same button, within 500 ms and 2 client pixels of the previous press;
// the presses of a run alternate single and double.
#include "toolkit/clicks.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelda {
namespace {

struct Press {
    MouseButton button;
    double x, y;
    int64_t at;
    bool double_click;
};

TEST(ClickCounter, PressesCountAsTheDesktopCountsThem) {
    constexpr MouseButton L = MouseButton::Left, R = MouseButton::Right;
    struct Case {
        const char* what;
        std::vector<Press> presses;
    } cases[] = {
        {"a run alternates single and double",
         {{L, 30, 30, 0, false}, {L, 30, 30, 100, true}, {L, 30, 30, 200, false}, {L, 30, 30, 300, true}}},
        {"2 pixels away is still the same place, 3 are not",
         {{L, 30, 30, 0, false}, {L, 32, 28, 100, true}, {L, 32, 28, 200, false}, {L, 35.5, 28, 300, false}}},
        {"the second press must come within 500 ms",
         {{L, 30, 30, 0, false}, {L, 30, 30, 499, true}, {L, 30, 30, 999, false}, {L, 30, 30, 1499, false}}},
        {"each button has its own run",
         {{L, 30, 30, 0, false}, {R, 30, 30, 10, false}, {L, 30, 30, 20, true}, {R, 30, 30, 30, true}}},
        {"GAME and then EXIT, 27 pixels below, are two clicks", {{L, 338, 32, 0, false}, {L, 338, 59, 80, false}}},
    };
    for (const Case& c : cases) {
        ClickCounter counter;
        for (size_t i = 0; i < c.presses.size(); ++i) {
            const Press& p = c.presses[i];
            EXPECT_EQ(counter.press(p.button, p.x, p.y, p.at), p.double_click) << c.what << ", press " << i + 1;
        }
    }
}

}  // namespace
}  // namespace kelda
