/*
 * Writes the observation history as a CSV table and reads such a table back. For writing, the
 * whole text is built in memory, put into a temporary file beside the target and renamed over it,
 * so the target keeps its old content until the last step. Reading goes row by row and stops at
 * the first fault, which it reports with its line and a cause for the user. Both directions share
 * one header function, so a change to the columns must be matched in the row writer and the row
 * reader.
 */
#include "observe/csv.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <new>
#include <random>
#include <system_error>

#include "sim/words.h"

namespace tirhan {

namespace fs = std::filesystem;

namespace {

// Writes v at `at` (room for 20 digits), returns the end.
char* PutNumber(char* at, std::uint64_t v) {
    // Most numbers of a row are counts of one colour, below 100.
    if (v < 10) {
        *at = static_cast<char>('0' + v);
        return at + 1;
    }
    if (v < 100) {
        at[0] = static_cast<char>('0' + v / 10);
        at[1] = static_cast<char>('0' + v % 10);
        return at + 2;
    }
    // The largest 64-bit value, 18446744073709551615, has exactly 20 digits, so the conversion
    // cannot run out of room.
    return std::to_chars(at, at + 20, v).ptr;
}

void AppendNumber(std::string& out, std::uint64_t v) {
    char digits[24];
    // Arguments are evaluated before the call, so the digits are in place when append reads them.
    out.append(digits, PutNumber(digits, v));
}

// Comparing with std::errc goes by the portable meaning of a code, so it works for errno values
// and for the codes the filesystem library returns. A code without a text of its own is shown as
// its number.
std::string Reason(const std::error_code& error) {
    if (error == std::errc::no_space_on_device) {
        return Words("Csv", "на диске нет места");
    }
    if (error == std::errc::permission_denied || error == std::errc::operation_not_permitted) {
        return Words("Csv", "нет прав на запись");
    }
    if (error == std::errc::read_only_file_system) {
        return Words("Csv", "диск доступен только для чтения");
    }
    if (error == std::errc::no_such_file_or_directory) {
        return Words("Csv", "нет такой папки");
    }
    if (error == std::errc::not_a_directory) {
        return Words("Csv", "часть пути не папка");
    }
    if (error == std::errc::filename_too_long) {
        return Words("Csv", "слишком длинное имя");
    }
    if (error == std::errc::is_a_directory) {
        return Words("Csv", "на месте файла папка");
    }
    if (error == std::errc::io_error) {
        return Words("Csv", "ошибка ввода-вывода");
    }
    return Words("Csv", "системная ошибка ") + std::to_string(error.value());
}

std::string Failure(const std::string& fileName, const std::string& what) {
    return Words("Csv", "Файл \"") + fileName + "\": " + what;
}

std::string Failure(const std::string& fileName, const std::string& what,
                    const std::error_code& error) {
    return Failure(fileName, what + " (" + Reason(error) + ")");
}

// This has to be called before another library call can change errno.
std::error_code LastError() {
    return {errno, std::generic_category()};
}

// A name beside the target that no other file has, or is very unlikely to.
fs::path TemporaryName(const fs::path& target) {
    std::uint64_t salt =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    try {
        std::random_device device;
        // Two draws of 32 bits fill the 64-bit salt. Mixing them with the clock by XOR still
        // leaves names that vary if the device gives poor numbers.
        salt ^= static_cast<std::uint64_t>(device()) << 32 | device();
    } catch (const std::exception&) {
        // the clock alone will do
    }
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%016llx.tmp", static_cast<unsigned long long>(salt));
    fs::path name = target;
    // += extends the file name itself, where / would add a path component. The temporary file thus
    // stays in the target's directory, and the rename does not have to cross file systems.
    name += suffix;
    return name;
}

// The text is a borrowed pointer, so it must outlive the struct.
struct WriteFailure {
    const char* what;
    std::error_code error;
};

// Writes `bytes` to a new file `path` (never an existing one) and closes it.
std::optional<WriteFailure> WriteNew(const fs::path& path, const std::string& bytes) {
    // Cleared so that a code found after writing comes from these calls and not from earlier ones.
    errno = 0;
    // The x in the mode makes fopen fail if the name already exists.
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (file == nullptr) {
        return WriteFailure{Words("Csv", "не удаётся создать файл"), LastError()};
    }
    // fwrite may only fill the stream's buffer. Flushing here brings out errors such as a full
    // disk while their code can still be read.
    const bool written =
        std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    // Saved before fclose, which may set errno itself.
    std::error_code error = LastError();
    const bool closed = std::fclose(file) == 0;
    if (written && closed) {
        return std::nullopt;
    }
    // No code was saved, as when writing went well and only closing failed, so the current errno
    // is the one to report.
    if (!error) {
        error = LastError();
    }
    return WriteFailure{Words("Csv", "ошибка записи в файл"), error};
}

// Returns nothing on success and otherwise a finished message that names the file as the caller
// gave it, even when a link led elsewhere.
std::optional<std::string> Replace(const std::string& fileName, const std::string& bytes) {
    std::error_code error;
    fs::path target = fileName;
    if (fs::is_symlink(target, error)) {
        target = fs::weakly_canonical(target, error);  // replace the file it names, keep the link
        if (error) {
            return Failure(fileName, Words("Csv", "не удаётся найти файл ссылки"), error);
        }
    }
    const fs::file_status status = fs::status(target, error);
    const bool exists = fs::exists(status);
    if (exists && fs::is_directory(status)) {
        return Failure(fileName, Words("Csv", "это папка, а не файл"));
    }
    // A rename would put an ordinary file in the place of a device or a pipe, so those are
    // refused.
    if (exists && !fs::is_regular_file(status)) {
        return Failure(fileName, Words("Csv", "это не обычный файл"));
    }
    const fs::path temporary = TemporaryName(target);
    if (const auto failed = WriteNew(temporary, bytes)) {
        fs::remove(temporary, error);
        return Failure(fileName, failed->what, failed->error);
    }
    if (exists) {
        fs::permissions(temporary, status.permissions(), error);  // the file keeps its rights
    }
    // The rename has its own code because the removal after a failure writes to the other one, and
    // the message needs the rename's cause.
    std::error_code renamed;
    fs::rename(temporary, target, renamed);
    if (renamed) {
        fs::remove(temporary, error);
        return Failure(fileName, Words("Csv", "не удаётся заменить файл"), renamed);
    }
    return std::nullopt;
}

}  // namespace

std::string HistoryCsvHeader() {
    std::string out = "tick,creatures,food,born,eaten,starved,mean_colour,sd_colour";
    for (int c = 0; c < kObservedColors; ++c) {
        out += ",c";
        AppendNumber(out, static_cast<std::uint64_t>(c));
    }
    out += "\r\n";
    return out;
}

void AppendHistoryCsvRow(std::string& out, const Sample& s) {
    // The row is put together on the stack and appended at once: six numbers of at most 20
    // digits, two decimals, 48 counts of at most 10 digits and the separators fit.
    char row[1024];
    // By those limits the row takes at most 6 * 21 + 7 + 1 + 7 + 48 * 11 + 2 = 671 bytes of the
    // 1024.
    char* at = row;
    for (const std::uint64_t v :
         {s.tick, std::uint64_t{s.creatures}, std::uint64_t{s.food}, std::uint64_t{s.born},
          std::uint64_t{s.eaten}, std::uint64_t{s.starved}}) {
        at = PutNumber(at, v);
        *at++ = ',';
    }
    // A mean and a spread of colour classes (0..47) take at most seven characters each.
    at = std::to_chars(at, row + 400, s.meanColour, std::chars_format::fixed, 4).ptr;
    *at++ = ',';
    at = std::to_chars(at, row + 500, s.sdColour, std::chars_format::fixed, 4).ptr;
    for (const std::uint32_t count : s.counts) {
        *at++ = ',';
        at = PutNumber(at, count);
    }
    *at++ = '\r';
    *at++ = '\n';
    out.append(row, at);
}

std::string HistoryCsv(const Observation& o) {
    std::string out = HistoryCsvHeader();
    // Each sample is a copy, so changing its tick to the world's count leaves the history alone.
    for (Sample s : o.History()) {
        s.tick = o.WorldTick(s.tick);
        AppendHistoryCsvRow(out, s);
    }
    return out;
}

// The table is complete before Replace touches the disk, so running out of memory while building
// it leaves an existing file as it was.
std::optional<std::string> WriteHistoryCsv(const Observation& o, const std::string& fileName,
                                           CsvForm form) {
    try {
        return Replace(fileName,
                       form == CsvForm::Standard ? HistoryCsv(o) : InForm(HistoryCsv(o), form));
    } catch (const std::bad_alloc&) {
        return Failure(fileName, Words("Csv", "недостаточно памяти"));
    }
}

}  // namespace tirhan

namespace tirhan {

namespace {

// A line with n commas gives n + 1 cells, empty ones included: 1,,3 gives three, and an empty line
// gives one. The cells are views into the line, whose text must outlive them.
std::vector<std::string_view> SplitCells(std::string_view line) {
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        cells.push_back(
            line.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) {
            return cells;
        }
        start = comma + 1;
    }
}

bool ReadWhole(std::string_view cell, std::uint32_t& value) {
    // Ten digits reach at most 9999999999, which the 64-bit sum holds with ease, so the range
    // check after the loop sees the true number. 4294967295 passes and 4294967296 does not.
    if (cell.empty() || cell.size() > 10) {
        return false;
    }
    std::uint64_t v = 0;
    for (const char c : cell) {
        if (c < '0' || c > '9') {
            return false;
        }
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (v > UINT32_MAX) {
        return false;
    }
    value = static_cast<std::uint32_t>(v);
    return true;
}

bool ReadTick(std::string_view cell, std::uint64_t& value) {
    const auto end = cell.data() + cell.size();
    const auto [ptr, error] = std::from_chars(cell.data(), end, value);
    // The conversion stops at the first character that is not a digit, so the whole cell was a
    // number only if it stopped at the end. A number above 64 bits comes back as an error.
    return !cell.empty() && cell[0] != '-' && cell[0] != '+' && error == std::errc() && ptr == end;
}

bool ReadDecimal(std::string_view cell, double& value) {
    const auto end = cell.data() + cell.size();
    // from_chars would take words for infinity and NaN. The letters listed here rule those out,
    // along with exponents and hexadecimal forms.
    if (cell.empty() || cell[0] == '+' ||
        cell.find_first_of("eEinfINFxX") != std::string_view::npos) {
        return false;
    }
    const auto [ptr, error] = std::from_chars(cell.data(), end, value, std::chars_format::fixed);
    return error == std::errc() && ptr == end && value >= 0;
}

}  // namespace

CsvRead ReadHistoryCsv(std::string_view text) {
    // The Russian form is turned into the standard one first, so the checks below deal with one
    // form only.
    if (FormOf(text) == CsvForm::Russian) {
        return ReadHistoryCsv(AsStandard(text));
    }
    CsvRead result;
    // The result returned with a fault still holds the samples of the rows before it.
    auto fail = [&result](std::int64_t line, std::string cause) {
        result.fault = CsvFault{line, std::move(cause)};
        return result;
    };
    const std::string header = HistoryCsvHeader();
    // The header's CR LF is cut off because the rows compared with it have lost their line ends.
    const std::string_view headerRow(header.data(), header.size() - 2);
    std::size_t pos = 0;
    std::int64_t line = 0;
    while (pos < text.size()) {
        ++line;
        std::size_t end = text.find('\n', pos);
        std::string_view row =
            text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        // A last row without a line end is read like the others, and a final line end does not
        // open another row. An empty line in between counts as a row and fails on its number of
        // cells.
        pos = end == std::string_view::npos ? text.size() : end + 1;
        if (!row.empty() && row.back() == '\r') {
            row.remove_suffix(1);
        }
        if (line == 1) {
            if (row != headerRow) {
                return fail(1, Words("Csv",
                                     "это не таблица наблюдения: первая строка не заголовок "
                                     "«tick,creatures,food,...,c47»"));
            }
            continue;
        }
        const std::vector<std::string_view> cells = SplitCells(row);
        if (cells.size() != 8 + kObservedColors) {
            return fail(line, Words("Csv", "в строке ") + std::to_string(cells.size()) +
                                  Words("Csv", " значений, а должно быть ") +
                                  std::to_string(8 + kObservedColors));
        }
        Sample s;
        bool read = ReadTick(cells[0], s.tick);
        std::uint32_t* wholes[] = {&s.creatures, &s.food, &s.born, &s.eaten, &s.starved};
        // Holds the column, counted from 1, of the first cell that cannot be read, or 0 while all
        // is well. Each later check runs only at 0, so the message names the leftmost bad cell: a
        // faulty cells[6] is reported as column 7.
        std::size_t bad = read ? 0 : 1;
        for (std::size_t k = 0; k < 5 && bad == 0; ++k) {
            if (!ReadWhole(cells[k + 1], *wholes[k])) {
                bad = k + 2;
            }
        }
        if (bad == 0 && !ReadDecimal(cells[6], s.meanColour)) {
            bad = 7;
        }
        if (bad == 0 && !ReadDecimal(cells[7], s.sdColour)) {
            bad = 8;
        }
        // In 64 bits the sum of 48 counts cannot wrap round and match the total by chance.
        std::uint64_t sum = 0;
        for (int c = 0; c < kObservedColors && bad == 0; ++c) {
            if (!ReadWhole(cells[8 + static_cast<std::size_t>(c)], s.counts[c])) {
                bad = 9 + static_cast<std::size_t>(c);
            }
            sum += s.counts[c];
        }
        if (bad != 0) {
            return fail(line, Words("Csv", "неверный формат числа «") +
                                  std::string(cells[bad - 1]) + Words("Csv", "» в столбце ") +
                                  std::to_string(bad));
        }
        // Ticks must rise strictly from row to row, so a repeated tick is refused too. The first
        // row may have any tick.
        if (!result.samples.empty() && s.tick <= result.samples.back().tick) {
            return fail(line, Words("Csv", "такт ") + std::to_string(s.tick) +
                                  Words("Csv", " не больше предыдущего"));
        }
        if (sum != s.creatures) {
            return fail(line, Words("Csv", "Чудиков ") + std::to_string(s.creatures) +
                                  Words("Csv", ", а по цветам их ") + std::to_string(sum));
        }
        result.samples.push_back(s);
    }
    // The loop counts a line as soon as there is any text, so 0 means the input was empty.
    if (line == 0) {
        return fail(1, Words("Csv", "файл пуст"));
    }
    if (result.samples.empty()) {
        return fail(line, Words("Csv", "в таблице нет ни одной строки данных"));
    }
    return result;
}

}  // namespace tirhan
