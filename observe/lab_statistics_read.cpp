// The readers of summary.csv and contrasts.csv (observe/lab_statistics.h).
#include <charconv>
#include <functional>

#include "observe/csv_form.h"
#include "observe/lab_statistics.h"
#include "sim/words.h"

namespace tirhan {

// Turns the text of a lab's two tables back into typed rows, stopping at the first fault. Both
// public readers hand ReadTable a list of columns and a row check. ReadTable has SplitCsv cut the
// text into cells, compares the header, then gives each cell to the column at its position and the
// filled row to the check. Syntax is thus settled before values, and values before the relations
// between them. Rows accepted before a fault stay in the result beside it, so a caller has to look
// at the fault before using the rows.
CsvCells SplitCsv(std::string_view text) {
    if (FormOf(text) == CsvForm::Russian) {
        return SplitCsv(AsStandard(text));  // the cells are copies: the text may go
    }
    CsvCells result;
    std::int64_t line = 1;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::vector<std::string> cells;
        const std::int64_t first = line;
        while (true) {
            std::string cell;
            if (pos < text.size() && text[pos] == '"') {
                ++pos;
                while (true) {
                    if (pos >= text.size()) {
                        // By now `line` has run on to the end of the text, so the fault names the
                        // start of the row, nearer to the quote left open.
                        result.fault = CsvFault{
                            first, Words("LabStatistics", "кавычка не закрыта до конца файла")};
                        return result;
                    }
                    const char c = text[pos++];
                    if (c == '"') {
                        // Two quotes in a row stand for one and the cell goes on; a single one
                        // closes it. So "a""b" in quotes gives a"b.
                        if (pos < text.size() && text[pos] == '"') {
                            cell += '"';
                            ++pos;
                            continue;
                        }
                        break;
                    }
                    // Only the line feed counts, so a CR LF inside quotes is one line; both
                    // characters stay in the cell.
                    line += c == '\n' ? 1 : 0;
                    cell += c;
                }
                if (pos < text.size() && text[pos] != ',' && text[pos] != '\r' &&
                    text[pos] != '\n') {
                    result.fault = CsvFault{
                        line, Words("LabStatistics", "после закрывающей кавычки не запятая")};
                    return result;
                }
            } else {
                // With no separator left the search gives npos, which min turns into the end of
                // the text: the last row may lack its line end. A quote met later in an unquoted
                // cell is an ordinary character.
                const std::size_t end = std::min(text.find_first_of(",\r\n", pos), text.size());
                cell.assign(text.substr(pos, end - pos));
                pos = end;
            }
            cells.push_back(std::move(cell));
            // The loop goes round again even when the comma was the last character, so "a," gives
            // two cells, the second empty.
            if (pos < text.size() && text[pos] == ',') {
                ++pos;
                continue;
            }
            if (pos < text.size() && text[pos] == '\r') {
                ++pos;
            }
            if (pos < text.size() && text[pos] == '\n') {
                ++pos;
                ++line;
            } else if (pos < text.size()) {
                // Every cell stops at a comma, a CR, a LF or the end, so what is left here is a CR
                // followed by something other than LF.
                result.fault = CsvFault{
                    line, Words("LabStatistics", "знак возврата каретки без перевода строки")};
                return result;
            }
            break;
        }
        // A blank line between rows arrives here as a row of one empty cell, which ReadTable then
        // refuses for its number of cells.
        result.rows.push_back(std::move(cells));
        result.lines.push_back(first);
    }
    return result;
}

namespace {

// The whole cell must be digits and fit 64 bits: "12x" stops short of the end and
// 18446744073709551616 is out of range, both refused. `value` may already be written when the
// result is false, as with the 12 of "12x".
bool ReadCount(const std::string& cell, std::uint64_t& value) {
    const char* end = cell.data() + cell.size();
    const auto [ptr, error] = std::from_chars(cell.data(), end, value);
    return !cell.empty() && cell[0] >= '0' && cell[0] <= '9' && error == std::errc() && ptr == end;
}

// A decimal in the fixed form the tables write: an optional minus, digits, a point and digits.
bool ReadFixed(const std::string& cell, double& value) {
    // The index of the first digit, past the minus if there is one. The character test from there
    // on keeps out a second sign, exponents, and the "inf" and "nan" that from_chars would take.
    // "1.2.3" passes that test, but the parse stops at the second point and so misses the end.
    const std::size_t digits = cell.starts_with('-') ? 1 : 0;
    if (cell.size() <= digits || cell.find_first_not_of("0123456789.", digits) != cell.npos ||
        cell[digits] == '.' || cell.back() == '.') {
        return false;
    }
    const char* end = cell.data() + cell.size();
    const auto [ptr, error] = std::from_chars(cell.data(), end, value, std::chars_format::fixed);
    return error == std::errc() && ptr == end;
}

// An empty cell is a valid "no value" here; whether the row may have one at that place is left to
// the table's row check.
bool ReadMaybe(const std::string& cell, std::optional<double>& value) {
    if (cell.empty()) {
        value.reset();
        return true;
    }
    double v = 0;
    if (!ReadFixed(cell, v)) {
        return false;
    }
    value = v;
    return true;
}

// One column of a table: how its cell is read into the row.
template <typename Row>
struct Column {
    // False refuses the cell. The common signature lets columns of names, counts and decimals
    // stand in one vector.
    std::function<bool(const std::string&, Row&)> read;
};

// Reads the rows of a table with `header`, each cell by its column, each row then checked by
// `check` (its cause, or empty).
template <typename Row, typename Read>
Read ReadTable(std::string_view text, std::string_view header, std::string_view what,
               const std::vector<Column<Row>>& columns, bool mayBeEmpty,
               const std::function<std::string(const Row&, const std::vector<Row>&)>& check) {
    Read result;
    const CsvCells split = SplitCsv(text);
    if (split.fault) {
        result.fault = split.fault;
        return result;
    }
    if (split.rows.empty()) {
        result.fault = CsvFault{1, Words("LabStatistics", "файл пуст")};
        return result;
    }
    std::string first;
    // The header is compared after splitting, so its line end, CR LF or LF, plays no part.
    for (const std::string& cell : split.rows[0]) {
        first += (first.empty() ? "" : ",") + cell;
    }
    if (first != header) {
        // The message quotes the expected header only up to the first comma at index 20 or later:
        // for one beginning condition,tick,runs,alive, that comma is at 25, so the four names are
        // shown.
        result.fault =
            CsvFault{1, Words("LabStatistics", "это не ") + std::string(what) +
                            Words("LabStatistics", ": первая строка не заголовок «") +
                            std::string(header.substr(0, header.find(',', 20))) + ",...»"};
        return result;
    }
    for (std::size_t r = 1; r < split.rows.size(); ++r) {
        const std::vector<std::string>& cells = split.rows[r];
        const std::int64_t line = split.lines[r];
        if (cells.size() != columns.size()) {
            result.fault =
                CsvFault{line, Words("LabStatistics", "в строке ") + std::to_string(cells.size()) +
                                   Words("LabStatistics", " значений, а должно быть ") +
                                   std::to_string(columns.size())};
            return result;
        }
        // A fresh row each time, so nothing carries over from the row before.
        Row row;
        for (std::size_t k = 0; k < columns.size(); ++k) {
            if (!columns[k].read(cells[k], row)) {
                result.fault = CsvFault{
                    line, Words("LabStatistics", "неверное значение «") + cells[k] +
                              Words("LabStatistics", "» в столбце ") + std::to_string(k + 1)};
                return result;
            }
        }
        // The check runs before the row is added, so the last of the rows it is given is the
        // preceding one.
        if (const std::string cause = check(row, result.rows); !cause.empty()) {
            result.fault = CsvFault{line, cause};
            return result;
        }
        result.rows.push_back(std::move(row));
    }
    // Only the header was read, so the last line known is the header's.
    if (result.rows.empty() && !mayBeEmpty) {
        result.fault = CsvFault{split.lines.back(),
                                Words("LabStatistics", "в таблице нет ни одной строки данных")};
    }
    return result;
}

// A name must not be empty. The member pointer is captured by value, so the column stays usable
// after this call returns.
template <typename Row>
Column<Row> Name(std::string Row::*member) {
    return {[member](const std::string& cell, Row& row) {
        row.*member = cell;
        return !cell.empty();
    }};
}

template <typename Row>
Column<Row> Count(std::uint64_t Row::*member) {
    return {[member](const std::string& cell, Row& row) { return ReadCount(cell, row.*member); }};
}

// Unlike Maybe, this refuses an empty cell.
template <typename Row>
Column<Row> Decimal(double Row::*member) {
    return {[member](const std::string& cell, Row& row) { return ReadFixed(cell, row.*member); }};
}

template <typename Row>
Column<Row> Maybe(std::optional<double> Row::*member) {
    return {[member](const std::string& cell, Row& row) { return ReadMaybe(cell, row.*member); }};
}

}  // namespace

SummaryRead ReadSummaryCsv(std::string_view text) {
    using R = SummaryRow;
    // Cells are matched by position alone, so this order must be the header's; a column added to
    // the table has to be added at the same place here.
    const std::vector<Column<R>> columns{
        Name(&R::condition),       Count(&R::tick),       Count(&R::runs),
        Count(&R::alive),          Maybe(&R::meanColour), Maybe(&R::sdColour),
        Maybe(&R::ciLow),          Maybe(&R::ciHigh),     Decimal(&R::meanGenerations),
        Decimal(&R::meanCreatures)};
    return ReadTable<R, SummaryRead>(
        text, SummaryCsvHeader(), Words("LabStatistics", "сводка опыта"), columns, false,
        [](const R& row, const std::vector<R>& before) -> std::string {
            // A row exists only for a tick at which some run shows something, so zero runs is a
            // fault, as are 4 alive of 3.
            if (row.runs == 0 || row.alive > row.runs) {
                return Words("LabStatistics", "живых прогонов ") + std::to_string(row.alive) +
                       Words("LabStatistics", " из ") + std::to_string(row.runs);
            }
            // The mean is there exactly when a run is alive; the deviation and both bounds come
            // together or not at all, and not without a mean. One run alive may thus have a mean
            // and three empty cells.
            if (row.meanColour.has_value() != (row.alive > 0) ||
                row.sdColour.has_value() != row.ciLow.has_value() ||
                row.ciLow.has_value() != row.ciHigh.has_value() ||
                (row.sdColour && !row.meanColour)) {
                return Words("LabStatistics",
                             "средний цвет, разброс и границы не сходятся с числом живых прогонов");
            }
            // Ticks rise strictly within a condition, so a repeated tick is refused too; the next
            // condition may start low again.
            if (!before.empty() && before.back().condition == row.condition &&
                row.tick <= before.back().tick) {
                return Words("LabStatistics", "такт ") + std::to_string(row.tick) +
                       Words("LabStatistics", " не больше предыдущего");
            }
            // The earlier rows are searched only where the condition changes: with A, B, A the
            // third row is refused, as A's block had already ended.
            if (!before.empty() && before.back().condition != row.condition) {
                for (const R& earlier : before) {
                    if (earlier.condition == row.condition) {
                        return Words("LabStatistics", "строки условия «") + row.condition +
                               Words("LabStatistics", "» идут не подряд");
                    }
                }
            }
            return {};
        });
}

ContrastsRead ReadContrastsCsv(std::string_view text) {
    using R = ContrastRow;
    // "end" is kept as no tick. A number is parsed into a local first, since ReadCount writes to a
    // plain integer and not to an optional.
    const Column<R> at{[](const std::string& cell, R& row) {
        if (cell == "end") {
            row.tick.reset();
            return true;
        }
        std::uint64_t tick = 0;
        if (!ReadCount(cell, tick)) {
            return false;
        }
        row.tick = tick;
        return true;
    }};
    const std::vector<Column<R>> columns{Name(&R::condition),
                                         Name(&R::reference),
                                         at,
                                         Count(&R::n),
                                         Count(&R::nReference),
                                         Maybe(&R::meanColour),
                                         Maybe(&R::meanColourReference),
                                         Maybe(&R::difference),
                                         Maybe(&R::standardError),
                                         Maybe(&R::t),
                                         Maybe(&R::df),
                                         Maybe(&R::p),
                                         Count(&R::pairs),
                                         Count(&R::plus),
                                         Count(&R::minus),
                                         Count(&R::ties),
                                         Maybe(&R::signP)};
    // A table of the header alone is accepted here: with one condition there is nothing to compare
    // with the reference.
    return ReadTable<R, ContrastsRead>(
        text, ContrastsCsvHeader(), Words("LabStatistics", "таблица сравнений"), columns, true,
        [](const R& row, const std::vector<R>& before) -> std::string {
            // Each pair falls in exactly one of the three groups: 5 pairs may be 3 above, 1 below
            // and 1 equal.
            if (row.plus + row.minus + row.ties != row.pairs) {
                return Words("LabStatistics", "пар ") + std::to_string(row.pairs) +
                       Words("LabStatistics", ", а выше, ниже и поровну вместе ") +
                       std::to_string(row.plus + row.minus + row.ties);
            }
            // Each mean is there exactly when its side has runs, and the difference exactly when
            // both sides do.
            if (row.meanColour.has_value() != (row.n > 0) ||
                row.meanColourReference.has_value() != (row.nReference > 0) ||
                row.difference.has_value() != (row.n > 0 && row.nReference > 0)) {
                return Words("LabStatistics", "средние цвета не сходятся с числом прогонов");
            }
            // Ties do not enter the sign test, so 4 pairs all tied must have an empty p, while a
            // single pair that differs must have one.
            if (row.signP.has_value() != (row.plus + row.minus > 0)) {
                return Words("LabStatistics", "p знакового теста не сходится с числом пар");
            }
            // Comparing with the first row is enough, since every row accepted so far has already
            // matched it.
            if (!before.empty() && before.front().reference != row.reference) {
                return Words("LabStatistics", "образец «") + row.reference +
                       Words("LabStatistics", "» не тот, что в первой строке");
            }
            return {};
        });
}

}  // namespace tirhan
