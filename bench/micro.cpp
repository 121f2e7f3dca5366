// Micro-benchmarks of what a tick and a key press cost: time per operation
// and heap allocations per operation (counted by the replaced operator new).
// The preparation of each operation runs with the timer paused.
#include "alloc_counter.h"
#include "game_fixture.h"
#include "toolkit/virtual_keys.h"

#include <benchmark/benchmark.h>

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

// What pausing the timer around a preparation still leaves in the figures:
// the table takes it off the benchmarks that prepare with the timer paused.
void PausedPreparationAlone(benchmark::State& state) {
    GameFixture& g = game();
    for (auto _ : state) {
        state.PauseTiming();
        g.set_up_step();
        state.ResumeTiming();
    }
}
BENCHMARK(PausedPreparationAlone);

void StepMovingThreeFoods(benchmark::State& state) {
    GameFixture& g = game();
    AllocsPerOp allocs{state};
    for (auto _ : state) {
        state.PauseTiming();
        g.set_up_step();
        state.ResumeTiming();
        g.form.Timer1Timer();
    }
    g.settle();
}
BENCHMARK(StepMovingThreeFoods);

void CatchAtATick(benchmark::State& state) {
    GameFixture& g = game();
    AllocsPerOp allocs{state};
    for (auto _ : state) {
        state.PauseTiming();
        g.set_up_catch();
        state.ResumeTiming();
        g.form.Timer1Timer();
    }
    g.settle();
}
BENCHMARK(CatchAtATick);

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
    for (auto _ : state) {
        state.PauseTiming();
        g.settle();
        state.ResumeTiming();
        g.form.FormKeyDown(static_cast<uint16_t>(key));
        key = key == kelda::vk::kRight ? kelda::vk::kLeft : kelda::vk::kRight;  // the cook goes right, then back
    }
    g.settle();
}
BENCHMARK(KeyPressDuringPlay);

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
