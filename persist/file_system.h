// The planet file's way to the operating system: a regular file opened for reading, and a file
// replaced all or nothing and durably. The one part of the core that uses POSIX calls (the
// standard library can neither flush a file to the disk nor tell a device from a file it opens).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "persist/value_reader.h"

namespace tirhan {

// The cause of a failed system call (its errno value), in Russian: the one table of the causes
// the programs meet, for every message a user sees.
std::string SystemReason(int error);

// What a file of this type (st_mode) is, when it is not a regular file, in Russian.
std::optional<std::string> NotARegularFile(unsigned mode);

// A file opened for reading, refused unless it is a regular file: a folder, a device or a pipe
// would never end or block the reader. Opening never blocks, not even on a pipe.
class InputFile final : public ByteSource {
public:
    explicit InputFile(const std::string& fileName);
    ~InputFile() override;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Empty when the file is open; otherwise why not, in Russian.
    const std::string& Refusal() const { return refusal_; }

    std::ptrdiff_t Read(char* buffer, std::size_t size) override;

private:
    int fd_ = -1;
    std::string refusal_;
};

// The whole of the regular file `fileName`, at most `largest` bytes, appended to `bytes`; nothing
// on success, otherwise why not, in Russian (and `bytes` may hold a part).
std::optional<std::string> ReadWholeFile(const std::string& fileName, std::string& bytes,
                                         std::size_t largest);

// The calls a replacement makes, as a seam: the real POSIX calls, or a test's that fail on
// purpose. Each behaves as its POSIX namesake: -1 with errno set on failure.
class FileCalls {
public:
    virtual ~FileCalls() = default;
    virtual int Open(const std::string& path, int flags, unsigned mode);  // mode: of a new file
    virtual std::ptrdiff_t Write(int fd, const char* data, std::size_t size);
    virtual int Fsync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const std::string& from, const std::string& to);
    virtual int Unlink(const std::string& path);
};

FileCalls& SystemFileCalls();

// Replaces the file `fileName` (through a symbolic link, its target) by `bytes`, all or nothing:
// a temporary file with a unique name in the target's folder is written, flushed to the disk and
// closed, then renamed over the target, and the folder is flushed. An existing target keeps its
// permissions. On failure the target is untouched, the temporary file is gone, and the result
// says why, in Russian; a target that is not a regular file is refused before anything is
// written.
std::optional<std::string> ReplaceFile(const std::string& fileName, std::string_view bytes,
                                       FileCalls& calls = SystemFileCalls());

// The same replacement written piece by piece, for output too large to hold at once: Open makes
// the temporary file (or refuses a target that is not a regular file), Append adds bytes to it,
// Commit flushes it, renames it over the target and flushes the folder. A failure, or the
// object's end without a Commit, removes the temporary file and leaves the target untouched.
// Each step returns nothing on success, otherwise the reason, in Russian.
class FileReplacement {
public:
    explicit FileReplacement(std::string fileName, FileCalls& calls = SystemFileCalls());
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    std::optional<std::string> Open();
    std::optional<std::string> Append(std::string_view bytes);
    std::optional<std::string> Commit();

private:
    void Abandon();

    std::string fileName_;
    FileCalls& calls_;
    std::string target_;     // the file replaced: fileName_, or the file its link names
    std::string temporary_;  // while it exists
    int fd_ = -1;            // while it is open
};

}  // namespace tirhan
