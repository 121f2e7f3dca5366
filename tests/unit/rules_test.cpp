// The game's rules, case by case: the pace of the tick, holds at the top,
// catches, the flight's sprites, cues, drops and miss marks, the pause toggle.
// Each test calls TForm1's handlers directly on the headless game, whose
// virtual clock makes the pauses of a drop or a toss-in cost nothing. A case
// that shows one of the game's intended oddities (docs/behaviour.md) says so
// when it fails: the change broke a rule kept on purpose.
#include "support/headless_game.h"
#include "toolkit/virtual_keys.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kelda::testing {
namespace {

using namespace vk;

// The three columns, as the tests name their fields and sprites.
struct ColumnNames {
    int32_t GameState::*phase;
    bool GameState::*go;
    int32_t GameState::*hold;
    std::array<const char*, 5> food;  // flight positions 1 to 5
    const char *raised, *lowered, *eating, *fallen;
    const char* what;  // its food, for the failures
};
const ColumnNames kColumns[3] = {
    {&GameState::phase1, &GameState::go1, &GameState::hold1,
     {"katleta1", "Katleta2", "katleta3", "katleta4", "katleta5"}, "hp1", "hp2", "mouse2", "down1", "the cutlet"},
    {&GameState::phase2, &GameState::go2, &GameState::hold2,
     {"sasiska1", "sasiska2", "sasiska3", "sasiska4", "sasiska5"}, "hp3", "hp4", "mouse3", "down2", "the sausage"},
    {&GameState::phase3, &GameState::go3, &GameState::hold3, {"riba1", "riba2", "riba3", "riba4", "riba5"}, "hp5",
     "hp6", "mouse4", "down3", "the fish"},
};
const ColumnNames& col(int n) { return kColumns[n - 1]; }
// "column 3 (the fish)"
std::string column_name(int n) { return "column " + std::to_string(n) + " (" + col(n).what + ")"; }

// The oddities of docs/behaviour.md that the cases below show, by their
// titles there.
constexpr const char* kExactScores = "Exact scores act on every tick.";
constexpr const char* kGridMoves = "The 25-point grid moves.";
constexpr const char* kKeyCatchWaits = "A catch by key waits.";
constexpr const char* kAnyKeyCatches = "Any key catches.";
constexpr const char* kPauseByTimer = "Pause goes by the timer.";

// While it lives, every failure of a case that shows an oddity (none: no
// note) names it and where it is written down.
class OddityNote {
public:
    explicit OddityNote(const char* oddity) {
        if (oddity)
            note_.emplace(__FILE__, __LINE__,
                          std::string("this case is an intended oddity, \"") + oddity +
                              "\" in docs/behaviour.md: keep the rule, mend the change");
    }

private:
    std::optional<::testing::ScopedTrace> note_;
};

// A game in play, as new_ leaves it (cook 1, foods at phase 2, timer on), with
// the log cleared so that a test sees only what it does itself.
struct Game : HeadlessGame {
    Game() {
        form.new_();
        log.lines.clear();
    }
    GameState& s() { return form.state; }
    void set_phases(int p1, int p2, int p3) { s().phase1 = p1, s().phase2 = p2, s().phase3 = p3; }
    std::vector<std::string> lines_starting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& l : log.lines)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
    std::vector<std::string> cues() const { return lines_starting("cue "); }
    // Which of a column's five food sprites show, as flight positions.
    std::vector<int> food_shown(int column) {
        std::vector<int> out;
        for (int i = 0; i < 5; ++i)
            if (shown(col(column).food[i])) out.push_back(i + 1);
        return out;
    }
    void show(const std::string& name) { app.screen().sprite(name).Show(); }
    void hide(const std::string& name) { app.screen().sprite(name).Hide(); }
};

// ---- the pace: speed-ups, exact-score speeds, the floor and the step test ----

struct PaceCase {
    int score, lastspeedup, speed, tick;       // before the tick
    int lastspeedup_after, speed_after, tick_after;
    bool step;
    const char* oddity = nullptr;
};
const PaceCase kPace[] = {
    // score, lastspeedup, speed, tick -> lastspeedup, speed, tick, step
    {0, 0, 10, 0, 0, 10, 1, false},        // the first tick of the first game
    {0, 0, 10, 8, 0, 10, 9, false},
    {0, 0, 10, 9, 0, 10, 1, true},         // tick reaches speed: a step, tick back to 1
    {24, 0, 10, 1, 0, 10, 2, false},
    {25, 0, 10, 1, 25, 9, 2, false},       // 25 points: one slower divisor
    {49, 25, 9, 1, 25, 9, 2, false},
    {60, 0, 10, 1, 60, 9, 2, false, kGridMoves},  // 60 points past: still one step down; the grid moves to 60
    {84, 60, 9, 1, 60, 9, 2, false, kGridMoves},
    {85, 60, 9, 1, 85, 8, 2, false, kGridMoves},
    {25, 0, 10, 9, 25, 9, 1, true},        // lowered to 9 while tick goes to 10: passes it, a step
    {100, 75, 7, 1, 100, 10, 2, false, kExactScores},    // first tick at 100: lowered to 6, then 10
    {100, 100, 10, 1, 100, 10, 2, false, kExactScores},  // further ticks at 100
    {124, 100, 10, 1, 100, 10, 2, false},
    {125, 100, 10, 1, 125, 9, 2, false},
    {102, 75, 7, 1, 102, 6, 2, false},     // 100 passed without a tick at it: no exact speed
    {200, 175, 7, 1, 200, 10, 2, false},
    {300, 275, 7, 1, 300, 9, 2, false},
    {400, 375, 6, 1, 400, 9, 2, false},
    {500, 475, 6, 1, 500, 8, 2, false},
    {600, 575, 5, 1, 600, 8, 2, false},
    {700, 675, 5, 1, 700, 7, 2, false},
    {800, 775, 4, 1, 800, 7, 2, false},
    {900, 875, 4, 1, 900, 6, 2, false},
    {1000, 975, 3, 1, 1000, 6, 2, false},
    {1100, 1075, 3, 1, 1100, 2, 1, true},  // no exact speed above 1000; with speed 2 every tick is a step
    {1125, 1100, 2, 1, 1125, 1, 1, true},
    {1150, 1125, 1, 1, 1150, 1, 1, true},  // the floor: 0 becomes 1
    {1150, 1150, 1, 1, 1150, 1, 1, true},
    {150, 150, 3, 5, 150, 3, 1, true},     // tick above speed still makes a step
};

std::ostream& operator<<(std::ostream& o, const PaceCase& c) {
    return o << "score " << c.score << " lastspeedup " << c.lastspeedup << " speed " << c.speed << " tick " << c.tick;
}
class Pace : public ::testing::TestWithParam<PaceCase> {};

TEST_P(Pace, OneTick) {
    const PaceCase& c = GetParam();
    const OddityNote note(c.oddity);
    Game g;
    g.set_phases(3, 3, 3);  // far from the pan: a step advances them, nothing scores or drops
    g.s().score = c.score, g.s().lastspeedup = c.lastspeedup, g.s().speed = c.speed, g.s().tick = c.tick;
    g.form.Timer1Timer();
    EXPECT_EQ(g.s().lastspeedup, c.lastspeedup_after);
    EXPECT_EQ(g.s().speed, c.speed_after);
    EXPECT_EQ(g.s().tick, c.tick_after);
    EXPECT_EQ(g.s().phase1, c.step ? 4 : 3) << "a step advances every food";
    EXPECT_EQ(g.s().score, c.score);
}
INSTANTIATE_TEST_SUITE_P(Rules, Pace, ::testing::ValuesIn(kPace));

// The speed a game reaches with the score rising one point at a time and one
// tick at each score, from new_'s speed 10: by hundred, then by quarter.
TEST(PaceSchedule, ScoreRisingOnePointATime) {
    const int kSchedule[13][4] = {
        {10, 9, 8, 7}, {10, 9, 8, 7}, {10, 9, 8, 7}, {9, 8, 7, 6}, {9, 8, 7, 6}, {8, 7, 6, 5}, {8, 7, 6, 5},
        {7, 6, 5, 4},  {7, 6, 5, 4},  {6, 5, 4, 3},  {6, 5, 4, 3}, {2, 1, 1, 1}, {1, 1, 1, 1},
    };
    Game g;
    for (int score = 0; score < 1400; ++score) {
        g.set_phases(3, 3, 3);
        g.s().score = score;
        g.form.Timer1Timer();
        const int row = score / 100 < 12 ? score / 100 : 12;
        ASSERT_EQ(g.s().speed, kSchedule[row][score % 100 / 25]) << "at score " << score;
    }
}

// ---- miss wiping at four scores, on every tick there ----

struct WipeCase {
    int score;
    bool wipes;
};
std::ostream& operator<<(std::ostream& o, const WipeCase& c) { return o << "score " << c.score; }
class Wipe : public ::testing::TestWithParam<WipeCase> {};

TEST_P(Wipe, OnEveryTickAtTheScore) {
    const WipeCase& c = GetParam();
    const OddityNote note(c.wipes ? kExactScores : nullptr);
    Game g;
    g.set_phases(3, 3, 3);
    g.s().score = c.score, g.s().lastspeedup = c.score;
    for (int tick = 0; tick < 2; ++tick) {  // the second tick at the same score wipes again
        g.s().drops = 3 + tick, g.s().half = true;
        for (const char* n : {"bigmouse", "Label2", "Label3"}) g.show(n);
        g.form.Timer1Timer();
        EXPECT_EQ(g.s().drops, c.wipes ? 0 : 3 + tick);
        EXPECT_EQ(g.s().half, !c.wipes);
        for (const char* n : {"bigmouse", "Label2", "Label3"}) EXPECT_EQ(g.shown(n), !c.wipes) << n;
    }
}
INSTANTIATE_TEST_SUITE_P(Rules, Wipe,
                         ::testing::Values(WipeCase{199, false}, WipeCase{200, true}, WipeCase{201, false},
                                           WipeCase{300, false}, WipeCase{500, true}, WipeCase{800, true},
                                           WipeCase{1000, true}, WipeCase{1200, false}));

// ---- holds at the top ----

struct HoldCase {
    int column, counter, phase;
    bool step;
    int counter_after, phase_after;
};
const HoldCase kHolds[] = {
    // column 1: +1 a step, holds from 20
    {1, 18, 5, true, 19, 6},
    {1, 19, 5, true, 0, 5},   // reaches 20 at the top: holds, counter restarts
    {1, 25, 5, true, 0, 5},   // past the threshold counts too
    {1, 25, 4, true, 26, 5},  // not at the top: the counter grows on
    {1, 25, 6, true, 26, 7},
    {1, 19, 5, false, 19, 5},  // only steps count and hold
    // column 2: +2, from 30
    {2, 27, 5, true, 29, 6},
    {2, 28, 5, true, 0, 5},
    // column 3: +3, from 40
    {3, 36, 5, true, 39, 6},
    {3, 37, 5, true, 0, 5},
};
std::ostream& operator<<(std::ostream& o, const HoldCase& c) {
    return o << column_name(c.column) << " counter " << c.counter << " phase " << c.phase << (c.step ? " step" : "");
}
class Hold : public ::testing::TestWithParam<HoldCase> {};

TEST_P(Hold, AtAStep) {
    const HoldCase& c = GetParam();
    Game g;
    g.set_phases(3, 3, 3);
    g.s().cook = c.column == 1 ? 2 : 1;  // away from the column: no catch, no pan change there
    g.s().*col(c.column).phase = c.phase;
    g.s().*col(c.column).hold = c.counter;
    g.s().tick = c.step ? 9 : 1;
    g.form.Timer1Timer();
    EXPECT_EQ(g.s().*col(c.column).hold, c.counter_after);
    EXPECT_EQ(g.s().*col(c.column).phase, c.phase_after);
    for (int other = 1; other <= 3; ++other) {
        if (other == c.column) continue;
        EXPECT_EQ(g.s().*col(other).phase, c.step ? 4 : 3) << column_name(other);
    }
}
INSTANTIATE_TEST_SUITE_P(Rules, Hold, ::testing::ValuesIn(kHolds));

// ---- the catch window at tick time ----

struct TickCatchCase {
    int column, cook, phase;
    bool step;
    int phase_after, score_gained, drops_gained;
    const char* oddity = nullptr;
};
const TickCatchCase kTickCatches[] = {
    {1, 1, 9, false, 2, 1, 0},  // caught and tossed by the same tick
    {2, 2, 9, false, 2, 1, 0},
    {3, 3, 9, false, 2, 1, 0},
    {3, 3, 9, true, 2, 1, 0},   // on the step tick too: the catch test comes first, one advance only
    {2, 1, 9, false, 9, 0, 0},  // the cook elsewhere: it waits
    {2, 1, 9, true, 2, 0, 1},   // ... until the step drops it (the new round puts it back to 2)
    {1, 1, 8, true, 9, 0, 0},   // reaches the pan after this tick's catch test: not caught yet
    {1, 1, 1, false, 1, 0, 0, kKeyCatchWaits},  // caught by key, waiting: not a step, nothing moves
    {1, 1, 1, true, 2, 1, 0, kKeyCatchWaits},   // tossed by the next step
    {2, 1, 1, true, 2, 1, 0, kKeyCatchWaits},   // even with the cook gone from it
};
std::ostream& operator<<(std::ostream& o, const TickCatchCase& c) {
    return o << column_name(c.column) << " at phase " << c.phase << ", the cook at column " << c.cook
             << (c.step ? ", a step" : "");
}
class TickCatch : public ::testing::TestWithParam<TickCatchCase> {};

TEST_P(TickCatch, OneTick) {
    const TickCatchCase& c = GetParam();
    const OddityNote note(c.oddity);
    Game g;
    g.set_phases(3, 3, 3);
    g.s().cook = c.cook;
    g.s().*col(c.column).phase = c.phase;
    g.s().tick = c.step ? 9 : 1;
    g.form.Timer1Timer();
    EXPECT_EQ(g.s().*col(c.column).phase, c.phase_after);
    EXPECT_EQ(g.s().score, c.score_gained);
    EXPECT_EQ(g.s().drops, c.drops_gained);
    if (c.score_gained) {
        EXPECT_EQ(g.lines_starting("cue MediaPlayer2").size(), 1u) << "one toss cue";
        EXPECT_EQ(g.food_shown(c.column), std::vector<int>{2});
        if (c.cook == c.column) {
            EXPECT_TRUE(g.shown(col(c.column).raised));
        }
    }
}
INSTANTIATE_TEST_SUITE_P(Rules, TickCatch, ::testing::ValuesIn(kTickCatches));

// ---- the movement block of a key press, and the key-time catch ----

struct KeyCase {
    bool playing, paused;
    int cook;
    uint16_t key;
    std::array<int, 3> phases;
    int cook_after;
    std::array<int, 3> phases_after;
    bool right_look, left_look;
    const char* oddity = nullptr;
};
const KeyCase kKeys[] = {
    {true, false, 1, kRight, {3, 9, 3}, 2, {3, 1, 3}, true, false},   // moves and catches at the new column
    {true, false, 2, kLeft, {9, 9, 9}, 1, {1, 9, 9}, false, true},    // only the cook's column is caught
    {true, false, 2, kSpace, {9, 9, 9}, 2, {9, 1, 9}, false, false, kAnyKeyCatches},
    {true, false, 3, kRight, {3, 3, 9}, 3, {3, 3, 1}, false, false},  // at the edge: no move, no look, a catch
    {true, false, 1, kLeft, {9, 3, 3}, 1, {1, 3, 3}, false, false},
    {true, false, 1, kS, {9, 3, 3}, 1, {1, 3, 3}, false, false, kAnyKeyCatches},  // S runs the block as well
    {true, false, 1, kRight, {3, 2, 3}, 2, {3, 2, 3}, true, false},   // phase 2 is not catchable
    {true, true, 1, kRight, {3, 9, 3}, 1, {3, 9, 3}, false, false},   // paused: nothing
    {false, false, 1, kRight, {3, 9, 3}, 1, {3, 9, 3}, false, false}, // not playing: nothing
};
std::ostream& operator<<(std::ostream& o, const KeyCase& c) {
    return o << "key " << c.key << ", the cook at " << column_name(c.cook) << ", phases " << c.phases[0] << " "
             << c.phases[1] << " " << c.phases[2] << (c.playing ? "" : ", not playing") << (c.paused ? ", paused" : "");
}
class Key : public ::testing::TestWithParam<KeyCase> {};

TEST_P(Key, Press) {
    const KeyCase& c = GetParam();
    const OddityNote note(c.oddity);
    Game g;
    g.s().playing = c.playing, g.s().paused = c.paused, g.s().cook = c.cook;
    g.set_phases(c.phases[0], c.phases[1], c.phases[2]);
    g.s().go1 = g.s().go2 = g.s().go3 = true;  // left over from a tick
    g.form.FormKeyDown(c.key);
    EXPECT_EQ(g.s().cook, c.cook_after);
    EXPECT_EQ((std::array<int, 3>{g.s().phase1, g.s().phase2, g.s().phase3}), c.phases_after);
    EXPECT_EQ(g.shown("Image8"), c.right_look);
    EXPECT_EQ(g.shown("Image10"), c.left_look);
    EXPECT_EQ(g.s().score, 0) << "a key-time catch scores only at the next step (docs/behaviour.md: \""
                              << kKeyCatchWaits << "\")";
    EXPECT_TRUE(g.cues().empty());
    if (!c.playing || c.paused) return;
    EXPECT_FALSE(g.s().go1 || g.s().go2 || g.s().go3) << "the key clears every advance flag";
    // Exactly one cook figure and one pan: the cook's, raised only over a food at phase 2.
    const char* figures[] = {"pov1", "pov2", "pov3"};
    for (int n = 1; n <= 3; ++n) {
        const bool here = n == c.cook_after, raised = here && g.s().*col(n).phase == 2;
        EXPECT_EQ(g.shown(figures[n - 1]), here) << column_name(n);
        EXPECT_EQ(g.shown(col(n).raised), raised) << column_name(n);
        EXPECT_EQ(g.shown(col(n).lowered), here && !raised) << column_name(n);
        if (c.phases[n - 1] == 9 && c.phases_after[n - 1] == 1) {
            EXPECT_EQ(g.food_shown(n), std::vector<int>{2})
                << column_name(n) << ": the caught food shows at flight position 2";
        }
    }
}
INSTANTIATE_TEST_SUITE_P(Rules, Key, ::testing::ValuesIn(kKeys));

// ---- move: the flight table, the pan pose, cues ----

// Position shown at each phase: 1 (just caught) and 2 at position 2, up to 5, back down to 1 at 9.
constexpr int kPosition[10] = {0, 2, 2, 3, 4, 5, 4, 3, 2, 1};

TEST(Flight, EachAdvanceSwapsTheFoodSprite) {
    for (int column = 1; column <= 3; ++column) {
        for (int phase = 1; phase <= 8; ++phase) {
            Game g;
            g.set_phases(3, 3, 3);
            g.s().cook = column == 1 ? 2 : 1;
            for (const char* n : col(column).food) g.hide(n);
            g.show(col(column).food[kPosition[phase] - 1]);
            g.s().*col(column).phase = phase;
            g.s().go1 = g.s().go2 = g.s().go3 = false;
            g.s().*col(column).go = true;
            g.form.move();
            EXPECT_EQ(g.s().*col(column).phase, phase + 1);
            EXPECT_EQ(g.food_shown(column), std::vector<int>{kPosition[phase + 1]})
                << column_name(column) << ", phase " << phase << " -> " << phase + 1;
            EXPECT_EQ(g.s().score, phase == 1 ? 1 : 0);
            EXPECT_EQ(g.form.Label1.Caption(), phase == 1 ? "1" : "0");
        }
    }
}

// 9 -> 10 changes no food sprite in move; down swaps position 1 for the fallen food.
TEST(Flight, AFallenFoodShowsAsFallenInTheEatingPicture) {
    Game g;
    g.set_phases(3, 9, 3);
    g.hide("sasiska2");
    g.show("sasiska1");
    g.s().go1 = g.s().go3 = false, g.s().go2 = true;
    g.form.move();
    const auto repaints = g.lines_starting("repaint ");
    ASSERT_FALSE(repaints.empty());
    EXPECT_EQ(repaints[0].find("sasiska1"), std::string::npos);
    EXPECT_NE(repaints[0].find("down2"), std::string::npos);
    EXPECT_NE(repaints[0].find("mouse3"), std::string::npos);
}

struct PoseCase {
    int cook, phase;
    bool raised;
};
std::ostream& operator<<(std::ostream& o, const PoseCase& c) { return o << "cook " << c.cook << " phase " << c.phase; }
class MoveWithoutFlags : public ::testing::TestWithParam<PoseCase> {};

// All a key press asks of move: nothing advances, nothing is written or cued,
// only the cook's pan takes its pose; the other columns' pans stay as they were.
TEST_P(MoveWithoutFlags, OnlyThePanTakesItsPose) {
    const PoseCase& c = GetParam();
    Game g;
    g.s().score = 7, g.s().scoretext = "6";
    g.set_phases(4, 4, 4);
    g.s().*col(c.cook).phase = c.phase;
    g.s().cook = c.cook;
    for (int n = 1; n <= 3; ++n) g.hide(col(n).raised), g.hide(col(n).lowered);
    const int other = c.cook == 1 ? 2 : 1;
    g.show(col(other).raised);  // a stale pan elsewhere is not touched
    g.s().go1 = g.s().go2 = g.s().go3 = false;
    g.form.move();
    EXPECT_EQ(g.shown(col(c.cook).raised), c.raised);
    EXPECT_EQ(g.shown(col(c.cook).lowered), !c.raised);
    EXPECT_TRUE(g.shown(col(other).raised));
    EXPECT_EQ(g.s().*col(c.cook).phase, c.phase);
    EXPECT_EQ(g.s().score, 7);
    EXPECT_EQ(g.s().scoretext, "6");
    EXPECT_EQ(g.form.Label1.Caption(), "0");
    EXPECT_TRUE(g.log.lines.empty()) << "no cue, no repaint";
}
INSTANTIATE_TEST_SUITE_P(Rules, MoveWithoutFlags,
                         ::testing::Values(PoseCase{1, 2, true}, PoseCase{1, 3, false}, PoseCase{2, 2, true},
                                           PoseCase{2, 1, false}, PoseCase{3, 9, false}, PoseCase{3, 2, true}));

struct CueCase {
    bool sound;
    std::array<bool, 3> go;
    std::array<int, 3> phases;
    std::vector<std::string> cues;
};
std::ostream& operator<<(std::ostream& o, const CueCase& c) {
    return o << "sound " << c.sound << " go " << c.go[0] << c.go[1] << c.go[2] << " phases " << c.phases[0]
             << c.phases[1] << c.phases[2];
}
class Cues : public ::testing::TestWithParam<CueCase> {};

// One cue per advancing food in column order, the toss cue for a toss; the drop
// then runs start, whose toss-in asks for the toss cue; none at all with sound off.
TEST_P(Cues, OfOneMove) {
    const CueCase& c = GetParam();
    Game g;
    g.s().sound = c.sound;
    g.set_phases(c.phases[0], c.phases[1], c.phases[2]);
    g.s().go1 = c.go[0], g.s().go2 = c.go[1], g.s().go3 = c.go[2];
    g.form.move();
    EXPECT_EQ(g.cues(), c.cues);
}
const std::string kStep = "cue MediaPlayer1", kToss = "cue MediaPlayer2";
INSTANTIATE_TEST_SUITE_P(
    Rules, Cues,
    ::testing::Values(CueCase{true, {true, true, true}, {1, 4, 8}, {kToss, kStep, kStep}},
                      CueCase{false, {true, true, true}, {1, 4, 8}, {}},
                      CueCase{true, {false, true, false}, {1, 1, 1}, {kToss}},
                      CueCase{true, {true, true, true}, {1, 1, 1}, {kToss, kToss, kToss}},
                      CueCase{true, {false, false, false}, {1, 4, 8}, {}},
                      CueCase{true, {false, false, true}, {3, 3, 9}, {kStep, kToss}},
                      CueCase{false, {false, false, true}, {3, 3, 9}, {}}));

TEST(Cues, TossInOnlyWithSound) {
    for (bool sound : {true, false}) {
        Game g;
        g.s().sound = sound;
        g.form.start();
        EXPECT_EQ(g.cues().size(), sound ? 1u : 0u);
        EXPECT_EQ(g.lines_starting("sleep 200").size(), 2u) << "both frames play either way";
    }
}

// ---- drops and miss marks ----

struct DropCase {
    int drops_before;
    bool label2, label3, label4, bigmouse, playing;
};
const DropCase kDrops[] = {
    // drops before this one -> marks, bigmouse, still playing
    {0, false, false, false, true, true},  {1, true, false, false, false, true},
    {2, true, false, false, true, true},   {3, true, true, false, false, true},
    {4, true, true, false, true, true},    {5, true, true, true, false, false},
};
std::ostream& operator<<(std::ostream& o, const DropCase& c) { return o << c.drops_before << " drops before"; }
class Drop : public ::testing::TestWithParam<DropCase> {};

TEST_P(Drop, MarksAndRound) {
    const DropCase& c = GetParam();
    Game g;
    const int n = c.drops_before;
    g.s().drops = n, g.s().half = n % 2 == 1;
    if (g.s().half) g.show("bigmouse");
    const char* marks[] = {"Label2", "Label3", "Label4"};
    for (int i = 0; i < n / 2; ++i) g.show(marks[i]);
    g.s().hold1 = 5, g.s().hold2 = 6, g.s().hold3 = 7;
    g.s().cook = 2;
    g.set_phases(10, 5, 7);
    g.form.down();

    // The eating picture keeps bigmouse and the marks of before this drop.
    const auto repaints = g.lines_starting("repaint ");
    ASSERT_FALSE(repaints.empty());
    EXPECT_EQ(repaints[0].find("bigmouse") != std::string::npos, n % 2 == 1);
    EXPECT_EQ(repaints[0].find("mouse1"), std::string::npos);
    EXPECT_EQ(g.lines_starting("sleep 500").size(), 1u);

    EXPECT_EQ(g.s().drops, n + 1);
    EXPECT_EQ(g.shown("Label2"), c.label2);
    EXPECT_EQ(g.shown("Label3"), c.label3);
    EXPECT_EQ(g.shown("Label4"), c.label4);
    EXPECT_EQ(g.shown("bigmouse"), c.bigmouse);
    EXPECT_EQ(g.s().playing, c.playing);
    EXPECT_EQ(g.form.Timer1.Enabled(), c.playing);
    EXPECT_FALSE(g.s().dropping);
    EXPECT_EQ(g.s().hold1 + g.s().hold2 + g.s().hold3, 0);
    EXPECT_FALSE(g.shown("down1") || g.shown("mouse2"));
    if (c.playing) {  // a new round: the toss-in, all foods back to 2, the cook to column 1
        EXPECT_EQ(g.lines_starting("sleep 200").size(), 2u);
        EXPECT_EQ((std::array<int, 3>{g.s().phase1, g.s().phase2, g.s().phase3}), (std::array<int, 3>{2, 2, 2}));
        EXPECT_EQ(g.s().cook, 1);
    } else {  // game over: no toss-in, the other foods frozen where they were
        EXPECT_TRUE(g.lines_starting("sleep 200").empty());
        EXPECT_EQ((std::array<int, 3>{g.s().phase1, g.s().phase2, g.s().phase3}), (std::array<int, 3>{10, 5, 7}));
        EXPECT_EQ(g.s().cook, 2);
    }
}
INSTANTIATE_TEST_SUITE_P(Rules, Drop, ::testing::ValuesIn(kDrops));

// Several foods falling in one step make one drop with one eating picture;
// no food at 10 makes none and touches nothing.
TEST(Drop, FoodsFallingTogetherCountOnce) {
    const std::array<int, 3> kFalls[] = {{10, 3, 3}, {3, 10, 10}, {10, 10, 10}, {9, 9, 9}};
    for (const auto& phases : kFalls) {
        Game g;
        g.set_phases(phases[0], phases[1], phases[2]);
        g.s().hold1 = 4;
        g.form.down();
        int fallen = 0;
        for (int p : phases) fallen += p == 10;
        const auto repaints = g.lines_starting("repaint ");
        if (fallen == 0) {
            EXPECT_TRUE(g.log.lines.empty());
            EXPECT_EQ(g.s().drops, 0);
            EXPECT_EQ(g.s().hold1, 4) << "nothing changes when no food fell";
            continue;
        }
        EXPECT_EQ(g.s().drops, 1);
        EXPECT_EQ(g.lines_starting("sleep 500").size(), 1u);
        for (int n = 1; n <= 3; ++n) {
            const bool fell = phases[n - 1] == 10;
            EXPECT_EQ(repaints[0].find(col(n).eating) != std::string::npos, fell) << column_name(n);
            EXPECT_EQ(repaints[0].find(col(n).fallen) != std::string::npos, fell) << column_name(n);
        }
    }
}

// ---- the pause toggle goes by the timer, not by `paused` ----

struct PauseCase {
    bool playing, timer_on, paused;
    bool timer_after, paused_after;
    const char* oddity = nullptr;
};
std::ostream& operator<<(std::ostream& o, const PauseCase& c) {
    return o << "playing " << c.playing << " timer " << c.timer_on << " paused " << c.paused;
}
class PauseToggle : public ::testing::TestWithParam<PauseCase> {};

TEST_P(PauseToggle, ByKeyAndByButton) {
    const PauseCase& c = GetParam();
    const OddityNote note(c.oddity);
    for (bool by_key : {true, false}) {
        Game g;
        g.s().playing = c.playing, g.s().paused = c.paused;
        g.form.Timer1.SetEnabled(c.timer_on);
        if (by_key)
            g.form.FormKeyDown(kP);
        else
            g.form.Image5Click();
        EXPECT_EQ(g.form.Timer1.Enabled(), c.timer_after) << (by_key ? "P key" : "pause button");
        EXPECT_EQ(g.s().paused, c.paused_after) << (by_key ? "P key" : "pause button");
    }
}
INSTANTIATE_TEST_SUITE_P(Rules, PauseToggle,
                         ::testing::Values(PauseCase{true, true, false, false, true},   // pauses
                                           PauseCase{true, false, true, true, false},   // resumes
                                           // no game: stays stopped
                                           PauseCase{false, false, false, false, true, kPauseByTimer},
                                           PauseCase{false, false, true, false, true, kPauseByTimer},
                                           // by the timer, not `paused`
                                           PauseCase{true, false, false, true, false, kPauseByTimer},
                                           PauseCase{true, true, true, false, true, kPauseByTimer}));

TEST(Sound, KeyAndButtonFlipIt) {
    Game g;
    g.form.FormKeyDown(kS);
    EXPECT_FALSE(g.s().sound);
    g.form.Image13Click();
    EXPECT_TRUE(g.s().sound);
}

}  // namespace
}  // namespace kelda::testing
