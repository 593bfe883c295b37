/*
 * Checks that ReplaceFile swaps a file's content whole or leaves the old file as it was, and that
 * ReadWholeFile reports what it could not read. The tests work on real files in a temporary folder
 * of their own, and list that folder afterwards so that a leftover temporary file shows.
 * ReplaceFile makes its system calls through a FileCalls object; subclasses here override some
 * calls to inject an error, record the order or occupy a name, and pass the rest on to the base
 * class. Both functions return an optional text: empty on success, otherwise the cause in Russian.
 */
#include "persist/file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace tirhan {
namespace {

namespace fs = std::filesystem;

class ReplaceFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and a random number keep tests that run at the same time, or remains of
        // an earlier run, out of each other's folders.
        std::random_device entropy;
        dir_ = fs::temp_directory_path() /
               ("tirhan_replace_" + std::to_string(::getpid()) + "_" + std::to_string(entropy()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // One test takes away the write permission of the folder; without giving it back,
        // remove_all could not delete the entries inside.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir_);
    }

    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

    // The stream is a temporary, destroyed at the end of the statement, so the bytes are flushed
    // and the file closed before the caller goes on. The name may contain a subfolder, which must
    // already exist.
    void WriteFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
    }

    std::string ReadFile(const std::string& name) const {
        // A file that cannot be opened reads as an empty string, so a missing file fails a
        // comparison with kOld or kNew.
        std::ifstream in(PathOf(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Lists the top level only, without entering subfolders. Sorted because a directory iterator
    // gives no particular order.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

const std::string kOld = "the old planet\r\n";
// 100002 bytes, much longer than kOld, so a file written halfway could be mistaken for neither.
const std::string kNew = std::string(100000, '7') + "\r\n";

// --- Failures on the way: the old file stays, no temporary file is left ----------------------

enum class Step { kCreate, kWrite, kFsync, kClose, kRename };

// The system's calls, one of which fails with `error`. A write fails as on a disk that fills up
// while the file is written: the first call takes half of its bytes, the next one none.
class FailingCalls final : public FileCalls {
public:
    FailingCalls(Step step, int error) : step_(step), error_(error) {}

    int Open(const std::string& path, int flags, unsigned mode) override {
        // Only an open that creates a file fails; opening the folder in order to flush it still
        // works.
        if (step_ == Step::kCreate && (flags & O_CREAT) != 0) {
            return Fail();
        }
        return FileCalls::Open(path, flags, mode);
    }
    std::ptrdiff_t Write(int fd, const char* data, std::size_t size) override {
        if (step_ != Step::kWrite) {
            return FileCalls::Write(fd, data, size);
        }
        // A short write is not an error by itself. The caller must come back for the rest, and
        // there it meets the failure: of 100002 bytes offered at once, 50001 reach the disk first,
        // so a partly filled temporary file exists to be cleaned up.
        if (!wroteSome_) {
            wroteSome_ = true;
            return FileCalls::Write(fd, data, size / 2);
        }
        return Fail();
    }
    int Fsync(int fd) override { return step_ == Step::kFsync ? Fail() : FileCalls::Fsync(fd); }
    int Close(int fd) override {
        // The real close comes first so that no descriptor leaks, and so that it cannot overwrite
        // the errno that Fail sets afterwards.
        const int result = FileCalls::Close(fd);  // the descriptor is gone either way
        return step_ == Step::kClose ? Fail() : result;
    }
    int Rename(const std::string& from, const std::string& to) override {
        // The real rename is not attempted, so the target keeps its old content and the complete
        // temporary file is left for ReplaceFile to remove.
        return step_ == Step::kRename ? Fail() : FileCalls::Rename(from, to);
    }

private:
    // Fails the way the system calls do, with -1 and the reason in errno.
    int Fail() const {
        errno = error_;
        return -1;
    }

    Step step_;
    int error_;
    bool wroteSome_ = false;
};

struct FailureCase {
    const char* name;
    Step step;
    int error;
    // Compared with the whole text returned, not searched for in it.
    const char* cause;
};
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class ReplaceFileFailure : public ReplaceFileTest,
                           public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ReplaceFileFailure, KeepsTheOldFileAndLeavesNoTemporaryFile) {
    for (const bool existed : {true, false}) {
        SCOPED_TRACE(existed ? "over an existing file" : "as a new file");
        // Clears what the first pass left behind, so that the second starts without a target.
        fs::remove(PathOf("planet.yelt"));
        if (existed) {
            WriteFile("planet.yelt", kOld);
        }
        // A new object for each pass, because wroteSome_ stays set after the first write.
        FailingCalls calls(GetParam().step, GetParam().error);
        const auto cause = ReplaceFile(PathOf("planet.yelt"), kNew, calls);
        ASSERT_TRUE(cause.has_value());
        EXPECT_EQ(*cause, GetParam().cause);
        if (existed) {
            EXPECT_EQ(Entries(), std::vector<std::string>{"planet.yelt"});
            EXPECT_EQ(ReadFile("planet.yelt"), kOld);
        } else {
            EXPECT_TRUE(Entries().empty());
        }
    }
}

// The cause has two parts: the wording before the brackets follows the step, and the one inside
// follows errno. Write, fsync and close share one wording, since in all three the data may not
// have reached the disk.
INSTANTIATE_TEST_SUITE_P(
    Steps, ReplaceFileFailure,
    ::testing::Values(FailureCase{"FullDisk", Step::kWrite, ENOSPC,
                                  "ошибка записи в файл (на диске нет места)"},
                      FailureCase{"QuotaReachedWhenFlushed", Step::kFsync, EDQUOT,
                                  "ошибка записи в файл (дисковая квота исчерпана)"},
                      FailureCase{"IoErrorOnClose", Step::kClose, EIO,
                                  "ошибка записи в файл (ошибка ввода-вывода)"},
                      FailureCase{"FolderNotWritable", Step::kCreate, EACCES,
                                  "не удаётся создать файл (нет прав на запись)"},
                      FailureCase{"ReadOnlyDisk", Step::kCreate, EROFS,
                                  "не удаётся создать файл (диск доступен только для чтения)"},
                      FailureCase{"RenameRefused", Step::kRename, EBUSY,
                                  "не удаётся заменить файл (файл или папка заняты)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReplaceFileTest, FolderTheUserCannotWriteIsReported) {
    WriteFile("planet.yelt", kOld);
    // The folder can still be listed and entered, but no file can be created in it. Root is not
    // bound by such permissions, hence the check with access and the skip.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    if (::access(dir_.c_str(), W_OK) == 0) {
        GTEST_SKIP() << "this user may write into any folder";
    }
    const auto cause = ReplaceFile(PathOf("planet.yelt"), kNew);
    ASSERT_TRUE(cause.has_value());
    EXPECT_EQ(*cause, "не удаётся создать файл (нет прав на запись)");
    EXPECT_EQ(ReadFile("planet.yelt"), kOld);
}

TEST_F(ReplaceFileTest, MissingFolderIsReported) {
    // The missing folder is reported and not created, which is why the listing below must be
    // empty.
    const auto cause = ReplaceFile(PathOf("absent/planet.yelt"), kNew);
    ASSERT_TRUE(cause.has_value());
    EXPECT_EQ(*cause, "не удаётся создать файл (нет такой папки)");
    EXPECT_TRUE(Entries().empty());
}

TEST_F(ReplaceFileTest, TargetThatIsNoRegularFileIsRefusedBeforeAnythingIsWritten) {
    fs::create_directory(PathOf("folder.yelt"));
    WriteFile("folder.yelt/inside", kOld);
    // Opening a pipe for writing waits until someone reads from it, so the kind of target has to
    // be checked before it is opened, or this test would hang.
    ASSERT_EQ(::mkfifo(PathOf("pipe.yelt").c_str(), 0600), 0);

    EXPECT_EQ(ReplaceFile(PathOf("folder.yelt"), kNew), "это папка, а не файл");
    EXPECT_EQ(ReplaceFile(PathOf("pipe.yelt"), kNew), "это канал, а не обычный файл");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"folder.yelt", "pipe.yelt"}));
    EXPECT_EQ(ReadFile("folder.yelt/inside"), kOld);
    EXPECT_TRUE(fs::is_fifo(PathOf("pipe.yelt")));
}

// --- How a replacement goes -------------------------------------------------------------------

// Records the calls, naming each file by its role: the target's folder, the target, or the
// temporary file (any other name in the folder).
class RecordingCalls final : public FileCalls {
public:
    // Roles are found by comparing paths as written, so both must be given in the form in which
    // ReplaceFile passes them on.
    RecordingCalls(fs::path folder, fs::path target)
        : folder_(std::move(folder)), target_(std::move(target)) {}

    int Open(const std::string& path, int flags, unsigned mode) override {
        const int fd = FileCalls::Open(path, flags, mode);
        const std::string role = Role(path);
        if (role == "TEMP") {
            EXPECT_NE(flags & O_EXCL, 0) << "the temporary file must be a new one";
        }
        // Write, Fsync and Close receive only a descriptor, so its role is remembered here. The
        // system may hand out the same number again after a close; the next open then overwrites
        // the entry.
        names_[fd] = role;
        log.push_back("open " + role);
        return fd;
    }
    std::ptrdiff_t Write(int fd, const char* data, std::size_t size) override {
        // Writes in a row to one file make a single entry, so the expected log does not depend on
        // how many calls the data takes.
        if (log.back() != "write " + names_[fd]) {
            log.push_back("write " + names_[fd]);
        }
        return FileCalls::Write(fd, data, size);
    }
    int Fsync(int fd) override {
        log.push_back("fsync " + names_[fd]);
        return FileCalls::Fsync(fd);
    }
    int Close(int fd) override {
        log.push_back("close " + names_[fd]);
        return FileCalls::Close(fd);
    }
    int Rename(const std::string& from, const std::string& to) override {
        log.push_back("rename " + Role(from) + " " + Role(to));
        return FileCalls::Rename(from, to);
    }
    int Unlink(const std::string& path) override {
        log.push_back("unlink " + Role(path));
        return FileCalls::Unlink(path);
    }

    std::vector<std::string> log;

private:
    std::string Role(const fs::path& path) const {
        if (path == folder_) {
            return "FOLDER";
        }
        if (path == target_) {
            return "TARGET";
        }
        return path.parent_path() == folder_ ? "TEMP" : "ELSEWHERE " + path.string();
    }

    fs::path folder_;
    fs::path target_;
    std::map<int, std::string> names_;
};

TEST_F(ReplaceFileTest, FlushesAndClosesTheNewFileBeforeItTakesTheTargetsPlace) {
    WriteFile("planet.yelt", kOld);
    RecordingCalls calls(dir_, PathOf("planet.yelt"));
    ASSERT_EQ(ReplaceFile(PathOf("planet.yelt"), kNew, calls), std::nullopt);
    // The order protects against a crash. Flushed before the rename, the new content is on disk by
    // the time the name points to it; flushing the folder afterwards makes the rename itself last.
    // No unlink appears, as the temporary file has become the target.
    EXPECT_EQ(calls.log, (std::vector<std::string>{"open TEMP", "write TEMP", "fsync TEMP",
                                                   "close TEMP", "rename TEMP TARGET",
                                                   "open FOLDER", "fsync FOLDER", "close FOLDER"}));
    EXPECT_EQ(ReadFile("planet.yelt"), kNew);
    EXPECT_EQ(Entries(), std::vector<std::string>{"planet.yelt"});
}

// The first name tried is taken by a file of someone else's by the time it is created.
class CollidingCalls final : public FileCalls {
public:
    int Open(const std::string& path, int flags, unsigned mode) override {
        // Happens once: taken is no longer empty on the next attempt. The file is created just
        // before the real open, which then fails because of O_EXCL.
        if ((flags & O_CREAT) != 0 && taken.empty()) {
            taken = path;
            std::ofstream(path) << "not ours";
        }
        return FileCalls::Open(path, flags, mode);
    }
    std::string taken;
};

TEST_F(ReplaceFileTest, TakesAnotherTemporaryNameWhenOneIsTaken) {
    CollidingCalls calls;
    ASSERT_EQ(ReplaceFile(PathOf("planet.yelt"), kNew, calls), std::nullopt);
    EXPECT_EQ(ReadFile("planet.yelt"), kNew);
    ASSERT_FALSE(calls.taken.empty());
    EXPECT_EQ(ReadFile(fs::path(calls.taken).filename().string()), "not ours");
    // The planet and the other file: ReplaceFile may neither overwrite nor delete a file it did
    // not create.
    EXPECT_EQ(Entries().size(), 2u);
}

TEST_F(ReplaceFileTest, KeepsThePermissionsOfTheFileItReplaces) {
    WriteFile("planet.yelt", kOld);
    // Mode 0640. The replacement is a new file with a mode of its own, so the old one has to be
    // carried over explicitly.
    fs::permissions(PathOf("planet.yelt"),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(ReplaceFile(PathOf("planet.yelt"), kNew), std::nullopt);
    EXPECT_EQ(fs::status(PathOf("planet.yelt")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(ReplaceFileTest, WritesThroughASymbolicLink) {
    fs::create_directory(PathOf("real"));
    WriteFile("real/planet.yelt", kOld);
    // Renaming onto the link would turn it into a regular file and leave the real planet old, so
    // the link must be resolved first.
    fs::create_symlink(PathOf("real/planet.yelt"), PathOf("link.yelt"));
    ASSERT_EQ(ReplaceFile(PathOf("link.yelt"), kNew), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(PathOf("link.yelt")));
    EXPECT_EQ(ReadFile("real/planet.yelt"), kNew);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"link.yelt", "real"}));
}

TEST_F(ReplaceFileTest, ReadWholeFileAppendsAllOrSaysWhyNot) {
    WriteFile("t.csv", std::string(70000, 'x') + "end");  // more than one read's buffer
    std::string bytes = "before:";
    // No value means success. The 70003 bytes are below the limit of 1048576 and are added after
    // what the string already held.
    EXPECT_FALSE(ReadWholeFile(PathOf("t.csv"), bytes, 1 << 20));
    EXPECT_EQ(bytes, "before:" + std::string(70000, 'x') + "end");

    std::string small;
    // The limit is 1000 bytes and the file has 70003. On success value_or would give an empty
    // text, which fails the comparison.
    EXPECT_EQ(ReadWholeFile(PathOf("t.csv"), small, 1000).value_or(""), "файл больше 1000 байт");
    std::string none;
    EXPECT_TRUE(ReadWholeFile(PathOf("missing.csv"), none, 1000));
    EXPECT_TRUE(ReadWholeFile(dir_.string(), none, 1000));  // a folder
    // Neither failed read may leave anything in the string.
    EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace tirhan
