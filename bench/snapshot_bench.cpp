// What keeping moments to go back to costs the tick: the observed tick of a freshly seeded world
// (food 100, maximum size 15, strict halving, the bottom shown) with the store keeping a moment
// every 256 ticks as the program does, side by side with the same tick without a store, in the
// same run; and what taking one moment and going back to one cost by themselves. The table at the
// end gives the tick with moments as a share of the tick without, in processor time (the medians
// with --benchmark_repetitions; --benchmark_enable_random_interleaving=true spreads the machine's
// other load over both alike).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/figure_reporter.h"
#include "observe/observation.h"
#include "observe/observing_host.h"
#include "observe/snapshot_store.h"
#include "sim/simulation.h"
#include "tests/seeded_world.h"
#include "tools/quiet_host.h"

namespace {

using namespace tirhan;

const std::vector<int> kSizes = {96, 480};
constexpr int kTicksPerBatch = 3000;

World SeededWorld(int total, Word food = 100, Word period = 50, Word growth = 1) {
    return testing::SeededWorld({.total = total,
                                 .food = food,
                                 .foodPeriod = period,
                                 .foodGrowth = growth,
                                 .underwater = true});
}

// Batches of ticks as the program runs them: observed, and with moments kept when asked.
void ObservedTicks(benchmark::State& state, bool moments) {
    const World seeded = SeededWorld(static_cast<int>(state.range(0)));
    QuietHost quiet;
    for (auto _ : state) {
        state.PauseTiming();
        World w = seeded;
        Observation o;
        ObservingHost host(quiet, o);
        o.Reset(w);
        SnapshotStore store;
        store.Reset(w, o);
        state.ResumeTiming();
        for (int t = 0; t < kTicksPerBatch; ++t) {
            if (moments) {
                store.BeforeTick(w, o);
            }
            RunObservedTick(w, host);
            if (moments) {
                store.AfterTick(w);
            }
        }
        benchmark::DoNotOptimize(w.CreatureCount);
        state.counters["moments"] = static_cast<double>(store.Count());
    }
    state.counters["ticks"] = kTicksPerBatch;
}

void BM_ObservedTick(benchmark::State& state) {
    ObservedTicks(state, false);
}
BENCHMARK(BM_ObservedTick)->Arg(96)->Arg(480)->Unit(benchmark::kMillisecond);

void BM_ObservedTickWithMoments(benchmark::State& state) {
    ObservedTicks(state, true);
}
BENCHMARK(BM_ObservedTickWithMoments)->Arg(96)->Arg(480)->Unit(benchmark::kMillisecond);

// A world on a rich food growth run for 20000 ticks, so that its observation carries a long
// history and the ancestry of many generations.
struct Aged {
    World w;
    Observation o;
};
Aged AgedWorld(int total) {
    Aged a{SeededWorld(total, 1000, 0, 4), Observation()};
    QuietHost quiet;
    ObservingHost host(quiet, a.o);
    a.o.Reset(a.w);
    for (int t = 0; t < 20000; ++t) {
        RunObservedTick(a.w, host);
    }
    return a;
}

void BM_KeepOneMoment(benchmark::State& state) {
    Aged a = AgedWorld(static_cast<int>(state.range(0)));
    SnapshotStore store(SnapshotStore::kDefaultBudget, 1);
    store.Reset(a.w, a.o);
    for (auto _ : state) {
        store.Keep(a.w, a.o);  // in place of the one at the same tick
    }
    state.counters["bytes"] = static_cast<double>(store.Bytes());
    // The world's own record, without what its arrays hold: state alone, nothing of a tick.
    state.counters["world"] = static_cast<double>(sizeof(World));
    state.counters["creatures"] = a.w.CreatureCount;
    state.counters["accounts"] = static_cast<double>(a.o.AccountCount());
}
BENCHMARK(BM_KeepOneMoment)->Arg(96)->Arg(480)->Unit(benchmark::kMicrosecond);

void BM_ReturnToAMoment(benchmark::State& state) {
    Aged a = AgedWorld(static_cast<int>(state.range(0)));
    SnapshotStore store;
    store.Reset(a.w, a.o);
    for (auto _ : state) {
        store.ReturnTo(a.o.Tick(), a.w, a.o);
    }
    state.counters["creatures"] = a.w.CreatureCount;
}
BENCHMARK(BM_ReturnToAMoment)->Arg(96)->Arg(480)->Unit(benchmark::kMicrosecond);

// Keeps what the console shows and the time of one tick per benchmark and population.
class ShareReporter : public bench::FigureReporter {
public:
    ShareReporter() : FigureReporter(Clock::kProcessor) {}

    void PrintShares() const {
        std::printf("\n%10s %22s %22s %8s\n", "creatures", "no moments (ticks/s)",
                    "moments (ticks/s)", "share");
        for (const int n : kSizes) {
            const double plain = Seconds("BM_ObservedTick", n);
            const double kept = Seconds("BM_ObservedTickWithMoments", n);
            if (plain <= 0 || kept <= 0) {
                continue;
            }
            std::printf("%10d %22.0f %22.0f %7.1f%%\n", n, 1 / plain, 1 / kept, plain / kept * 100);
        }
        std::printf(
            "(the observed tick; moments: a moment kept every %llu ticks; share: the rate "
            "with moments against the rate without)\n",
            static_cast<unsigned long long>(SnapshotStore::kFirstInterval));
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
