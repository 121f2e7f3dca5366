// The game's time out of sight: it stands still from the moment it is hidden,
// goes on from there once shown, every stretch left out for good; a wait has
// no deadline while unseen, and a pause's end in the game's time comes later
// on the platform's clock by the stretch. The table of cases that the page's
// clock keeps too (tests/hold/cases.txt) holds the desktop's hold to it.
#include "toolkit/unseen_hold.h"

#include <gtest/gtest.h>

#include <fstream>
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

// The steps of tests/hold/cases.txt on UnseenHold as the SDL backend uses
// it: a wait until the platform's time that its deadline gives, a pause
// that ends when the game's time reaches its end.
TEST(UnseenHold, KeepsTheTableThatThePageKeeps) {
    std::ifstream table(KELDA_HOLD_CASES);
    ASSERT_TRUE(table) << KELDA_HOLD_CASES;
    UnseenHold hold;
    std::string text, name;
    int line = 0, steps = 0;
    int64_t wait = -1, pause_end = -1;
    while (std::getline(table, text)) {
        ++line;
        if (text.empty() || text[0] == '#') continue;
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
