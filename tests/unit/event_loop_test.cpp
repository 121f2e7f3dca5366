// The event loop on the headless backend: ordering, tick merging, timer
// rhythm, mouse capture and clicks, as the game sees them.
#include "support/headless_game.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kelda::testing {
namespace {

using K = InputEvent::Kind;

std::vector<std::string> headers(const TraceLog& log) {
    std::vector<std::string> out;
    for (const auto& l : log.lines)
        if (!l.empty() && l[0] == '@') out.push_back(l);
    return out;
}

std::vector<std::string> calls(const TraceLog& log) {
    std::vector<std::string> out;
    for (const auto& l : log.lines)
        if (l.rfind("call ", 0) == 0) out.push_back(l.substr(5));
    return out;
}

TEST(EventLoop, StartsWithTheTimerStoppedAndNothingMoving) {
    HeadlessGame g;
    g.at(5000, K::Key, 39);
    g.run_until(5000);
    EXPECT_FALSE(g.form.Timer1.Enabled());
    EXPECT_EQ(g.count("call Timer1Timer"), 0);
    EXPECT_EQ(g.form.state.cook, 0);
    EXPECT_FALSE(g.shown("Image8"));
}

TEST(EventLoop, PausesOfADropAndANewRoundAreFollowedByOneMergedTick) {
    HeadlessGame g;
    g.click(0, "Image3");  // new game: 400 ms of toss-in
    g.run_until(20000);    // let the foods fall with the cook never moving: drops happen
    // After every sleep run (a drop's 500 + 200 + 200 ms), exactly one tick follows
    // before the next scheduled rhythm resumes.
    const auto& lines = g.log.lines;
    auto it = std::find(lines.begin(), lines.end(), "sleep 500");
    ASSERT_NE(it, lines.end());
    auto after = std::find(it, lines.end(), "=");
    ASSERT_NE(after, lines.end());
    ASSERT_NE(after + 1, lines.end());
    const std::string merged = *(after + 1);
    ASSERT_EQ(merged.substr(merged.find(' ') + 1), "tick");
    const int64_t merged_at = std::stoll(merged.substr(1));
    auto next = std::find_if(after + 2, lines.end(), [](const std::string& l) { return l.rfind("@", 0) == 0; });
    ASSERT_NE(next, lines.end());
    EXPECT_GT(std::stoll(next->substr(1)), merged_at) << "merged ticks come once, not one per 50 ms that passed";
    EXPECT_LE(std::stoll(next->substr(1)) - merged_at, 50);
}

}  // namespace
}  // namespace kelda::testing
