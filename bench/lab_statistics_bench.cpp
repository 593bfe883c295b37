// What the lab's two tables cost at the size of a classroom lab (5 conditions x 12 replicates,
// 1201 sampled rows each, as 600,000 ticks sampled every 500 give), against writing the runs'
// own sampled tables (HistoryCsv rows), which the lab writes anyway, measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "observe/csv.h"
#include "observe/lab_statistics.h"

namespace {

using namespace tirhan;

constexpr std::size_t kConditions = 5;
constexpr std::uint64_t kReplicates = 12;
constexpr std::uint64_t kRows = 1201;

// Mean colours drifting by a fixed pseudo-random walk, one run of condition 0 dying out half way.
std::vector<LabRun> Runs() {
    std::vector<LabRun> runs;
    std::uint64_t state = 2024;
    for (std::size_t c = 0; c < kConditions; ++c) {
        for (std::uint64_t r = 0; r < kReplicates; ++r) {
            LabRun run{c, r, 11 + r, {}};
            double colour = 23.5;
            for (std::uint64_t k = 0; k < kRows; ++k) {
                state = state * 6364136223846793005ULL + 1442695040888963407ULL;
                colour += (static_cast<double>(state >> 40) / double(1 << 24) - 0.5) * 0.3 +
                          0.002 * static_cast<double>(c);
                const bool dead = c == 0 && r == 0 && k > kRows / 2;
                run.points.push_back({k * 500, dead ? 0u : 90u,
                                      dead ? std::nullopt : std::optional<double>(colour),
                                      static_cast<double>(k) / 40});
                if (dead) {
                    break;
                }
            }
            runs.push_back(std::move(run));
        }
    }
    return runs;
}

const std::vector<std::string> kNames{"ровная", "слабый", "средний", "сильный", "очень сильный"};

void BM_SummaryCsv(benchmark::State& state) {
    const std::vector<LabRun> runs = Runs();
    for (auto _ : state) {
        benchmark::DoNotOptimize(SummaryCsv(kNames, runs));
    }
}
BENCHMARK(BM_SummaryCsv)->Unit(benchmark::kMillisecond);

void BM_ContrastsCsv(benchmark::State& state) {
    const std::vector<LabRun> runs = Runs();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ContrastsCsv(kNames, runs, {50000, 200000}));
    }
}
BENCHMARK(BM_ContrastsCsv)->Unit(benchmark::kMillisecond);

// The reference: the same number of rows written as the runs' sampled tables.
void BM_RunTablesReference(benchmark::State& state) {
    Sample s;
    s.creatures = 90;
    s.counts[23] = 90;
    s.meanColour = 23.5;
    for (auto _ : state) {
        std::string table;
        for (std::uint64_t k = 0; k < kConditions * kReplicates * kRows; ++k) {
            s.tick = k;
            AppendHistoryCsvRow(table, s);
        }
        benchmark::DoNotOptimize(table);
    }
}
BENCHMARK(BM_RunTablesReference)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
