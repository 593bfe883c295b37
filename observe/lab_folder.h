// What a lab folder holds for its chart, read from the texts of its files: the plan's name, the
// summary and the contrasts (observe/lab_statistics.h), and per run its condition, replicate,
// seed, final mean colour (runs.csv) and sampled rows (its table, observe/csv.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "observe/csv.h"
#include "observe/lab_statistics.h"

namespace tirhan {

struct LabFolderRun {
    std::uint64_t index = 0;
    std::size_t condition = 0;  // into LabFolder::conditions
    std::uint64_t replicate = 0;
    std::uint64_t seed = 0;
    std::optional<double> finalMeanColour;  // none: died out
    std::vector<LabPoint> points;
};

struct LabFolder {
    std::string name;                     // the plan's, empty when it has none
    std::vector<std::string> conditions;  // as the summary has them, the reference first
    std::vector<SummaryRow> summary;
    std::vector<ContrastRow> contrasts;
    std::vector<LabFolderRun> runs;  // as runs.csv has them
};

// The value of the line "name = ..." of a plan (before its first "[section]"), trimmed; empty
// without one.
std::string PlanName(std::string_view plan);

// The conditions of a summary, in the order of their first rows.
std::vector<std::string> ConditionsOf(const std::vector<SummaryRow>& summary);

// The runs of runs.csv, read by the names of its columns "index", "condition", "replicate",
// "seed" and "final_mean_colour" (others are passed over): the index, replicate and seed plain
// numbers, each index once, the condition one of `conditions`, the colour a decimal or empty.
// The points are left empty.
struct LabRunsRead {
    std::vector<LabFolderRun> runs;
    std::optional<CsvFault> fault;
};
LabRunsRead ReadLabRunsCsv(std::string_view text, const std::vector<std::string>& conditions);

// A run's sampled rows as points: no mean colour where nobody lives, the generations estimated
// (observe/generations.h).
std::vector<LabPoint> LabPointsOf(const std::vector<Sample>& samples);

}  // namespace tirhan
