// Ticks per second of the headless tick (the three passes, food, day clock and the state-changing
// side of drawing) for seeded worlds of several sizes.
#include <benchmark/benchmark.h>

#include "sim/simulation.h"

namespace {

using namespace tirhan;

class QuietHost : public WorldHost {
public:
    void PlayCue(const std::string&) override {}
    void ShowExtinctionNotice() override {}
    void LoadDaytimePictures(bool) override {}
    void DrawScene(World& w) override { AdvanceDrawnState(w, *this); }
    std::uint64_t ClockSeed() override { return 7; }
};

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

void BM_Tick(benchmark::State& state) {
    World w = SeededWorld(static_cast<int>(state.range(0)));
    QuietHost host;
    for (auto _ : state) {
        RunTick(w, host);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["creatures_at_end"] = w.CreatureCount;
}
BENCHMARK(BM_Tick)->Arg(96)->Arg(480)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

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
