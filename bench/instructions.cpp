// Instruction counts per operation, for `valgrind --tool=callgrind`: each
// operation runs N times between a zeroing and a dump of callgrind's
// counters, and bench/run.sh divides each dump's total by N. Outside
// callgrind the requests do nothing. An operation that needs a preparation
// each time has it run with callgrind's collection off, so that its count is
// the operation's alone.
#include "game_fixture.h"

#include <valgrind/callgrind.h>

#include <cstdio>

int main() {
    kelda::bench::GameFixture g;
    const std::vector<kelda::Area> marks = g.step_marks();
    constexpr int kN = 1000;

    CALLGRIND_ZERO_STATS;
    for (int i = 0; i < kN; ++i) {
        for (const kelda::Area& a : marks) g.screen().mark(a);
        g.screen().paint_marks(g.app.frame());
    }
    CALLGRIND_DUMP_STATS_AT("compose-step-rects");

    for (int i = 0; i < kN; ++i) {
        g.screen().mark_all();
        g.screen().paint_marks(g.app.frame());
    }
    CALLGRIND_DUMP_STATS_AT("compose-full-window");

    g.set_up_idle_tick();
    CALLGRIND_ZERO_STATS;
    for (int i = 0; i < kN; ++i) {
        g.form.state.tick = 1;
        g.form.Timer1Timer();
    }
    CALLGRIND_DUMP_STATS_AT("tick-nothing-to-do");

    for (int i = 0; i < kN; ++i) g.key_through_loop(i % 2 ? 37 : 39);
    CALLGRIND_DUMP_STATS_AT("key-handled-and-repainted");

    const auto prepared = [&](const char* name, auto prepare, auto operation) {
        CALLGRIND_ZERO_STATS;
        for (int i = 0; i < kN; ++i) {
            CALLGRIND_TOGGLE_COLLECT;
            prepare(i);
            CALLGRIND_TOGGLE_COLLECT;
            operation(i);
        }
        CALLGRIND_DUMP_STATS_AT(name);
    };
    prepared("step-moving-three-foods", [&](int) { g.set_up_step(); }, [&](int) { g.form.Timer1Timer(); });
    prepared("catch-at-a-tick", [&](int) { g.set_up_catch(); }, [&](int) { g.form.Timer1Timer(); });
    g.set_up_idle_tick();
    prepared("key-handler", [&](int) { g.settle(); },
             [&](int i) { g.form.FormKeyDown(static_cast<uint16_t>(i % 2 ? 37 : 39)); });
    std::printf("%d operations each, %zu rectangles in a step\n", kN, marks.size());
    return 0;
}
