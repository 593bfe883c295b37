// What keeping the observation in the experiment file costs after a long run: the file's size
// and the time to write it (the record taken and the text built, and the whole durable save) and
// to read it back (the text loaded and the observation taken up), each beside the same file
// without the observation, measured in the same run. The runs: a seeded world of 96 creatures
// observed for 100 000 ticks (26 minutes at 64 ticks a second) and for 4 000 000 ticks (17 hours;
// the history has thinned itself to its budget long before).
#include <benchmark/benchmark.h>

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
    Observation observation;
};

// The run of `ticks` ticks, made once per length; a creature is kept selected.
const LongRun& Run(std::int64_t ticks) {
    static std::map<std::int64_t, std::unique_ptr<LongRun>> runs;
    std::unique_ptr<LongRun>& run = runs[ticks];
    if (!run) {
        run = std::make_unique<LongRun>();
        run->world = testing::SeededWorld({.total = 96});
        QuietHost quiet;
        ObservingHost host(quiet, run->observation);
        run->observation.Reset(run->world);
        for (std::int64_t t = 0; t < ticks; ++t) {
            RunObservedTick(run->world, host);
            if (!run->observation.Selected() && run->world.CreatureCount > 0) {
                run->observation.Select(run->world, 0);
            }
        }
    }
    return *run;
}

void Describe(benchmark::State& state, const LongRun& run, std::size_t bytes) {
    state.counters["file_bytes"] = static_cast<double>(bytes);
    state.counters["samples"] = static_cast<double>(run.observation.History().size());
    state.counters["accounts"] = static_cast<double>(run.observation.AccountCount());
    state.counters["creatures"] = run.world.CreatureCount;
}

// The text of the experiment file: with the observation (`kept`) or without it.
void BM_ExperimentText(benchmark::State& state, bool kept) {
    const LongRun& run = Run(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text;
        if (kept) {
            const ObservationRecord record = run.observation.Record();
            text = ExperimentFileText(run.world, ContactForm::kChosen, &record);
        } else {
            text = ExperimentFileText(run.world);
        }
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    Describe(state, run, bytes);
}

// The whole save as the window does it: all or nothing and durably, into a temporary folder.
void BM_SaveExperiment(benchmark::State& state, bool kept) {
    const LongRun& run = Run(state.range(0));
    const std::string path =
        (std::filesystem::temp_directory_path() / "tirhan-experiment-bench.yelt").string();
    for (auto _ : state) {
        const ObservationRecord record = kept ? run.observation.Record() : ObservationRecord{};
        if (SaveExperiment(run.world, path, kept ? &record : nullptr)) {
            state.SkipWithError("the save failed");
            break;
        }
    }
    Describe(state, run, std::filesystem::file_size(path));
    std::filesystem::remove(path);
}

// The load: the text read into a world and, when it keeps one, the observation taken up.
void BM_LoadExperiment(benchmark::State& state, bool kept) {
    const LongRun& run = Run(state.range(0));
    const ObservationRecord record = run.observation.Record();
    const std::string text =
        ExperimentFileText(run.world, ContactForm::kChosen, kept ? &record : nullptr);
    for (auto _ : state) {
        World w = ProgramStartWorld();
        std::optional<ObservationRecord> read;
        Observation o;
        if (LoadWorldFromText(w, text, "bench", &read)) {
            state.SkipWithError("the load failed");
            break;
        }
        if (!read || !o.Adopt(*read, w)) {
            o.Reset(w);
        }
        benchmark::DoNotOptimize(o.History().data());
    }
    Describe(state, run, text.size());
}

void Lengths(benchmark::internal::Benchmark* b) {
    b->Arg(100000)->Arg(4000000)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(BM_ExperimentText, with_observation, true)->Apply(Lengths);
BENCHMARK_CAPTURE(BM_ExperimentText, world_only, false)->Apply(Lengths);
BENCHMARK_CAPTURE(BM_SaveExperiment, with_observation, true)->Apply(Lengths);
BENCHMARK_CAPTURE(BM_SaveExperiment, world_only, false)->Apply(Lengths);
BENCHMARK_CAPTURE(BM_LoadExperiment, with_observation, true)->Apply(Lengths);
BENCHMARK_CAPTURE(BM_LoadExperiment, world_only, false)->Apply(Lengths);

}  // namespace

BENCHMARK_MAIN();
