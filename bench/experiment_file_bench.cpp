// What keeping the observation in the experiment file costs after a long run: the file's size
// and the time to write it (the record taken and the text built, and the whole durable save) and
// to read it back (the text loaded and the observation taken up), each beside the same file
// without the observation and the same file with a history thinned evenly (no early ticks kept
// apart, as before they were), measured in the same run. The runs: a seeded world of 96
// creatures observed for 100 000 ticks (26 minutes at 64 ticks a second) and for 4 000 000
// ticks (17 hours; the history has thinned itself to its budget long before).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "observe/observation.h"
#include "observe/observing_host.h"
#include "persist/planet_file.h"
#include "sim/simulation.h"
#include "tests/seeded_world.h"
#include "tools/quiet_host.h"

namespace {

using namespace tirhan;

struct LongRun {
    World world;
    Observation observation{kProgramHistorySamples, kProgramEarlySamples};  // the program's
    Observation even;  // thinned evenly, its budget as large
};

// Which file: the world alone, with the program's history, with one thinned evenly.
enum class Kept { kNone, kProgram, kEven };

const Observation& Of(const LongRun& run, Kept kept) {
    return kept == Kept::kEven ? run.even : run.observation;
}

// The run of `ticks` ticks, made once per length; a creature is kept selected.
const LongRun& Run(std::int64_t ticks) {
    static std::map<std::int64_t, std::unique_ptr<LongRun>> runs;
    std::unique_ptr<LongRun>& run = runs[ticks];
    if (!run) {
        run = std::make_unique<LongRun>();
        run->world = testing::SeededWorld({.total = 96});
        QuietHost quiet;
        ObservingHost evenHost(quiet, run->even);
        ObservingHost host(evenHost, run->observation);
        run->observation.Reset(run->world);
        run->even.Reset(run->world);
        for (std::int64_t t = 0; t < ticks; ++t) {
            if (RunObservedTick(run->world, host)) {
                run->even.OnTickEnd(run->world);
            }
            for (Observation* o : {&run->observation, &run->even}) {
                if (!o->Selected() && run->world.CreatureCount > 0) {
                    o->Select(run->world, 0);
                }
            }
        }
    }
    return *run;
}

void Describe(benchmark::State& state, const LongRun& run, std::size_t bytes, Kept kept) {
    const Observation& o = Of(run, kept);
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.counters["samples"] = static_cast<double>(o.History().size());
    state.counters["first_10000_ticks"] = static_cast<double>(std::count_if(
        o.History().begin(), o.History().end(), [](const Sample& s) { return s.tick <= 10000; }));
    state.counters["accounts"] = static_cast<double>(o.AccountCount());
    state.counters["creatures"] = run.world.CreatureCount;
}

// The text of the experiment file: with the observation (`kept`) or without it.
void BM_ExperimentText(benchmark::State& state, Kept kept) {
    const LongRun& run = Run(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text;
        if (kept != Kept::kNone) {
            const ObservationRecord record = Of(run, kept).Record();
            text = ExperimentFileText(run.world, ContactForm::kChosen, &record);
        } else {
            text = ExperimentFileText(run.world);
        }
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    Describe(state, run, bytes, kept);
}

// The whole save as the window does it: all or nothing and durably, into a temporary folder.
void BM_SaveExperiment(benchmark::State& state, Kept kept) {
    const LongRun& run = Run(state.range(0));
    const std::string path =
        (std::filesystem::temp_directory_path() / "tirhan-experiment-bench.yelt").string();
    for (auto _ : state) {
        const bool with = kept != Kept::kNone;
        const ObservationRecord record = with ? Of(run, kept).Record() : ObservationRecord{};
        if (SaveExperiment(run.world, path, with ? &record : nullptr)) {
            state.SkipWithError("the save failed");
            break;
        }
    }
    Describe(state, run, std::filesystem::file_size(path), kept);
    std::filesystem::remove(path);
}

// The load: the text read into a world and, when it keeps one, the observation taken up.
void BM_LoadExperiment(benchmark::State& state, Kept kept) {
    const LongRun& run = Run(state.range(0));
    const ObservationRecord record = Of(run, kept).Record();
    const std::string text = ExperimentFileText(run.world, ContactForm::kChosen,
                                                kept != Kept::kNone ? &record : nullptr);
    for (auto _ : state) {
        World w = ProgramStartWorld();
        std::optional<ObservationRecord> read;
        Observation o(kProgramHistorySamples, kProgramEarlySamples);
        if (LoadWorldFromText(w, text, "bench", &read)) {
            state.SkipWithError("the load failed");
            break;
        }
        if (!read || !o.Adopt(*read, w)) {
            o.Reset(w);
        }
        benchmark::DoNotOptimize(o.History().data());
    }
    Describe(state, run, text.size(), kept);
}

void Lengths(benchmark::internal::Benchmark* b) {
    b->Arg(100000)->Arg(4000000)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(BM_ExperimentText, with_observation, Kept::kProgram)->Apply(Lengths);
BENCHMARK_CAPTURE(BM_ExperimentText, with_even_history, Kept::kEven)->Apply(Lengths);
BENCHMARK_CAPTURE(BM_ExperimentText, world_only, Kept::kNone)->Apply(Lengths);
BENCHMARK_CAPTURE(BM_SaveExperiment, with_observation, Kept::kProgram)->Apply(Lengths);
BENCHMARK_CAPTURE(BM_SaveExperiment, with_even_history, Kept::kEven)->Apply(Lengths);
BENCHMARK_CAPTURE(BM_SaveExperiment, world_only, Kept::kNone)->Apply(Lengths);
BENCHMARK_CAPTURE(BM_LoadExperiment, with_observation, Kept::kProgram)->Apply(Lengths);
BENCHMARK_CAPTURE(BM_LoadExperiment, with_even_history, Kept::kEven)->Apply(Lengths);
BENCHMARK_CAPTURE(BM_LoadExperiment, world_only, Kept::kNone)->Apply(Lengths);

}  // namespace

BENCHMARK_MAIN();
