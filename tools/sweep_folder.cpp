/*
 * Prepares the folder a sweep writes to and looks after its table of rows until the sweep is
 * finished or given up. The constructor chooses between a fresh start, a resumed one, and a
 * staging folder beside the target when old contents are to be replaced; work_ is the folder
 * chosen. Rows are appended through rowsFd_ to a partial table, and done_ counts the runs a
 * resumed sweep already has. Finish turns the partial table into the final one and can swap the
 * staging folder in. Abandon closes the table and deletes what a fresh start made.
 */
#include "tools/sweep_folder.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <system_error>
#include <vector>

#include "persist/file_system.h"
#include "persist/output_check.h"
#include "persist/planet_file.h"
#include "sim/words.h"
#include "tools/lab_plan.h"

namespace tirhan {

namespace fs = std::filesystem;

namespace {

constexpr const char* kManifest = "manifest.txt";
// This file grows during the sweep and gives way to runs.csv at the end; Resume tells how far a
// sweep got by which of the two exists.
constexpr const char* kPartial = "runs.partial.csv";
constexpr const char* kRuns = "runs.csv";
constexpr const char* kPlan = "plan.ini";
constexpr const char* kSummary = "summary.csv";
constexpr const char* kContrasts = "contrasts.csv";

std::string Refusal(const fs::path& folder, const std::string& cause) {
    return Words("Runner", "Папка \"") + folder.string() + "\" (--out): " + cause;
}

// The error number is a parameter so that a caller can save errno before a clean-up call
// overwrites it, as Finish does when it moves the old folder back.
std::string Failure(const fs::path& file, const std::string& what, int error) {
    return FileError{file.string(), 0, what + " (" + SystemReason(error) + ")"}.Message();
}

// A folder that can't be read counts as not empty, so the constructor doesn't start fresh in it.
bool IsEmptyFolder(const fs::path& folder) {
    std::error_code ec;
    return fs::is_empty(folder, ec) && !ec;
}

bool AllOf(std::string_view text, const char* allowed) {
    return !text.empty() && text.find_first_not_of(allowed) == std::string_view::npos;
}

// "run-" digits ".csv", "-colours.csv" or "-end.yelt": a run's tables and its end file.
bool IsRunFile(std::string_view name) {
    // The longer ending must be tried before ".csv", which it also ends with.
    // "run-0012-colours.csv" is cut to "run-0012", whose "0012" passes the digit test; cut by
    // ".csv" alone it would fail.
    if (name.ends_with("-colours.csv")) {
        name.remove_suffix(std::string_view("-colours.csv").size());
    } else if (name.ends_with("-end.yelt")) {
        name.remove_suffix(std::string_view("-end.yelt").size());
    } else if (name.ends_with(".csv")) {
        name.remove_suffix(std::string_view(".csv").size());
    } else {
        return false;
    }
    return name.size() > 4 && name.starts_with("run-") && AllOf(name.substr(4), "0123456789");
}

// The names a sweep gives its files, and the temporary files of their replacement.
bool IsSweepFile(std::string_view name) {
    return name == kRuns || name == kPartial || name == kManifest || name == kPlan ||
           name == kSummary || name == kContrasts || IsRunFile(name);
}
bool IsSweepTemporary(std::string_view name) {
    constexpr std::size_t kSuffix = 13;  // ".XXXXXXXX.tmp"
    if (name.size() <= kSuffix || !name.ends_with(".tmp") || name[name.size() - kSuffix] != '.') {
        return false;
    }
    // "runs.csv.0a1b2c3d.tmp" has 21 characters: the first 8 are the base, position 8 is the dot,
    // and the 8 hex digits start at 21 - 12 = 9. The partial table is missing from the bases
    // because it is written in place, not through a temporary file.
    const std::string_view base = name.substr(0, name.size() - kSuffix);
    return AllOf(name.substr(name.size() - 12, 8), "0123456789abcdef") &&
           (base == kRuns || base == kManifest || base == kPlan || base == kSummary ||
            base == kContrasts || IsRunFile(base));
}

std::optional<std::string> ReadSmall(const fs::path& file) {
    InputFile in(file.string());
    if (!in.Refusal().empty()) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[4096];
    std::ptrdiff_t n = 0;
    // Reading stops once 1 MiB is held, so a longer file comes back cut; a read error gives
    // nullopt, even after some bytes were read.
    while ((n = in.Read(buffer, sizeof buffer)) > 0 && bytes.size() < (1u << 20)) {
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return n < 0 ? std::nullopt : std::optional<std::string>(bytes);
}

// write may take fewer bytes than it was given, so the loop drops what was taken and goes on with
// the rest. On false, errno holds the cause for the caller's message.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // A write of nothing sets no errno; one is set here so that the caller has a cause to
        // report and the loop can't spin.
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// A rename or a new file survives a power loss once its folder is synced too. Failures are ignored
// here: the files' own errors are reported elsewhere.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The nearest folder that exists at or above `path`.
fs::path Existing(fs::path path) {
    // The path is made absolute first, so that climbing ends at the root and not at an empty path.
    // If only /data exists, /data/a/b gives /data.
    path = fs::absolute(path).lexically_normal();
    std::error_code ec;
    while (!fs::is_directory(path, ec) && path.has_relative_path()) {
        path = path.parent_path();
    }
    return path;
}

}  // namespace

SweepFolder::SweepFolder(const SweepPlan& sweep, const std::string& started, unsigned cores)
    : sweep_(sweep),
      manifest_(ManifestText(sweep, started, cores)),
      header_(sweep.shard == 0 || sweep.Lab()) {
    target_ = sweep.outDir;
    if (const auto refusal = OutputCheck().Folder(sweep.outDir, "--out").Refusal()) {
        throw InputRefused(*refusal);
    }
    std::error_code ec;
    const bool exists = fs::exists(target_, ec);
    if (!exists || IsEmptyFolder(target_)) {
        CheckDisk();
        // create_directories also returns false when it had nothing to create, so a false result
        // counts as a failure only together with an error code.
        if (!exists && !fs::create_directories(target_, ec) && ec) {
            throw InputRefused(Refusal(
                target_, Words("Runner", "не удаётся создать (") + SystemReason(ec.value()) + ")"));
        }
        StartFresh(target_, !exists);
        return;
    }
    if (sweep.replace) {
        // Staging sits in the target's own parent, so the final swap is a rename within one
        // folder: /data/out is built in /data/.out.tirhan-replace. A trailing slash leaves no file
        // name, hence the step up to the parent first.
        fs::path name = fs::absolute(target_).lexically_normal();
        if (!name.has_filename()) {
            name = name.parent_path();
        }
        const fs::path staging =
            name.parent_path() / ("." + name.filename().string() + ".tirhan-replace");
        // Set before StartFresh or Resume runs: a failed fresh start calls Abandon, which reads
        // this flag to decide what it may delete.
        replacing_ = true;
        if (fs::exists(staging, ec)) {
            if (!sweep.resume) {
                throw InputRefused(Refusal(
                    target_, Words("Runner", "рядом осталась прерванная замена \"") +
                                 staging.string() +
                                 Words("Runner", "\": --resume продолжит её, или удалите её")));
            }
            Resume(staging);
            return;
        }
        if (const auto cause = ProbeFolder(name.parent_path().string())) {
            throw InputRefused(Refusal(name.parent_path(), *cause));
        }
        CheckDisk();
        if (!fs::create_directory(staging, ec)) {
            throw InputRefused(Refusal(
                staging, Words("Runner", "не удаётся создать (") + SystemReason(ec.value()) + ")"));
        }
        StartFresh(staging, true);
        return;
    }
    if (!sweep.resume) {
        throw InputRefused(
            Refusal(target_, Words("Runner",
                                   "в ней уже есть файлы; --resume продолжит прерванный в ней "
                                   "прогон, --replace заменит её целиком по окончании")));
    }
    Resume(target_);
}

// Closes the table but deletes nothing, so the rows written so far stay for a later --resume.
// Deleting is left to Abandon.
SweepFolder::~SweepFolder() {
    if (rowsFd_ >= 0) {
        ::close(rowsFd_);
    }
}

// Refuses a sweep that can't fit even at the least size per run, before the constructor creates a
// folder. It is a lower bound, so passing doesn't promise enough room. The target may not exist
// yet, so the disk is looked up through its nearest existing folder.
void SweepFolder::CheckDisk() const {
    const std::uint64_t runs = sweep_.Mine();
    const std::uint64_t each = kLeastRowBytes + (sweep_.run.csvEvery != 0 ? kLeastTableBytes : 0);
    struct statvfs disk {};
    const fs::path where = Existing(target_);
    if (::statvfs(where.c_str(), &disk) != 0) {
        return;  // nothing known of the disk: the writes will tell
    }
    const unsigned long long room = static_cast<unsigned long long>(disk.f_bavail) * disk.f_frsize;
    // Floating point, because the number of runs times the bytes for each could overflow 64 bits.
    const long double needed = static_cast<long double>(runs) * each;
    if (needed > static_cast<long double>(room)) {
        throw InputRefused(Refusal(
            target_, Words("Runner", "на диске нет места для ") + std::to_string(runs) +
                         Words("Runner", " прогонов: нужно не меньше ") +
                         std::to_string(static_cast<unsigned long long>(needed / (1 << 20))) +
                         Words("Runner", " МиБ, свободно ") + std::to_string(room >> 20) +
                         Words("Runner", " МиБ")));
    }
}

// Writes the manifest and the plan before creating the rows' file, so a folder that has reached
// the rows already has the manifest Resume compares. `made` tells Abandon whether the folder
// itself may go.
void SweepFolder::StartFresh(const fs::path& folder, bool made) {
    work_ = folder;
    fresh_ = true;
    madeFolder_ = made;
    // This runs inside the constructor, where a throw means the destructor won't run, so the table
    // is closed and the files are removed before throwing.
    auto fail = [&](const fs::path& file, const std::string& message) {
        Abandon();
        throw InputRefused(FileError{file.string(), 0, message}.Message(), 1);
    };
    if (const auto cause = ReplaceFile((work_ / kManifest).string(), manifest_)) {
        fail(work_ / kManifest, *cause);
    }
    if (const auto cause = ReplaceFile((work_ / kPlan).string(), PlanText(sweep_))) {
        fail(work_ / kPlan, *cause);
    }
    const fs::path rows = work_ / kPartial;
    // O_EXCL refuses a rows' file that is already there. O_RDWR is needed because WriteRunsInForm
    // reads the rows back through the same descriptor.
    rowsFd_ = ::open(rows.c_str(), O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0666);
    if (rowsFd_ < 0) {
        fail(rows, Words("Runner", "не удаётся создать файл (") + SystemReason(errno) + ")");
    }
    if (header_) {
        if (const auto error = AppendRows(RunsHeader(sweep_))) {
            Abandon();
            throw InputRefused(*error, 1);
        }
    }
}

// Takes up a stopped sweep in `folder`: checks that it is the same one, finds the longest valid
// beginning of its rows, cuts the file there and leaves done_ at the number of runs kept. The
// manifest is compared before anything is deleted or cut.
void SweepFolder::Resume(const fs::path& folder) {
    work_ = folder;
    const auto manifest = ReadSmall(work_ / kManifest);
    if (!manifest) {
        throw InputRefused(Refusal(
            folder,
            Words("Runner", "в ней нет прогона, который можно продолжить (нет manifest.txt)")));
    }
    if (ManifestKept(*manifest) != ManifestKept(manifest_)) {
        throw InputRefused(Refusal(
            folder,
            Words("Runner", "в ней другой прогон: manifest.txt не совпадает с этой командой")));
    }
    std::error_code ec;
    const fs::path rows = work_ / kPartial;
    if (!fs::exists(rows, ec)) {
        // Finish removes the rows' file only by renaming it to runs.csv or after writing runs.csv,
        // so this pair means that the table is whole and no run is left to do.
        if (fs::is_regular_file(work_ / kRuns, ec)) {
            complete_ = true;
            done_ = sweep_.Mine();
            return;
        }
        throw InputRefused(
            Refusal(folder, Words("Runner", "в ней нет ни runs.partial.csv, ни runs.csv")));
    }
    // What a killed sweep may have left: its files' temporary copies.
    for (const auto& entry : fs::directory_iterator(work_, ec)) {
        if (IsSweepTemporary(entry.path().filename().string())) {
            fs::remove(entry.path(), ec);
        }
    }
    rowsFd_ = ::open(rows.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
    if (rowsFd_ < 0) {
        throw InputRefused(Failure(rows, Words("Runner", "не удаётся открыть файл"), errno), 1);
    }
    // The rows that are whole and in order are kept; a row cut off by a power loss, and
    // anything after it, goes.
    const std::string header = RunsHeader(sweep_);
    // One more column than commas: a header "a,b,c" has two commas and three columns.
    const std::size_t columns =
        static_cast<std::size_t>(std::count(header.begin(), header.end(), ',') + 1);
    // `offset` is how far the file has been read, `kept` how much of it is valid. With a header of
    // 40 bytes, two good rows of 30 and 12 bytes of a cut row, offset ends at 112, kept at 100 and
    // done_ at 2.
    std::string pending;
    off_t kept = 0;
    off_t offset = 0;
    // A table without a header starts directly with rows, so the header test is skipped for it.
    bool headerSeen = !header_;
    bool broken = false;
    char buffer[1 << 16];
    while (!broken) {
        const ssize_t n = ::pread(rowsFd_, buffer, sizeof buffer, offset);
        if (n < 0) {
            throw InputRefused(Failure(rows, Words("Runner", "ошибка чтения файла"), errno), 1);
        }
        if (n == 0) {
            break;
        }
        offset += n;
        pending.append(buffer, static_cast<std::size_t>(n));
        std::size_t start = 0;
        while (!broken) {
            // A row counts once its line end is there. One split between two reads, even between
            // "\r" and "\n", waits in `pending` for the next piece.
            const std::size_t end = pending.find("\r\n", start);
            if (end == std::string::npos) {
                break;
            }
            const std::string_view line(pending.data() + start, end + 2 - start);
            if (!headerSeen) {
                broken = line != header;
                headerSeen = true;
            } else if (static_cast<std::size_t>(std::count(line.begin(), line.end(), ',') + 1) !=
                           columns ||
                       done_ >= sweep_.Mine() ||
                       !line.starts_with(std::to_string(sweep_.IndexOf(done_)) + ",")) {
                // A row is valid if it has the header's number of columns, isn't beyond this
                // sweep's share and begins with the index expected next. The comma in that test
                // matters: when 12 is expected, "120,..." must not pass.
                broken = true;
            } else {
                ++done_;
            }
            if (!broken) {
                kept += static_cast<off_t>(line.size());
            }
            start = end + 2;
        }
        pending.erase(0, start);
        if (pending.size() > (1u << 20)) {
            broken = true;  // no row is that long
        }
    }
    if (!headerSeen) {
        kept = 0;
    }
    // The file is opened with O_APPEND, so the next row lands right after the last one kept.
    if (::ftruncate(rowsFd_, kept) != 0) {
        throw InputRefused(Failure(rows, Words("Runner", "ошибка записи в файл"), errno), 1);
    }
    // Nothing was kept when the sweep stopped before its header was whole or the header differs;
    // the table then begins again, with done_ at 0.
    if (kept == 0 && header_) {
        if (const auto error = AppendRows(header)) {
            throw InputRefused(*error, 1);
        }
    }
}

// Rows must come in index order, whole and ended by "\r\n", since Resume cuts the table at the
// first one that isn't. A failed write may leave part of a row at the end, which Resume cuts off
// as well.
std::optional<std::string> SweepFolder::AppendRows(std::string_view rows) {
    if (!WriteAll(rowsFd_, rows)) {
        return Failure(work_ / kPartial, Words("Runner", "ошибка записи в файл"), errno);
    }
    return std::nullopt;
}

std::optional<std::string> SweepFolder::Finish() {
    if (complete_) {
        return std::nullopt;
    }
    const fs::path rows = work_ / kPartial;
    // The rows must reach the disk before the rename, or a power loss could leave a runs.csv with
    // missing contents.
    if (::fsync(rowsFd_) != 0) {
        return Failure(rows, Words("Runner", "ошибка записи в файл"), errno);
    }
    // The rows are already in the standard form, so a rename is enough; another form needs the
    // table written anew.
    if (sweep_.run.csvForm == CsvForm::Standard) {
        ::close(rowsFd_);
        rowsFd_ = -1;
        if (::rename(rows.c_str(), (work_ / kRuns).c_str()) != 0) {
            return Failure(work_ / kRuns, Words("Runner", "не удаётся заменить файл"), errno);
        }
    } else if (const auto error = WriteRunsInForm()) {
        return error;
    }
    SyncFolder(work_);
    if (!replacing_) {
        return std::nullopt;
    }
    // The new folder takes the old one's name in one step where the file system can, else in
    // two; the old one then goes.
    const fs::path parent = work_.parent_path();
    // After an exchange the staging path holds the old folder, so that is the path to delete
    // below.
    fs::path old = work_;
    if (::renameat2(AT_FDCWD, work_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) != 0) {
        // The old folder steps aside under a hidden name: for /data/out it becomes
        // /data/.out.tirhan-replace-old.
        old = parent / ("." + work_.filename().string().substr(1) + "-old");
        if (::rename(target_.c_str(), old.c_str()) != 0) {
            return Failure(target_, Words("Runner", "не удаётся заменить папку"), errno);
        }
        if (::rename(work_.c_str(), target_.c_str()) != 0) {
            // Saved because the rename that puts the old folder back may change errno.
            const int error = errno;
            ::rename(old.c_str(), target_.c_str());
            return Failure(target_, Words("Runner", "не удаётся заменить папку"), error);
        }
    }
    // The swap is synced before the old folder is deleted, so a power loss can't undo the one and
    // keep the other. A failed deletion isn't reported, as the new folder is already in place.
    SyncFolder(parent);
    std::error_code ec;
    fs::remove_all(old, ec);
    return std::nullopt;
}

// The rows, read back a piece at a time, go to runs.csv in the other form; then the rows' file
// goes. An interruption in between leaves the rows' file, which a resumed sweep finishes from.
std::optional<std::string> SweepFolder::WriteRunsInForm() {
    const fs::path rows = work_ / kPartial;
    FileReplacement table((work_ / kRuns).string());
    if (const auto error = table.Open()) {
        return FileError{(work_ / kRuns).string(), 0, *error}.Message();
    }
    std::string pending;
    off_t offset = 0;
    std::vector<char> buffer(std::size_t{1} << 20);
    while (true) {
        const ssize_t n = ::pread(rowsFd_, buffer.data(), buffer.size(), offset);
        if (n < 0) {
            return Failure(rows, Words("Runner", "ошибка чтения файла"), errno);
        }
        offset += n;
        pending.append(buffer.data(), static_cast<std::size_t>(n));
        // Whole rows only (a row's cells never hold a line end); at the end, what is left.
        const std::size_t last = pending.rfind('\n');
        // Given "1,a\r\n2,b", the last line end is at 4, so 5 bytes go out and "2,b" waits for the
        // next piece. Once a read gives nothing, the remainder goes out even without a line end.
        const std::size_t whole =
            n == 0 ? pending.size() : (last == std::string::npos ? 0 : last + 1);
        if (whole > 0) {
            if (const auto error = table.Append(
                    InForm(std::string_view(pending).substr(0, whole), sweep_.run.csvForm))) {
                return FileError{(work_ / kRuns).string(), 0, *error}.Message();
            }
            pending.erase(0, whole);
        }
        if (n == 0) {
            break;
        }
    }
    // Until here the new table is a replacement in progress; the rows' file may be removed only
    // after this succeeds.
    if (const auto error = table.Commit()) {
        return FileError{(work_ / kRuns).string(), 0, *error}.Message();
    }
    ::close(rowsFd_);
    rowsFd_ = -1;
    if (::unlink(rows.c_str()) != 0) {
        return Failure(rows, Words("Runner", "не удаётся удалить файл"), errno);
    }
    return std::nullopt;
}

// Gives the sweep up. A resumed one just has its table closed and keeps its files, since they hold
// earlier work; a fresh one is deleted.
void SweepFolder::Abandon() {
    if (rowsFd_ >= 0) {
        ::close(rowsFd_);
        rowsFd_ = -1;
    }
    if (!fresh_) {
        return;
    }
    std::error_code ec;
    // The staging folder was created by this sweep, so it goes whole; the target hasn't been
    // touched.
    if (replacing_) {
        fs::remove_all(work_, ec);
        return;
    }
    // In the target itself, only names a sweep uses are deleted, so a stranger's file stays. They
    // are gathered first, so that nothing is removed while the folder is being read.
    std::vector<fs::path> ours;
    for (const auto& entry : fs::directory_iterator(work_, ec)) {
        const std::string name = entry.path().filename().string();
        if (IsSweepFile(name) || IsSweepTemporary(name)) {
            ours.push_back(entry.path());
        }
    }
    for (const fs::path& file : ours) {
        fs::remove(file, ec);
    }
    // A folder that was there before, though empty, is left in place, and so are parent folders
    // created on the way to this one.
    if (madeFolder_) {
        fs::remove(work_, ec);  // only when empty
    }
}

}  // namespace tirhan
