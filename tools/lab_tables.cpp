/*
 * Turns the per-run tables in a lab's folder into its two comparison tables, and supplies the file
 * names and start time a lab uses. WriteLabTables rebuilds each run from the sweep plan and its
 * table on disk, keeps them all in memory, and only then computes and writes the results. The
 * first failure ends it with a message.
 */
#include "tools/lab_tables.h"

#include <ctime>
#include <limits>
#include <map>
#include <utility>

#include "observe/csv.h"
#include "observe/generations.h"
#include "persist/file_system.h"
#include "persist/planet_file.h"

#include "observe/lab_statistics.h"

namespace tirhan {

namespace fs = std::filesystem;

std::optional<std::string> ReadWholeFile(const fs::path& file, std::string& why) {
    std::string bytes;
    // A filled result here is the reason for a failure, not the content. The limit is the largest
    // size_t, so size alone refuses nothing.
    if (auto refusal =
            ReadWholeFile(file.string(), bytes, std::numeric_limits<std::size_t>::max())) {
        why = std::move(*refusal);
        return std::nullopt;
    }
    return bytes;
}

std::string StartedText() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string ColoursName(std::uint64_t index, std::uint64_t total) {
    std::string name = SeriesName(index, total);
    // Drops the four-character extension before adding the new ending, so run-07.csv would give
    // run-07-colours.csv.
    return name.substr(0, name.size() - 4) + "-colours.csv";
}

std::string EndName(std::uint64_t index, std::uint64_t total) {
    std::string name = SeriesName(index, total);
    return name.substr(0, name.size() - 4) + "-end.yelt";
}

std::optional<std::string> WriteLabTables(const SweepPlan& sweep, const fs::path& folder) {
    std::vector<std::string> conditions;
    // Relies on the plan's first `groups` indices covering each condition once, in the order
    // GroupOf numbers them, since a run refers to its condition by position in this list.
    for (std::uint64_t g = 0; g < sweep.groups; ++g) {
        conditions.push_back(MakePoint(sweep, g).group);
    }
    std::vector<LabRun> runs;
    runs.reserve(sweep.total);
    for (std::uint64_t index = 0; index < sweep.total; ++index) {
        const fs::path file = folder / SeriesName(index, sweep.total);
        std::string why;
        const std::optional<std::string> text = ReadWholeFile(file, why);
        if (!text) {
            return FileError{file.string(), 0, why}.Message();
        }
        const CsvRead table = ReadHistoryCsv(*text);
        if (table.fault) {
            return FileError{file.string(), table.fault->line, table.fault->cause}.Message();
        }
        const std::vector<double> generations = EstimatedGenerations(table.samples);
        LabRun run{static_cast<std::size_t>(sweep.GroupOf(index)),
                   sweep.ReplicateOf(index),
                   sweep.SeedOf(index),
                   {}};
        run.points.reserve(table.samples.size());
        for (std::size_t i = 0; i < table.samples.size(); ++i) {
            const Sample& s = table.samples[i];
            // The estimates are matched to samples by position. A sample with no creatures keeps
            // its tick but carries no mean colour, so its number is not taken for a real one.
            run.points.push_back(
                {s.tick, s.creatures,
                 s.creatures == 0 ? std::nullopt : std::optional<double>(s.meanColour),
                 generations[i]});
        }
        runs.push_back(std::move(run));
    }
    // Both texts are complete before either file is replaced; if the second replacement fails, the
    // new summary.csv stays.
    for (const auto& [name, text] :
         {std::pair<const char*, std::string>{"summary.csv", SummaryCsv(conditions, runs)},
          {"contrasts.csv", ContrastsCsv(conditions, runs, sweep.contrastTicks)}}) {
        if (const auto error =
                ReplaceFile((folder / name).string(), InForm(text, sweep.run.csvForm))) {
            return FileError{(folder / name).string(), 0, *error}.Message();
        }
    }
    return std::nullopt;
}

}  // namespace tirhan
