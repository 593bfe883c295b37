/*
 * Turns the texts of a lab folder into values the lab statistics can work on, reporting a bad
 * table as a line and a cause. ConditionsOf has to run before ReadLabRunsCsv, which looks
 * condition names up in a given list and stores their positions in it. The runs come back without
 * points, which LabPointsOf makes separately from a run's samples. PlanName stands apart and reads
 * only the plan's text.
 */
#include "observe/lab_folder.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "observe/generations.h"
#include "sim/words.h"

namespace tirhan {

namespace {

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    // Blank text has to leave here, because substr throws when it is given npos as its start.
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The whole cell must be digits: "12a" stops before the end and a number past 64 bits reports an
// error, so both fail. Leading zeros pass, "007" reading as 7.
bool ReadWhole(const std::string& cell, std::uint64_t& value) {
    const char* end = cell.data() + cell.size();
    const auto [ptr, error] = std::from_chars(cell.data(), end, value);
    return !cell.empty() && cell[0] >= '0' && cell[0] <= '9' && error == std::errc() && ptr == end;
}

bool ReadColour(const std::string& cell, std::optional<double>& value) {
    if (cell.empty()) {
        value.reset();
        return true;
    }
    // The character set keeps out signs, exponents, "inf" and "nan", and the end checks refuse
    // ".5" and "5.". A cell such as "1.2.3" gets past this test but fails below, where parsing
    // stops at the second point.
    if (cell.find_first_not_of("0123456789.") != std::string::npos || cell.front() == '.' ||
        cell.back() == '.') {
        return false;
    }
    double v = 0;
    const char* end = cell.data() + cell.size();
    const auto [ptr, error] = std::from_chars(cell.data(), end, v, std::chars_format::fixed);
    value = v;
    return error == std::errc() && ptr == end;
}

}  // namespace

std::string PlanName(std::string_view plan) {
    std::size_t pos = 0;
    while (pos < plan.size()) {
        // Without a further line break find gives npos, which min turns into the end of the text,
        // so a last line lacking its end is still read.
        const std::size_t end = std::min(plan.find('\n', pos), plan.size());
        const std::string_view line = Trimmed(plan.substr(pos, end - pos));
        pos = end + 1;
        if (line.starts_with('[')) {
            break;
        }
        const std::size_t equals = line.find('=');
        // The line is split at its first equals sign, so "name = a = b" gives "a = b". The first
        // such line wins, even with an empty value.
        if (equals != std::string_view::npos && Trimmed(line.substr(0, equals)) == "name") {
            return std::string(Trimmed(line.substr(equals + 1)));
        }
    }
    return {};
}

std::vector<std::string> ConditionsOf(const std::vector<SummaryRow>& summary) {
    std::vector<std::string> conditions;
    for (const SummaryRow& row : summary) {
        // The search keeps the order of first appearance, which a sorted set would lose;
        // ContrastsCsv takes position 0 as the reference.
        if (std::find(conditions.begin(), conditions.end(), row.condition) == conditions.end()) {
            conditions.push_back(row.condition);
        }
    }
    return conditions;
}

LabRunsRead ReadLabRunsCsv(std::string_view text, const std::vector<std::string>& conditions) {
    LabRunsRead result;
    const CsvCells split = SplitCsv(text);
    if (split.fault) {
        result.fault = split.fault;
        return result;
    }
    if (split.rows.empty()) {
        result.fault = CsvFault{1, Words("LabFolder", "файл пуст")};
        return result;
    }
    // The order here is fixed by the code below: column[1] is the condition, column[4] the colour,
    // and `wholes` follows the first four, with a null in the condition's place.
    const char* const names[] = {"index", "condition", "replicate", "seed", "final_mean_colour"};
    std::size_t column[5] = {};
    const std::vector<std::string>& header = split.rows.front();
    for (std::size_t k = 0; k < 5; ++k) {
        const auto at = std::find(header.begin(), header.end(), names[k]);
        if (at == header.end()) {
            result.fault = CsvFault{
                1, std::string(Words("LabFolder", "в заголовке нет столбца «")) + names[k] + "»"};
            return result;
        }
        column[k] = static_cast<std::size_t>(at - header.begin());
    }
    std::set<std::uint64_t> indices;
    for (std::size_t r = 1; r < split.rows.size(); ++r) {
        const std::vector<std::string>& cells = split.rows[r];
        const std::int64_t line = split.lines[r];
        // Returns a copy of the result, so the runs read before the bad row are still in it beside
        // the fault.
        auto fail = [&](std::string cause) {
            result.fault = CsvFault{line, std::move(cause)};
            return result;
        };
        // With as many cells as the header has, every index in `column` is valid for this row.
        if (cells.size() != header.size()) {
            return fail(Words("LabFolder", "в строке ") + std::to_string(cells.size()) +
                        Words("LabFolder", " значений, а в заголовке ") +
                        std::to_string(header.size()));
        }
        LabFolderRun run;
        std::uint64_t* wholes[] = {&run.index, nullptr, &run.replicate, &run.seed};
        for (std::size_t k = 0; k < 4; ++k) {
            if (wholes[k] != nullptr && !ReadWhole(cells[column[k]], *wholes[k])) {
                return fail(Words("LabFolder", "неверное значение «") + cells[column[k]] +
                            Words("LabFolder", "» в столбце «") + names[k] + "»");
            }
        }
        if (!ReadColour(cells[column[4]], run.finalMeanColour)) {
            return fail(Words("LabFolder", "неверное значение «") + cells[column[4]] +
                        Words("LabFolder", "» в столбце «final_mean_colour»"));
        }
        const std::string& name = cells[column[1]];
        const auto at = std::find(conditions.begin(), conditions.end(), name);
        if (at == conditions.end()) {
            return fail(Words("LabFolder", "условия «") + name +
                        Words("LabFolder", "» нет в сводке опыта"));
        }
        // The position in `conditions` is kept instead of the name.
        run.condition = static_cast<std::size_t>(at - conditions.begin());
        if (!indices.insert(run.index).second) {
            return fail(Words("LabFolder", "прогон ") + std::to_string(run.index) +
                        Words("LabFolder", " встречается дважды"));
        }
        result.runs.push_back(std::move(run));
    }
    if (result.runs.empty()) {
        // Only the header was there, so its line is the one reported.
        result.fault = CsvFault{split.lines.back(),
                                Words("LabFolder", "в таблице нет ни одной строки данных")};
    }
    return result;
}

std::vector<LabPoint> LabPointsOf(const std::vector<Sample>& samples) {
    const std::vector<double> generations = EstimatedGenerations(samples);
    std::vector<LabPoint> points;
    points.reserve(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const Sample& s = samples[i];
        // An empty population gets no colour, so that whatever number its sample holds stays out
        // of the colour means.
        points.push_back({s.tick, s.creatures,
                          s.creatures > 0 ? std::optional<double>(s.meanColour) : std::nullopt,
                          generations[i]});
    }
    return points;
}

}  // namespace tirhan
