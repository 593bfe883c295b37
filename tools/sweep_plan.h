// What a sweep is: its command line read into a grid of settings and start values times
// replicates, each run's point and seed, the rows of DIR/runs.csv and the manifest that tells a
// resumed sweep's folder from another's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/start_input.h"
#include "tools/experiment.h"
#include "tools/options.h"

namespace tirhan {

struct SweepAxis {
    std::string name;
    std::vector<std::string> values;  // as written
};

struct SweepPlan {
    std::vector<std::string> args;  // the command line, from "sweep" on
    std::vector<SweepAxis> axes;
    std::vector<SettingValue> fixed;  // --set, for every run
    StartFields start = DefaultStartFields();
    bool strict = true;
    std::uint64_t replicates = 1;
    std::uint64_t seed = 1;
    unsigned jobs = 0;
    RunPlan run;
    std::uint64_t shard = 0;
    std::uint64_t shards = 1;
    std::string outDir;
    bool resume = false;
    bool replace = false;

    std::uint64_t combinations = 1;  // grid points
    std::uint64_t total = 1;         // runs of the whole sweep, every shard's

    // The runs of this shard, and the index of the k-th of them.
    std::uint64_t Mine() const { return total > shard ? (total - shard + shards - 1) / shards : 0; }
    std::uint64_t IndexOf(std::uint64_t k) const { return shard + k * shards; }
};

// One point of the grid, ready to run.
struct SweepPoint {
    StartValues start;
    std::vector<SettingValue> settings;  // the fixed ones, then the varied ones
    std::vector<std::string> columns;    // the varied values, as stored
};

// Reads the command line and checks the whole grid (every point's values as their controls and
// the start dialog check them). Throws UsageError. `help` is set for --help, and nothing else is
// read then.
SweepPlan ParseSweep(const std::vector<std::string>& args, bool& help);

// The grid point `combination` (the last --vary varies fastest), checked.
SweepPoint MakePoint(const SweepPlan& sweep, std::uint64_t combination);

std::string RunsHeader(const SweepPlan& sweep);
std::string RunsRow(std::uint64_t index, std::uint64_t replicate, std::uint64_t seed,
                    const SweepPoint& p, const RunOutcome& o);
// The fewest bytes a row of runs.csv and a run's table can take, for the disk's check.
inline constexpr std::uint64_t kLeastRowBytes = 350;
inline constexpr std::uint64_t kLeastTableBytes = 350;

// The name of run `index`'s table: "run-" and the index, padded to the width of the last index.
std::string SeriesName(std::uint64_t index, std::uint64_t total);

// The manifest: the program's version and everything that decides the folder's bytes, and
// nothing that does not (the folder, the jobs, --resume, --replace).
std::string ManifestText(const SweepPlan& sweep);

// The command line that resumes this sweep, quoted for a POSIX shell.
std::string ResumeCommand(const SweepPlan& sweep);

}  // namespace tirhan
