// The event loop on the headless backend: ordering, tick merging, timer
// rhythm, mouse capture and clicks, as the game sees them.
#include "assets/embedded.h"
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

// Times at which the first drop's eating picture is held, in a game where the
// cook never moves: found by playing it once.
int64_t first_drop_time() {
    HeadlessGame g;
    g.click(0, "Image3");
    g.run_until(10000);
    int64_t at = -1;
    for (const auto& l : g.log.lines) {
        if (l[0] == '@') at = std::stoll(l.substr(1));
        if (l == "sleep 500") return at;
    }
    return -1;
}

TEST(EventLoop, KeyPressedDuringAPauseComesBeforeTheTickThatFellDueInIt) {
    const int64_t drop = first_drop_time();
    ASSERT_GT(drop, 0);
    HeadlessGame g;
    g.click(0, "Image3");
    g.at(drop + 300, K::Key, 39);  // while the eating picture is held
    g.run_until(drop + 1200);
    const auto h = headers(g.log);
    auto key = std::find(h.begin(), h.end(), "@" + std::to_string(drop + 900) + " key 39");
    ASSERT_NE(key, h.end()) << "handled once the 900 ms of pauses are over";
    ASSERT_NE(key + 1, h.end());
    EXPECT_EQ(*(key + 1), "@" + std::to_string(drop + 900) + " tick") << "then the one merged tick";
    EXPECT_EQ(g.form.state.cook, 2) << "the key moved the cook in the new round";
}

TEST(Timer, TicksFallOnTheGridOfItsLastStartFromStopped) {
    int64_t now = 0;
    TTimer t("T", 50, [&] { return now; });
    struct Step {
        int64_t at;
        enum { Enable, Disable, Take } what;
        int64_t next_due;  // after the step; -1: disabled
    } steps[] = {
        {30, Step::Enable, 80},     // from stopped: one full period later
        {60, Step::Enable, 80},     // while running: the rhythm stays
        {80, Step::Take, 130},
        {290, Step::Take, 330},     // ticks that fell due meanwhile merge into one
        {300, Step::Disable, -1},
        {310, Step::Enable, 360},   // a new grid
    };
    for (const Step& s : steps) {
        now = s.at;
        if (s.what == Step::Enable) t.SetEnabled(true);
        if (s.what == Step::Disable) t.SetEnabled(false);
        if (s.what == Step::Take) {
            ASSERT_TRUE(t.due(now)) << s.at;
            t.take(now);
        }
        if (s.next_due < 0) {
            EXPECT_FALSE(t.Enabled());
            EXPECT_FALSE(t.due(now + 1000)) << "no tick while disabled";
        } else {
            EXPECT_EQ(t.next_due(), s.next_due) << "after the step at " << s.at;
            EXPECT_FALSE(t.due(s.next_due - 1));
        }
    }
}

// The pause button (Image5, 24,31 17x9): which handlers each gesture reaches.
TEST(EventLoop, MouseGesturesReachThePressReleaseAndClickHandlers) {
    struct Case {
        const char* name;
        MouseButton button;
        bool double_click;
        int release_x, release_y;
        std::vector<std::string> expected;
        bool look_stays = false;  // the release went elsewhere, so nothing hid it
    } cases[] = {
        {"click", MouseButton::Left, false, 32, 35, {"Image5MouseDown", "Image5Click", "Image5MouseUp"}},
        {"left released outside", MouseButton::Left, false, 200, 100, {"Image5MouseDown", "Image5MouseUp"}},
        {"second press of a double click", MouseButton::Left, true, 32, 35, {"Image5MouseDown", "Image5MouseUp"}},
        {"right press, released there", MouseButton::Right, false, 32, 35, {"Image5MouseDown", "Image5MouseUp"}},
        {"right press released elsewhere", MouseButton::Right, false, 338, 32, {"Image5MouseDown", "Image3MouseUp"}, true},
        {"middle press", MouseButton::Middle, false, 32, 35, {"Image5MouseDown", "Image5MouseUp"}},
    };
    for (const Case& c : cases) {
        HeadlessGame g;
        g.mouse(10, K::Press, 32, 35, c.button, c.double_click);
        g.mouse(20, K::Release, c.release_x, c.release_y, c.button);
        g.run_until(30);
        EXPECT_EQ(calls(g.log), c.expected) << c.name;
        EXPECT_EQ(g.shown("Image6"), c.look_stays) << c.name;
    }
}

TEST(EventLoop, LeftPressKeepsTheMouseUntilTheLeftRelease) {
    HeadlessGame g;
    g.mouse(10, K::Press, 32, 35);                          // pause button
    g.mouse(20, K::Press, 338, 32, MouseButton::Right);     // new-game button, while held
    g.mouse(30, K::Release, 338, 32, MouseButton::Right);
    g.mouse(40, K::Release, 338, 60);                       // over the close button
    g.run_until(50);
    EXPECT_EQ(calls(g.log), (std::vector<std::string>{"Image5MouseDown", "Image3MouseDown", "Image3MouseUp",
                                                      "Image5MouseUp"}));
}

class ThrowingForm : public TForm {
public:
    using TForm::TForm;
    void FormKeyDown(uint16_t key) override {
        if (key == 1) throw std::runtime_error("broken handler");
        ++handled;
    }
    int handled = 0;
};

TEST(EventLoop, AnErrorInAHandlerIsReportedAndTheLoopGoesOn) {
    HeadlessBackend backend;
    Application app(backend, embedded_assets());
    ThrowingForm form(app);
    InputEvent bad, good;
    bad.kind = good.kind = K::Key;
    bad.vk = 1;
    good.vk = 2;
    backend.push(0, bad);
    backend.push(10, good);
    EXPECT_EQ(app.run(form), 0);
    ASSERT_EQ(backend.messages().size(), 1u);
    EXPECT_NE(backend.messages()[0].find("broken handler"), std::string::npos);
    EXPECT_EQ(form.handled, 1);
}

TEST(EventLoop, CloseEndsTheLoopAfterTheEventsHandlers) {
    HeadlessGame g;
    g.click(0, "Image7");
    g.at(10, K::Key, 83);  // never handled
    EXPECT_EQ(g.run_until(100), 0);
    EXPECT_EQ(calls(g.log), (std::vector<std::string>{"Image7MouseDown", "Image7Click", "Image7MouseUp"}));
    EXPECT_EQ(g.log.lines.back(), "=");
    EXPECT_EQ(g.log.lines[g.log.lines.size() - 2], "exit 0");
    EXPECT_TRUE(g.form.state.sound) << "the S key after the close never ran";
}

TEST(EventLoop, OverAHotSpotThePointerIsAHand) {
    HeadlessGame g;
    g.mouse(0, K::Motion, 338, 32);
    g.run_until(0);
    EXPECT_TRUE(g.backend.hand_cursor());
    g.mouse(10, K::Motion, 200, 100);
    g.run_until(10);
    EXPECT_FALSE(g.backend.hand_cursor());
}

}  // namespace
}  // namespace kelda::testing
