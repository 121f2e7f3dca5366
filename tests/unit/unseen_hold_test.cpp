// The game's time out of sight: it stands still from the moment it is hidden,
// goes on from there once shown, every stretch left out for good; a wait has
// no deadline while unseen, and a pause's end in the game's time comes later
// on the platform's clock by the stretch; a table of cases with waits and
// pauses as both backends (SDL's, the page's) use it.
#include "toolkit/unseen_hold.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace kelda {
namespace {

TEST(UnseenHold, TheGamesTimeStandsStillOutOfSightAndLeavesTheStretchOut) {
    UnseenHold hold;
    EXPECT_EQ(hold.game_time(1000), 1000);
    EXPECT_EQ(hold.platform_deadline(1200), 1200);
    hold.hide(1100);
    hold.hide(1150);  // hidden already: the first moment holds
    EXPECT_TRUE(hold.unseen());
    for (int64_t now : {1100, 3000, 6100}) EXPECT_EQ(hold.game_time(now), 1100) << now;
    EXPECT_EQ(hold.platform_deadline(1200), -1) << "while unseen a wait is for input alone";
    hold.show(6100);
    hold.show(6200);  // shown already: nothing is lost twice
    EXPECT_FALSE(hold.unseen());
    EXPECT_EQ(hold.game_time(6200), 1200);
    EXPECT_EQ(hold.platform_deadline(1300), 6300) << "the tick due at 1300 comes 5 s late on the platform's clock";
    EXPECT_EQ(hold.platform_deadline(-1), -1);
    // A second stretch adds to the first; a pause that ends at the game's 1500
    // ends when the game's time reaches it, however the stretches fall.
    hold.hide(6300);
    hold.show(8300);
    EXPECT_EQ(hold.game_time(8300), 1300);
    EXPECT_EQ(hold.platform_deadline(1500), 8500);
}

// `case WORDS` begins a case on a fresh hold; each line after it is a step
// at the platform's time AT (ms):
//   AT hide | AT show       out of sight from AT on | in sight again at AT
//   AT now = GAME           the game's time is GAME
//   AT wait DEADLINE        the loop waits for the game's DEADLINE (-1: none)
//   AT waiting = PLATFORM   ... which is the platform's PLATFORM (-1: for input alone)
//   AT pause MS             a blocking pause of MS begins
//   AT pausing = PLATFORM   ... which ends at the platform's PLATFORM (-1: it stands still)
// A backend waits until the platform's time that the deadline gives, and
// ends a pause when the game's time reaches its end.
constexpr char kCases[] = R"(
case a stretch out of sight is left out for good
1000 now = 1000
1000 wait 1200
1000 waiting = 1200
1100 hide
1150 hide
3000 now = 1100
3000 waiting = -1
6100 show
6200 show
6200 now = 1200
6200 waiting = 6200

case two stretches add up
0 hide
2000 show
2000 now = 0
2500 now = 500
2500 hide
3500 show
3600 now = 600
3600 wait 1000
3600 waiting = 4000

case a wait for input alone stays so
0 wait -1
0 waiting = -1
10 hide
20 waiting = -1
30 show
30 waiting = -1

case a wait begun out of sight has its deadline once shown
100 hide
200 wait 300
200 waiting = -1
1100 show
1100 waiting = 1300

case a pause stands still out of sight and ends later by the stretch
1000 pause 500
1000 pausing = 1500
1200 hide
1200 pausing = -1
9200 now = 1200
9200 show
9200 pausing = 9500

case a pause begun out of sight runs only once shown
500 hide
600 pause 200
600 pausing = -1
1600 show
1600 pausing = 1800
1700 hide
1700 pausing = -1
2700 show
2700 pausing = 2800
)";

TEST(UnseenHold, WaitsAndPausesInSightAndOutOfSight) {
    std::istringstream table(kCases);
    UnseenHold hold;
    std::string text, name;
    int line = 0, steps = 0;
    int64_t wait = -1, pause_end = -1;
    while (std::getline(table, text)) {
        ++line;
        if (text.empty()) continue;
        std::istringstream words(text);
        std::string first, op, third;
        int64_t value = 0;
        words >> first;
        if (first == "case") {
            std::getline(words >> std::ws, name);
            hold = UnseenHold();
            wait = pause_end = -1;
            continue;
        }
        const int64_t at = std::stoll(first);
        words >> op >> third;
        if (third == "=") words >> value;
        else if (!third.empty()) value = std::stoll(third);
        const std::string where = name + ", line " + std::to_string(line) + ": " + text;
        ++steps;
        if (op == "hide") hold.hide(at);
        else if (op == "show") hold.show(at);
        else if (op == "now") EXPECT_EQ(hold.game_time(at), value) << where;
        else if (op == "wait") wait = value;
        else if (op == "waiting") EXPECT_EQ(hold.platform_deadline(wait), value) << where;
        else if (op == "pause") pause_end = hold.game_time(at) + value;
        else if (op == "pausing") EXPECT_EQ(hold.platform_deadline(pause_end), value) << where;
        else ADD_FAILURE() << "no step \"" << op << "\": " << where;
    }
    EXPECT_GT(steps, 0) << "the table holds no step";
}

}  // namespace
}  // namespace kelda
