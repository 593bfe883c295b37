// Ticks per second of the headless tick (the three passes, food, day clock and the state-changing
// side of drawing) for seeded worlds of several sizes, side by side with the plain all-pairs
// collision pass (every pair, a byte per pair, a square root each) in the same run; the table at
// the end gives how many times faster the whole tick is than that plain pass alone; a second table
// sets the tick on every core the process may use beside the same tick on one core. With
// --benchmark_repetitions the tables use the medians.
#include <benchmark/benchmark.h>
#include <pthread.h>
#include <sched.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "sim/simulation.h"
#include "sim/walk.h"
#include "tests/seeded_world.h"
#include "tools/quiet_host.h"

namespace {

using namespace tirhan;

const std::vector<int> kSizes = {96, 480, 2000, 10000};
// The row of the crowd of giants in the table.
constexpr int kGiantsRow = -1;

// A default world (food 100, maximum size 15, strict halving) of `total` creatures spread evenly
// over the 48 colours, seeded over the seeding area.
World SeededWorld(int total) {
    return testing::SeededWorld({.total = total});
}

// Each iteration runs a batch of ticks from the freshly seeded world, so the figures describe a
// population of the stated size rather than whatever a long run leaves of it.
constexpr int kTicksPerBatch = 20;

void TickBatches(benchmark::State& state, const World& start) {
    QuietHost host;
    for (auto _ : state) {
        state.PauseTiming();
        World w = start;
        state.ResumeTiming();
        for (int t = 0; t < kTicksPerBatch; ++t) {
            RunTick(w, host);
        }
        benchmark::DoNotOptimize(w.CreatureCount);
    }
    state.SetItemsProcessed(state.iterations() * kTicksPerBatch);
    state.counters["ticks"] = kTicksPerBatch;
}

void BM_Tick(benchmark::State& state) {
    TickBatches(state, SeededWorld(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_Tick)->Arg(96)->Arg(480)->Arg(2000)->Arg(10000)->Arg(65535)->Unit(
    benchmark::kMicrosecond);

// Keeps the calling thread to the first core it may use while it lives, as `taskset -c` with one
// core would: the passes then share no work out (UsableCores is 1).
class OnOneCore {
public:
    OnOneCore() {
        pthread_getaffinity_np(pthread_self(), sizeof saved_, &saved_);
        int first = 0;
        while (first < CPU_SETSIZE && !CPU_ISSET(first, &saved_)) {
            ++first;
        }
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        pthread_setaffinity_np(pthread_self(), sizeof one, &one);
    }
    ~OnOneCore() { pthread_setaffinity_np(pthread_self(), sizeof saved_, &saved_); }
    OnOneCore(const OnOneCore&) = delete;
    OnOneCore& operator=(const OnOneCore&) = delete;

private:
    cpu_set_t saved_;
};

// The same ticks on one core, for the table of what the threads give.
void BM_TickOneCore(benchmark::State& state) {
    const World start = SeededWorld(static_cast<int>(state.range(0)));
    const OnOneCore one;
    TickBatches(state, start);
}
BENCHMARK(BM_TickOneCore)
    ->Arg(96)
    ->Arg(480)
    ->Arg(2000)
    ->Arg(10000)
    ->Arg(65535)
    ->Unit(benchmark::kMicrosecond);

// The collision pass exactly as the rule words it: every pair (i, j) with i < j, i upwards and j
// downwards; the distance of the centres with sqrtl; a byte matrix of marks.
struct PlainWorld {
    std::vector<Creature> creatures;
    std::vector<std::uint8_t> marks;  // n × n
};

void PlainCollide(PlainWorld& p) {
    const int n = static_cast<int>(p.creatures.size());
    for (int i = 0; i <= n - 2; ++i) {
        for (int j = n - 1; j >= i + 1; --j) {
            Creature& a = p.creatures[i];
            Creature& b = p.creatures[j];
            const long double dx = static_cast<long double>(a.X) - static_cast<long double>(b.X);
            const long double dy = static_cast<long double>(a.Y) - static_cast<long double>(b.Y);
            long double d = sqrtl(dx * dx + dy * dy);
            const long double contact = 1.5L * static_cast<long double>(static_cast<int>(a.Size) +
                                                                        static_cast<int>(b.Size));
            std::uint8_t& mark = p.marks[static_cast<std::size_t>(i) * n + j];
            if (d > contact) {
                mark = 0;
                continue;
            }
            if (mark == 1) {
                continue;
            }
            if (d == 0) {
                d = 0.1L;
            }
            const long double nx = dx / d;
            const long double ny = dy / d;
            const long double pi = ny * a.VY + nx * a.VX;
            const long double ti = ny * a.VX - nx * a.VY;
            const long double pj = ny * b.VY + nx * b.VX;
            const long double tj = ny * b.VX - nx * b.VY;
            a.VX = nx * pj + ny * ti;
            a.VY = ny * pj - nx * ti;
            b.VX = nx * pi + ny * tj;
            b.VY = ny * pi - nx * tj;
            mark = 1;
        }
    }
}

// One plain pass per iteration over the seeded positions, every mark first 1 as seeding leaves
// them; positions do not change, so every pass sees the same pairs.
void BM_PlainPass(benchmark::State& state) {
    const World seeded = SeededWorld(static_cast<int>(state.range(0)));
    PlainWorld p;
    p.creatures = seeded.Creatures;
    p.marks.assign(p.creatures.size() * p.creatures.size(), 1);
    for (auto _ : state) {
        PlainCollide(p);
        benchmark::DoNotOptimize(p.creatures.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainPass)->Arg(96)->Arg(480)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A crowd of huge creatures: 480 seeded with maximum size 4, then MaxSize 0 without strict
// halving, so that divisions wrap the radii round to tens of thousands; after 6000 ticks some 720
// creatures are left, every pair of them in contact, and so they stay.
const World& CrowdOfGiants() {
    static const World crowd = [] {
        World w = ProgramStartWorld();
        w.CreaturesFeed = 1;
        ColorCounts counts{};
        for (int i = 0; i < 480; ++i) {
            ++counts[i % kColorCount];
        }
        QuietHost host;
        SeedWorld(w, host, 4, counts, 60000, 50, 1);
        w.MaxSize = 0;
        for (int t = 0; t < 6000; ++t) {
            RunTick(w, host);
        }
        return w;
    }();
    return crowd;
}

void BM_GiantsTick(benchmark::State& state) {
    TickBatches(state, CrowdOfGiants());
    state.counters["creatures"] = static_cast<double>(CrowdOfGiants().CreatureCount);
}
BENCHMARK(BM_GiantsTick)->Unit(benchmark::kMicrosecond);

void BM_GiantsTickOneCore(benchmark::State& state) {
    const World& crowd = CrowdOfGiants();
    const OnOneCore one;
    TickBatches(state, crowd);
}
BENCHMARK(BM_GiantsTickOneCore)->Unit(benchmark::kMicrosecond);

void BM_GiantsPlainPass(benchmark::State& state) {
    PlainWorld p;
    p.creatures = CrowdOfGiants().Creatures;
    p.marks.assign(p.creatures.size() * p.creatures.size(), 1);
    for (auto _ : state) {
        PlainCollide(p);
        benchmark::DoNotOptimize(p.creatures.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GiantsPlainPass)->Unit(benchmark::kMicrosecond);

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

// One tick in which every creature starves: each has radius 1 and an empty hunger clock, so the
// motion pass removes them one after the other, the last death ending the world.
void BM_StarvingTick(benchmark::State& state) {
    World starving = SeededWorld(static_cast<int>(state.range(0)));
    for (Creature& c : starving.Creatures) {
        c.Size = 1;
        c.HungerClock = 0;
    }
    QuietHost host;
    for (auto _ : state) {
        state.PauseTiming();
        World w = starving;
        state.ResumeTiming();
        RunTick(w, host);
        benchmark::DoNotOptimize(w.CreatureCount);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StarvingTick)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same tick with every removal closed up at once, moving everything behind it: the plain
// form, timed in the same run for comparison.
void BM_StarvingTickEachAtOnce(benchmark::State& state) {
    SetRemovalSweep(RemovalSweep::kEachAtOnce);
    BM_StarvingTick(state);
    SetRemovalSweep(RemovalSweep::kAsTheWalkGoes);
}
BENCHMARK(BM_StarvingTickEachAtOnce)->Arg(8000)->Unit(benchmark::kMillisecond)->Iterations(5);

// Keeps what the console shows and remembers the figures the table needs: the time of one tick
// and of one plain pass, by population, the median when there are repetitions.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) {
                continue;
            }
            const std::string name = run.run_name.function_name;
            const std::string arg = run.run_name.args;
            double seconds = run.GetAdjustedRealTime();  // in the run's unit
            seconds /= benchmark::GetTimeUnitMultiplier(run.time_unit);
            // The crowd of giants is the row after the seeded sizes.
            const bool giants = name.rfind("BM_Giants", 0) == 0;
            std::string kind = name;
            if (giants) {
                kind = name == "BM_GiantsTick"          ? "BM_Tick"
                       : name == "BM_GiantsTickOneCore" ? "BM_TickOneCore"
                                                        : "BM_PlainPass";
            }
            if (kind == "BM_Tick" || kind == "BM_TickOneCore") {
                const auto ticks = run.counters.find("ticks");
                seconds /= ticks != run.counters.end() ? ticks->second.value : kTicksPerBatch;
            } else if (kind != "BM_PlainPass") {
                continue;
            }
            // A median replaces the single runs it sums up.
            Figure& f = figures_[kind][giants ? kGiantsRow : std::stoi(arg)];
            if (median || !f.median) {
                f = {seconds, median};
            }
        }
    }

    void PrintRatios() const {
        const auto tick = figures_.find("BM_Tick");
        const auto plain = figures_.find("BM_PlainPass");
        if (tick == figures_.end() || plain == figures_.end()) {
            return;
        }
        std::printf("\n%10s %16s %16s %8s\n", "creatures", "plain pass (us)", "tick (us)", "ratio");
        std::vector<int> rows = kSizes;
        rows.push_back(kGiantsRow);
        for (int n : rows) {
            const auto t = tick->second.find(n);
            const auto p = plain->second.find(n);
            if (t == tick->second.end() || p == plain->second.end()) {
                continue;
            }
            const std::string label = n == kGiantsRow ? "giants" : std::to_string(n);
            std::printf("%10s %16.1f %16.1f %7.1fx\n", label.c_str(), p->second.seconds * 1e6,
                        t->second.seconds * 1e6, p->second.seconds / t->second.seconds);
        }
    }

    // The tick on every core the process may use beside the same tick on one core.
    void PrintThreads() const {
        const auto tick = figures_.find("BM_Tick");
        const auto one = figures_.find("BM_TickOneCore");
        if (tick == figures_.end() || one == figures_.end()) {
            return;
        }
        std::printf("\n%10s %16s %16s %10s %8s\n", "creatures", "one core (us)", "every core (us)",
                    "ticks/s", "speed-up");
        std::vector<int> rows = kSizes;
        rows.push_back(65535);
        rows.push_back(kGiantsRow);
        for (int n : rows) {
            const auto t = tick->second.find(n);
            const auto o = one->second.find(n);
            if (t == tick->second.end() || o == one->second.end()) {
                continue;
            }
            const std::string label = n == kGiantsRow ? "giants" : std::to_string(n);
            std::printf("%10s %16.1f %16.1f %10.1f %7.2fx\n", label.c_str(),
                        o->second.seconds * 1e6, t->second.seconds * 1e6, 1 / t->second.seconds,
                        o->second.seconds / t->second.seconds);
        }
    }

private:
    struct Figure {
        double seconds = 0;
        bool median = false;
    };
    std::map<std::string, std::map<int, Figure>> figures_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    reporter.PrintThreads();
    benchmark::Shutdown();
    return 0;
}
