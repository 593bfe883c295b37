#include "tools/lab_tables.h"

#include <ctime>
#include <map>

#include "observe/csv.h"
#include "observe/generations.h"
#include "persist/file_system.h"
#include "persist/planet_file.h"

#if __has_include("observe/lab_statistics.h")
#include "observe/lab_statistics.h"
#else
#include "tools/lab_statistics_stub.h"
#endif

namespace tirhan {

namespace fs = std::filesystem;

#if !__has_include("observe/lab_statistics.h")
namespace {

// Per condition and tick: the runs with a row there, those alive, the mean of their means.
std::map<std::pair<std::size_t, std::uint64_t>, std::vector<const LabPoint*>> ByTick(
    const std::vector<LabRun>& runs) {
    std::map<std::pair<std::size_t, std::uint64_t>, std::vector<const LabPoint*>> by;
    for (const LabRun& r : runs) {
        for (const LabPoint& p : r.points) {
            by[{r.condition, p.tick}].push_back(&p);
        }
    }
    return by;
}

std::string MeanText(const std::vector<const LabPoint*>& points, std::size_t& alive) {
    double sum = 0;
    alive = 0;
    for (const LabPoint* p : points) {
        if (p->meanColour) {
            sum += *p->meanColour;
            ++alive;
        }
    }
    return alive == 0 ? std::string() : FixedText(sum / static_cast<double>(alive));
}

}  // namespace

std::string SummaryCsv(const std::vector<std::string>& conditions,
                       const std::vector<LabRun>& runs) {
    std::string text = "condition,tick,runs,alive,mean_colour\r\n";
    for (const auto& [key, points] : ByTick(runs)) {
        std::size_t alive = 0;
        const std::string mean = MeanText(points, alive);
        text += conditions[key.first] + "," + std::to_string(key.second) + "," +
                std::to_string(points.size()) + "," + std::to_string(alive) + "," + mean + "\r\n";
    }
    return text;
}

std::string ContrastsCsv(const std::vector<std::string>& conditions,
                         const std::vector<LabRun>& runs, const std::vector<std::uint64_t>&) {
    std::string text = "condition,reference,runs\r\n";
    std::vector<std::size_t> counts(conditions.size());
    for (const LabRun& r : runs) {
        ++counts[r.condition];
    }
    for (std::size_t c = 1; c < conditions.size(); ++c) {
        text += conditions[c] + "," + conditions[0] + "," + std::to_string(counts[c]) + "\r\n";
    }
    return text;
}
#endif

std::optional<std::string> ReadWholeFile(const fs::path& file, std::string& why) {
    InputFile in(file.string());
    if (!in.Refusal().empty()) {
        why = in.Refusal();
        return std::nullopt;
    }
    std::string bytes;
    char buffer[1 << 16];
    std::ptrdiff_t n = 0;
    while ((n = in.Read(buffer, sizeof buffer)) > 0) {
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    if (n < 0) {
        why = "ошибка чтения файла";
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
    return name.substr(0, name.size() - 4) + "-colours.csv";
}

std::optional<std::string> WriteLabTables(const SweepPlan& sweep, const fs::path& folder) {
    std::vector<std::string> conditions;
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
            run.points.push_back(
                {s.tick, s.creatures,
                 s.creatures == 0 ? std::nullopt : std::optional<double>(s.meanColour),
                 generations[i]});
        }
        runs.push_back(std::move(run));
    }
    for (const auto& [name, text] :
         {std::pair<const char*, std::string>{"summary.csv", SummaryCsv(conditions, runs)},
          {"contrasts.csv", ContrastsCsv(conditions, runs, sweep.contrastTicks)}}) {
        if (const auto error = ReplaceFile((folder / name).string(), text)) {
            return FileError{(folder / name).string(), 0, *error}.Message();
        }
    }
    return std::nullopt;
}

}  // namespace tirhan
