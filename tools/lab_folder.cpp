/*
 * Loads a lab folder into one LabFolder, or returns the first error with the file it concerns.
 * ReadLabFolder goes from the summary, which fixes the list of conditions, to the contrasts and
 * the runs, which are both held against that list. It then finds each run's own table by the
 * number in its file name, through the map RunTables builds, and reduces it to points. The plan's
 * name comes last and is optional.
 */
#include "tools/lab_folder.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#include "persist/file_system.h"
#include "sim/words.h"

namespace tirhan {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kLargestTable = std::size_t{1} << 30;

}  // namespace

std::optional<std::string> NotAFolder(const std::string& folder) {
    std::error_code error;
    // With an error_code a failure is reported through the status instead of an exception.
    // Symbolic links are followed, so a link to a folder passes.
    const fs::file_status status = fs::status(folder, error);
    if (!fs::exists(status)) {
        return Words("Runner", "нет такой папки");
    }
    if (!fs::is_directory(status)) {
        return Words("Runner", "это не папка");
    }
    return std::nullopt;
}

namespace {

// The tables "run-" digits ".csv" of the folder by the number they carry (zeros in front or
// not); a number carried twice maps to an empty name.
std::map<std::uint64_t, std::string> RunTables(const std::string& folder) {
    std::map<std::uint64_t, std::string> tables;
    std::error_code error;
    // If the folder cannot be opened the loop has nothing to visit, and the empty map later shows
    // up as a missing run table.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // The prefix and the suffix take four characters each, so more than 8 means something
        // stands between them. "run-007.csv" has 11, which leaves the three characters "007", read
        // as 7.
        if (name.size() <= 8 || !name.starts_with("run-") || !name.ends_with(".csv")) {
            continue;
        }
        const std::string digits = name.substr(4, name.size() - 8);
        // Nineteen digits are at most 9999999999999999999, below 2^64, so std::stoull cannot
        // overflow.
        if (digits.size() > 19 || digits.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const auto [at, added] = tables.try_emplace(std::stoull(digits), entry.path().string());
        // "run-7.csv" and "run-07.csv" both carry 7. Clearing the name keeps the entry, so the
        // caller can tell two tables from none.
        if (!added) {
            at->second.clear();
        }
    }
    return tables;
}

}  // namespace

std::variant<LabFolder, FileError> ReadLabFolder(const std::string& folder) {
    const fs::path dir(folder);
    auto path = [&dir](const char* name) { return (dir / name).string(); };
    auto read = [](const std::string& file, std::string& bytes) -> std::optional<FileError> {
        if (const auto cause = ReadWholeFile(file, bytes, kLargestTable)) {
            return FileError{file, 0, *cause};
        }
        return std::nullopt;
    };
    LabFolder lab;
    std::string bytes;
    const std::string summaryFile = path("summary.csv");
    if (auto error = read(summaryFile, bytes)) {
        return *error;
    }
    SummaryRead summary = ReadSummaryCsv(bytes);
    if (summary.fault) {
        return FileError{summaryFile, summary.fault->line, summary.fault->cause};
    }
    lab.summary = std::move(summary.rows);
    lab.conditions = ConditionsOf(lab.summary);

    const std::string contrastsFile = path("contrasts.csv");
    bytes.clear();
    if (auto error = read(contrastsFile, bytes)) {
        return *error;
    }
    ContrastsRead contrasts = ReadContrastsCsv(bytes);
    if (contrasts.fault) {
        return FileError{contrastsFile, contrasts.fault->line, contrasts.fault->cause};
    }
    lab.contrasts = std::move(contrasts.rows);
    for (const ContrastRow& row : lab.contrasts) {
        // Every contrast must be made against the first condition of the summary and name a
        // condition the summary knows; otherwise the tables do not belong together.
        if (row.reference != lab.conditions.front() ||
            std::find(lab.conditions.begin(), lab.conditions.end(), row.condition) ==
                lab.conditions.end()) {
            return FileError{contrastsFile, 0,
                             Words("Runner", "условия «") + row.condition +
                                 Words("Runner", "» и «") + row.reference +
                                 Words("Runner", "» не те, что в сводке опыта")};
        }
    }

    const std::string runsFile = path("runs.csv");
    bytes.clear();
    if (auto error = read(runsFile, bytes)) {
        return *error;
    }
    LabRunsRead runs = ReadLabRunsCsv(bytes, lab.conditions);
    if (runs.fault) {
        return FileError{runsFile, runs.fault->line, runs.fault->cause};
    }
    lab.runs = std::move(runs.runs);

    const std::map<std::uint64_t, std::string> tables = RunTables(folder);
    for (LabFolderRun& run : lab.runs) {
        const auto at = tables.find(run.index);
        // No entry means no table for this run; an empty name means several. Tables whose number
        // no run has are ignored.
        if (at == tables.end() || at->second.empty()) {
            return FileError{
                folder, 0,
                at == tables.end()
                    ? Words("Runner", "нет таблицы прогона ") + std::to_string(run.index) +
                          " (run-" + std::to_string(run.index) + ".csv)"
                    : Words("Runner", "две таблицы прогона ") + std::to_string(run.index)};
        }
        bytes.clear();
        if (auto error = read(at->second, bytes)) {
            return *error;
        }
        const CsvRead table = ReadHistoryCsv(bytes);
        if (table.fault) {
            return FileError{at->second, table.fault->line, table.fault->cause};
        }
        // Only the points are kept. The samples go at the end of each pass, so the full tables do
        // not pile up in memory.
        run.points = LabPointsOf(table.samples);
    }

    bytes.clear();
    // ReadWholeFile returns a cause on failure, so the negation means success. A plan that is
    // absent, unreadable or over the limit of one mebibyte is no error: the name is just left
    // unset.
    if (!ReadWholeFile(path("plan.ini"), bytes, std::size_t{1} << 20)) {
        lab.name = PlanName(bytes);
    }
    return lab;
}

}  // namespace tirhan
