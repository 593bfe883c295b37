// What observing a world costs: the headless tick, the same tick with the observation told of
// every birth, death and meal and taking its sample at the tick's end, and the end-of-tick sample
// alone, for seeded worlds of 96 and 480 creatures, all in one run. The table at the end sets the
// observation's share against the headless tick measured here. With --benchmark_repetitions the
// table uses the medians.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/figure_reporter.h"
#include "observe/observation.h"
#include "observe/observing_host.h"
#include "sim/simulation.h"
#include "tests/seeded_world.h"
#include "tools/quiet_host.h"

namespace {

using namespace tirhan;

const std::vector<int> kSizes = {96, 480};

// A default world (food 100, maximum size 15, strict halving) of `total` creatures spread evenly
// over the 48 colours, as the tick benchmark seeds it.
World SeededWorld(int total) {
    return testing::SeededWorld({.total = total});
}

// Each iteration runs a batch of ticks from the freshly seeded world, so the figures describe a
// population of the stated size.
constexpr int kTicksPerBatch = 20;

void BM_HeadlessTick(benchmark::State& state) {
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
    state.counters["ticks"] = kTicksPerBatch;
}
BENCHMARK(BM_HeadlessTick)->Arg(96)->Arg(480)->Unit(benchmark::kMicrosecond);

// The same ticks with an observation that has seen the world from its start and follows a
// selected creature.
void BM_ObservedTick(benchmark::State& state) {
    const World seeded = SeededWorld(static_cast<int>(state.range(0)));
    QuietHost quiet;
    Observation observation;
    ObservingHost host(quiet, observation);
    for (auto _ : state) {
        state.PauseTiming();
        World w = seeded;
        observation.Reset(w);
        observation.Select(w, 5);
        state.ResumeTiming();
        for (int t = 0; t < kTicksPerBatch; ++t) {
            RunObservedTick(w, host);
        }
        benchmark::DoNotOptimize(observation.History().data());
    }
    state.counters["ticks"] = kTicksPerBatch;
}
BENCHMARK(BM_ObservedTick)->Arg(96)->Arg(480)->Unit(benchmark::kMicrosecond);

// The end-of-tick sample alone (the colour count over the population and the history's upkeep),
// over a long run so that the history thins as it does in use.
void BM_TickEndSample(benchmark::State& state) {
    const World w = SeededWorld(static_cast<int>(state.range(0)));
    Observation observation;
    observation.Reset(w);
    for (auto _ : state) {
        observation.OnTickEnd(w);
    }
    benchmark::DoNotOptimize(observation.History().data());
    state.counters["ticks"] = 1;
}
BENCHMARK(BM_TickEndSample)->Arg(96)->Arg(480)->Unit(benchmark::kMicrosecond);

// The same with the program's history, its start kept apart at its own resolution: beside the
// one above, what keeping the early ticks costs a tick.
void BM_TickEndSampleEarlyTicks(benchmark::State& state) {
    const World w = SeededWorld(static_cast<int>(state.range(0)));
    Observation observation(kProgramHistorySamples, kProgramEarlySamples);
    observation.Reset(w);
    for (auto _ : state) {
        observation.OnTickEnd(w);
    }
    benchmark::DoNotOptimize(observation.History().data());
    state.counters["ticks"] = 1;
}
BENCHMARK(BM_TickEndSampleEarlyTicks)->Arg(96)->Arg(480)->Unit(benchmark::kMicrosecond);

// Keeps what the console shows and remembers the time of one tick per benchmark and population,
// the median when there are repetitions.
class ShareReporter : public bench::FigureReporter {
public:
    void PrintShares() const {
        std::printf("\n%10s %14s %14s %10s %16s %10s\n", "creatures", "headless (us)",
                    "observed (us)", "overhead", "sample (us)", "share");
        for (int n : kSizes) {
            const double headless = Seconds("BM_HeadlessTick", n);
            const double observed = Seconds("BM_ObservedTick", n);
            const double sample = Seconds("BM_TickEndSample", n);
            if (headless <= 0 || observed <= 0 || sample <= 0) {
                continue;
            }
            std::printf("%10d %14.2f %14.2f %9.1f%% %16.3f %9.1f%%\n", n, headless * 1e6,
                        observed * 1e6, (observed / headless - 1) * 100, sample * 1e6,
                        sample / headless * 100);
        }
        std::printf(
            "(overhead: the observed tick against the headless one; share: the sample "
            "alone against the headless tick)\n");
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    ShareReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintShares();
    benchmark::Shutdown();
    return 0;
}
