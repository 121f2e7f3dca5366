// The game's time out of sight: it stands still from the moment it is hidden,
// goes on from there once shown, every stretch left out for good; a wait has
// no deadline while unseen, and a pause's end in the game's time comes later
// on the platform's clock by the stretch.
#include "toolkit/unseen_hold.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kelda
