// Micro-benchmarks of what a tick and a key press cost: time per operation
// and heap allocations per operation (counted by the replaced operator new).
// An operation that needs a preparation each time (a step, a catch, a key
// press) is timed by itself, by the steady clock read just before and just
// after it: its figure is that time alone, the two clock reads in it (the
// `ClockReadAlone` row), with nothing taken off.
#include "alloc_counter.h"
#include "game_fixture.h"
#include "toolkit/virtual_keys.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using kelda::bench::GameFixture;

GameFixture& game() {
    static GameFixture* g = new GameFixture;
    return *g;
}

// Reports allocations per iteration from the counts before and after.
struct AllocsPerOp {
    benchmark::State& state;
    uint64_t before = kelda::alloc::now().made;
    ~AllocsPerOp() {
        state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(kelda::alloc::now().made - before),
                                                         benchmark::Counter::kAvgIterations);
    }
};

void TickWithNothingToDo(benchmark::State& state) {
    GameFixture& g = game();
    AllocsPerOp allocs{state};
    for (auto _ : state) {
        g.form.state.tick = 1;  // never reaches speed: not a step
        g.form.Timer1Timer();
    }
    g.settle();
}
BENCHMARK(TickWithNothingToDo);

using Clock = std::chrono::steady_clock;

// Times `operation` alone, after `prepare`, as the iteration's time.
template <typename Prepare, typename Operation>
void timed_alone(benchmark::State& state, Prepare prepare, Operation operation) {
    for (auto _ : state) {
        prepare();
        const Clock::time_point t0 = Clock::now();
        operation();
        const Clock::time_point t1 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
}

// What the two clock reads cost, timed as the rows below are: their floor.
void ClockReadAlone(benchmark::State& state) {
    timed_alone(state, [] {}, [] {});
}
BENCHMARK(ClockReadAlone)->UseManualTime();

void StepMovingThreeFoods(benchmark::State& state) {
    GameFixture& g = game();
    AllocsPerOp allocs{state};
    timed_alone(state, [&] { g.set_up_step(); }, [&] { g.form.Timer1Timer(); });
    g.settle();
}
BENCHMARK(StepMovingThreeFoods)->UseManualTime();

void CatchAtATick(benchmark::State& state) {
    GameFixture& g = game();
    AllocsPerOp allocs{state};
    timed_alone(state, [&] { g.set_up_catch(); }, [&] { g.form.Timer1Timer(); });
    g.settle();
}
BENCHMARK(CatchAtATick)->UseManualTime();

void ComposeAStepsDirtyRectangles(benchmark::State& state) {
    GameFixture& g = game();
    const std::vector<kelda::Area> marks = g.step_marks();
    AllocsPerOp allocs{state};
    for (auto _ : state) {
        for (const kelda::Area& a : marks) g.screen().mark(a);
        benchmark::DoNotOptimize(g.screen().paint_marks(g.app.frame()));
    }
    state.counters["rects"] = static_cast<double>(marks.size());
}
BENCHMARK(ComposeAStepsDirtyRectangles);

void ComposeTheFullWindow(benchmark::State& state) {
    GameFixture& g = game();
    g.settle();
    AllocsPerOp allocs{state};
    for (auto _ : state) {
        g.screen().mark_all();
        benchmark::DoNotOptimize(g.screen().paint_marks(g.app.frame()));
    }
}
BENCHMARK(ComposeTheFullWindow);

void KeyPressDuringPlay(benchmark::State& state) {
    GameFixture& g = game();
    g.set_up_idle_tick();
    AllocsPerOp allocs{state};
    int key = kelda::vk::kRight;
    timed_alone(state, [&] { g.settle(); }, [&] {
        g.form.FormKeyDown(static_cast<uint16_t>(key));
        key = key == kelda::vk::kRight ? kelda::vk::kLeft : kelda::vk::kRight;  // the cook goes right, then back
    });
    g.settle();
}
BENCHMARK(KeyPressDuringPlay)->UseManualTime();

void KeyPressHandledAndRepainted(benchmark::State& state) {
    GameFixture& g = game();
    g.set_up_idle_tick();
    const long pushes = g.backend.pushes;
    AllocsPerOp allocs{state};
    int key = kelda::vk::kRight;
    for (auto _ : state) {
        g.key_through_loop(key);
        key = key == kelda::vk::kRight ? kelda::vk::kLeft : kelda::vk::kRight;
    }
    state.counters["pushes/op"] = benchmark::Counter(static_cast<double>(g.backend.pushes - pushes),
                                                     benchmark::Counter::kAvgIterations);
}
BENCHMARK(KeyPressHandledAndRepainted);

}  // namespace

BENCHMARK_MAIN();
