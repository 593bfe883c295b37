// Ticks per second of the headless tick (the three passes, food, day clock and the state-changing
// side of drawing) for seeded worlds of several sizes.
#include <benchmark/benchmark.h>

#include "bench/quiet_host.h"
#include "sim/simulation.h"

namespace {

using namespace tirhan;

// A default world (food 100, maximum size 15, strict halving) of `total` creatures spread evenly
// over the 48 colours.
World SeededWorld(int total) {
    World w = ProgramStartWorld();
    w.CreaturesFeed = 1;
    w.StrictHalving = 1;
    ColorCounts counts{};
    for (int i = 0; i < total; ++i) {
        ++counts[i % kColorCount];
    }
    QuietHost host;
    SeedWorld(w, host, 15, counts, 100, 50, 1);
    return w;
}

// Each iteration runs a batch of ticks from the freshly seeded world, so the figures describe a
// population of the stated size rather than whatever a long run leaves of it.
constexpr int kTicksPerBatch = 20;

void BM_Tick(benchmark::State& state) {
    const World seeded = SeededWorld(static_cast<int>(state.range(0)));
    QuietHost host;
    for (auto _ : state) {
        state.PauseTiming();
        World w = seeded;
        state.ResumeTiming();
        for (int t = 0; t < kTicksPerBatch; ++t) {
            RunTick(w, host);
        }
        benchmark::DoNotOptimize(w.CreatureCount);
    }
    state.SetItemsProcessed(state.iterations() * kTicksPerBatch);
}
BENCHMARK(BM_Tick)->Arg(96)->Arg(480)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The collision pass alone on a seeded world; positions do not change, so every pass after the
// first sees the same pairs.
void BM_CollideCreatures(benchmark::State& state) {
    World w = SeededWorld(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CollideCreatures(w);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CollideCreatures)
    ->Arg(96)
    ->Arg(480)
    ->Arg(2000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
