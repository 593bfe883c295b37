// What a sweep is: its command line (or a plan file, tools/lab_plan.h) read into a grid of
// settings and start values times replicates, for each of its conditions; each run's point and
// seed, the rows of DIR/runs.csv and the manifest that tells a resumed sweep's folder from
// another's.
//
// A sweep without conditions is the plain sweep: run I is grid point I / R, replicate I % R,
// seeded with S + I. A lab has conditions (the first is the reference): run I is condition
// I / (points * R), grid point I / R % points, replicate I % R, and replicate r of every
// condition and point is seeded alike, with S + r or the r-th of the seed list, so that the
// conditions are compared on the same random starts.
//
// Defined in sweep_plan.cpp (the grid, the command line, the checks), sweep_conditions.cpp (the
// conditions and the seed list) and sweep_manifest.cpp (the manifest, the resuming command).
#pragma once

#include <cstdint>
#include <optional>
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

// A named set of values for settings and start values (food, max-size, counts), on top of
// the sweep's own.
struct SweepCondition {
    std::string name;
    std::vector<SettingValue> values;  // in the order given; "counts" holds 48 comma-separated
};

struct SweepPlan {
    std::vector<std::string> args;  // the command line, from "sweep" (or "lab") on
    std::string name = "sweep";     // the plan's name, for its file and its charts
    std::vector<SweepAxis> axes;
    std::vector<SweepCondition> conditions;    // none: a plain sweep
    std::vector<std::uint64_t> seeds;          // replicate r's seed in place of S + r
    std::vector<std::uint64_t> contrastTicks;  // where a lab's conditions are also compared
    std::vector<SettingValue> fixed;           // --set, for every run
    StartFields start = DefaultStartFields();
    bool strict = true;
    std::uint64_t replicates = 1;
    bool replicatesGiven = false;  // without it a seed list sets the replicates
    std::uint64_t seed = 1;
    unsigned jobs = 0;
    RunPlan run;
    std::uint64_t shard = 0;
    std::uint64_t shards = 1;
    std::string outDir;
    bool resume = false;
    bool replace = false;

    std::uint64_t combinations = 1;  // grid points
    std::uint64_t groups = 1;        // conditions times grid points (the plain sweep: points)
    std::uint64_t total = 1;         // runs of the whole sweep, every shard's

    bool Lab() const { return !conditions.empty(); }
    // Run `index`'s condition and grid point (one number: condition * points + point), its
    // replicate and its seed.
    std::uint64_t GroupOf(std::uint64_t index) const { return index / replicates; }
    std::uint64_t ReplicateOf(std::uint64_t index) const { return index % replicates; }
    std::uint64_t SeedOf(std::uint64_t index) const;  // modulo 2^64

    // The runs of this shard, and the index of the k-th of them.
    std::uint64_t Mine() const { return total > shard ? (total - shard + shards - 1) / shards : 0; }
    std::uint64_t IndexOf(std::uint64_t k) const { return shard + k * shards; }
};

// One point of the grid under one condition, ready to run.
struct SweepPoint {
    StartValues start;
    std::vector<SettingValue> settings;  // the fixed ones, the condition's, the varied ones
    std::vector<std::string> columns;    // the varied values, as stored
    std::string group;                   // a lab's condition, and the varied values if any
};

// Reads the command line and checks the whole grid (every point's values as their controls and
// the start dialog check them). Throws UsageError. `help` is set for --help, and nothing else is
// read then.
SweepPlan ParseSweep(const std::vector<std::string>& args, bool& help);

// "NAME:SETTING=VALUE[,SETTING=VALUE...]" of --condition ("NAME" alone: no changes). Throws
// UsageError.
SweepCondition ParseCondition(const std::string& text);
// A condition's curve=PLANET: the survival curve of a planet or experiment file (the four
// curve settings it holds) added to its values. A file that cannot be loaded throws
// InputRefused (exit 1).
void TakeCurve(SweepCondition& condition, const std::string& planet);

// "S1,S2,..." of --seeds. Throws UsageError.
std::vector<std::uint64_t> ParseSeedList(const std::string& text, std::string_view option);
// Whether a condition's name may stand in a table's cell and a plan file's section.
std::optional<std::string> NameRefusal(const std::string& name);

// The options `lab` shares with `sweep`: --jobs, --out, --shard, --resume, --replace.
void ReadRunOption(SweepPlan& sweep, const std::string& name, const std::string& value);

// A lab's sampling interval when none is given.
inline constexpr std::uint64_t kLabEvery = 1000;

// Checks a plan filled in by the command line or a plan file and counts its runs: the names,
// the seeds, every condition and grid point. Throws UsageError.
void CheckPlan(SweepPlan& sweep);

// The group `group` (condition * points + grid point; the last --vary varies fastest),
// checked.
SweepPoint MakePoint(const SweepPlan& sweep, std::uint64_t group);

// The plain sweep's runs.csv (a lab's: tools/lab_rows.h, which RunsHeader hands a lab to).
std::string RunsHeader(const SweepPlan& sweep);
std::string RunsRow(std::uint64_t index, std::uint64_t replicate, std::uint64_t seed,
                    const SweepPoint& p, const RunOutcome& o);
// "a,b,c".
std::string CommaList(const std::vector<std::string>& values);
std::string CommaList(const std::vector<std::uint64_t>& numbers);

// A number as the tables write it: four decimals, a point.
std::string FixedText(double v);
// The fewest bytes a row of runs.csv and a run's table can take, for the disk's check.
inline constexpr std::uint64_t kLeastRowBytes = 350;
inline constexpr std::uint64_t kLeastTableBytes = 350;

// The name of run `index`'s table: "run-" and the index, padded to the width of the last index.
std::string SeriesName(std::uint64_t index, std::uint64_t total);

// The manifest: the program's version and everything that decides the folder's bytes, and
// nothing that does not (the folder, the jobs, --resume, --replace). A lab's also tells when it
// started and on how many cores (`started`, `cores`): those lines and the command are the ones
// a resumed sweep need not agree with (ManifestKept).
std::string ManifestText(const SweepPlan& sweep, const std::string& started = {},
                         unsigned cores = 0);
std::string ManifestKept(const std::string& manifest);

// The command line that resumes this sweep, quoted for a POSIX shell.
std::string ResumeCommand(const SweepPlan& sweep);

}  // namespace tirhan
