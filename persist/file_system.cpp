/*
 * Reads regular files and replaces them through POSIX calls, turning each failure it reports into
 * a Russian message. A replacement goes through Open, Append any number of times and Commit;
 * ReplaceFile runs all three for bytes already in memory. Between the steps fd_ and temporary_
 * record what still has to be closed and deleted, and Abandon, called on a failed write or commit
 * and by the destructor, clears whatever they name. Creating, writing, flushing, renaming and
 * deleting go through FileCalls, while reading and the look at the existing target call the system
 * directly.
 */
#include "persist/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include "sim/words.h"

namespace tirhan {

namespace {

// Takes the error as a number rather than reading errno itself, since cleaning up before the
// message is built may change errno.
std::string Failure(const char* what, int error) {
    return std::string(what) + " (" + SystemReason(error) + ")";
}

// The temporary file's name: the target's name, a random part and ".tmp".
std::string TemporaryName(const std::filesystem::path& target, std::mt19937_64& random) {
    char suffix[24];
    // Only the low 32 bits are used, so the suffix has a fixed length of 13 characters: 0x1a2b
    // gives ".00001a2b.tmp".
    std::snprintf(suffix, sizeof suffix, ".%08llx.tmp",
                  static_cast<unsigned long long>(random() & 0xFFFFFFFFu));
    std::filesystem::path temporary = target;
    // += adds to the name without a separator, so the temporary file lies in the target's own
    // folder; a rename cannot cross file systems.
    temporary += suffix;
    return temporary.string();
}

// Writes every byte; false with errno set when the file takes no more.
bool WriteAll(FileCalls& calls, int fd, std::string_view bytes) {
    // One call may take only part of the bytes: if 4 of 10 are written, the view shrinks to the
    // last 6 and the loop goes on. Empty input makes no call and succeeds.
    while (!bytes.empty()) {
        const std::ptrdiff_t written = calls.Write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            // A signal came before anything was written, so the same bytes are offered again.
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (written == 0) {
            errno = ENOSPC;  // a regular file that takes nothing has no room left
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

std::optional<std::string> NotARegularFile(unsigned mode) {
    // No value is the good answer here, so callers can write "if (const auto kind = ...)" and use
    // the text as the refusal.
    if (S_ISREG(mode)) {
        return std::nullopt;
    }
    if (S_ISDIR(mode)) {
        return Words("FileSystem", "это папка, а не файл");
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return Words("FileSystem", "это устройство, а не обычный файл");
    }
    if (S_ISFIFO(mode)) {
        return Words("FileSystem", "это канал, а не обычный файл");
    }
    if (S_ISSOCK(mode)) {
        return Words("FileSystem", "это сокет, а не обычный файл");
    }
    return Words("FileSystem", "это не обычный файл");
}

std::string SystemReason(int error) {
    switch (error) {
        case ENOSPC:
            return Words("FileSystem", "на диске нет места");
        case EDQUOT:
            return Words("FileSystem", "дисковая квота исчерпана");
        case EFBIG:
            return Words("FileSystem", "файл больше, чем позволено (ограничение размера файлов)");
        // The wording of the table suits writing: a missing right is called a right to write, and
        // ENOENT below speaks of the folder, since creating a file fails that way when its folder
        // is absent.
        case EACCES:
        case EPERM:
            return Words("FileSystem", "нет прав на запись");
        case EROFS:
            return Words("FileSystem", "диск доступен только для чтения");
        case ENOENT:
            return Words("FileSystem", "нет такой папки");
        case ENOTDIR:
            return Words("FileSystem", "часть пути не папка");
        case ENAMETOOLONG:
            return Words("FileSystem", "слишком длинное имя");
        case ELOOP:
            return Words("FileSystem", "слишком много символических ссылок подряд");
        case EISDIR:
            return Words("FileSystem", "на месте файла папка");
        case EEXIST:
            return Words("FileSystem", "такой файл уже есть");
        case ENOTEMPTY:
            return Words("FileSystem", "папка не пуста");
        case EBUSY:
            return Words("FileSystem", "файл или папка заняты");
        case ETXTBSY:
            return Words("FileSystem", "файл занят работающей программой");
        case EXDEV:
            return Words("FileSystem", "файлы на разных дисках");
        case EIO:
            return Words("FileSystem", "ошибка ввода-вывода");
        case EMFILE:
        case ENFILE:
            return Words("FileSystem", "открыто слишком много файлов");
        case ENOMEM:
            return Words("FileSystem", "недостаточно памяти");
        case EINTR:
            return Words("FileSystem", "прервано сигналом");
        case ENXIO:
        case ENODEV:
            return Words("FileSystem", "нет такого устройства");
        case EBADF:
            return Words("FileSystem", "файл не открыт");
        case EINVAL:
            return Words("FileSystem", "файловая система не поддерживает это действие");
        // On Linux EWOULDBLOCK has the same value, so it needs no case and could not have one.
        case EAGAIN:
            return Words("FileSystem", "ресурс временно недоступен");
        case EOVERFLOW:
            return Words("FileSystem", "файл слишком велик для этой программы");
        // An error without an entry still shows its number, so it can be looked up.
        default:
            return Words("FileSystem", "системная ошибка ") + std::to_string(error);
    }
}

// Leaves one of two states: fd_ open and refusal_ empty, or fd_ at -1 and refusal_ saying why.
// Read and the destructor go by fd_ alone.
InputFile::InputFile(const std::string& fileName) {
    // Without O_NONBLOCK, opening a pipe would wait for a writer.
    fd_ = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0) {
        refusal_ = Words("FileSystem", "не удаётся открыть файл");
        return;
    }
    struct stat status {};
    // Asks about the open descriptor, not the name, so the file checked is the very one that will
    // be read even if the name changes hands in between.
    if (::fstat(fd_, &status) != 0) {
        refusal_ = Words("FileSystem", "не удаётся открыть файл");
    } else if (const auto kind = NotARegularFile(status.st_mode)) {
        refusal_ = *kind;
    }
    if (!refusal_.empty()) {
        ::close(fd_);
        // Without this the destructor would close the same number a second time, and Read would
        // try to use it.
        fd_ = -1;
    }
}

InputFile::~InputFile() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

// Gives the number of bytes read, 0 at the end of the file, and -1 on an error or when the file
// was refused.
std::ptrdiff_t InputFile::Read(char* buffer, std::size_t size) {
    if (fd_ < 0) {
        return -1;
    }
    while (true) {
        const ssize_t got = ::read(fd_, buffer, size);
        if (got >= 0 || errno != EINTR) {
            return got;
        }
    }
}

int FileCalls::Open(const std::string& path, int flags, unsigned mode) {
    return ::open(path.c_str(), flags, static_cast<mode_t>(mode));
}

std::ptrdiff_t FileCalls::Write(int fd, const char* data, std::size_t size) {
    return ::write(fd, data, size);
}

int FileCalls::Fsync(int fd) {
    return ::fsync(fd);
}

int FileCalls::Close(int fd) {
    return ::close(fd);
}

int FileCalls::Rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str());
}

int FileCalls::Unlink(const std::string& path) {
    return ::unlink(path.c_str());
}

// Made at the first call and kept until the program ends, so the reference a FileReplacement holds
// stays good.
FileCalls& SystemFileCalls() {
    static FileCalls calls;
    return calls;
}

// Touches no file yet. `calls` is held by reference and is still needed by the destructor, so it
// must outlive this object.
FileReplacement::FileReplacement(std::string fileName, FileCalls& calls)
    : fileName_(std::move(fileName)), calls_(calls) {}

FileReplacement::~FileReplacement() {
    Abandon();
}

// Each half acts only on what is still held and then forgets it, so a second call does nothing,
// and neither does the destructor after a successful Commit. Results are ignored and errno may
// change, so callers take the error they mean to report first.
void FileReplacement::Abandon() {
    if (fd_ >= 0) {
        calls_.Close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        calls_.Unlink(temporary_);
        temporary_.clear();
    }
}

// Call it once per object: fd_ and temporary_ are simply set anew at the end.
std::optional<std::string> FileReplacement::Open() {
    namespace fs = std::filesystem;
    fs::path target(fileName_);
    std::error_code ec;
    // Renaming over a link would replace the link itself, so the file at the end of the chain
    // becomes the target. If the link leads nowhere, canonical fails, the link's own name stays
    // the target, and Commit puts the file in the link's place.
    if (fs::is_symlink(target, ec)) {
        const fs::path resolved = fs::canonical(target, ec);
        if (!ec) {
            target = resolved;
        }
    }
    target_ = target.string();
    struct stat existing {};
    // A stat that fails for any reason counts as "no such file"; a real obstacle, such as an
    // absent folder, then shows up when the temporary file is created.
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists) {
        if (const auto kind = NotARegularFile(existing.st_mode)) {
            return *kind;
        }
    }

    std::random_device entropy;
    std::mt19937_64 random((std::uint64_t{entropy()} << 32) ^ entropy());
    std::string temporary;
    int fd = -1;
    // O_EXCL makes the call fail when the name is taken, so no other file is ever opened or
    // overwritten. Only that failure is worth another random name, at most 16 in all; any other
    // error ends the loop at once.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = TemporaryName(target, random);
        fd = calls_.Open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        return Failure(Words("FileSystem", "не удаётся создать файл"), errno);
    }
    // Set only now that the file exists, so Abandon never deletes a file this object did not
    // create.
    fd_ = fd;
    temporary_ = temporary;
    // The umask does not apply to fchmod: a target with mode 0640 passes it on, where creation
    // under umask 022 would have given 0644. The mask 07777 drops the file type bits from st_mode.
    if (exists) {
        ::fchmod(fd, existing.st_mode & 07777);  // best effort: the umask's mode otherwise
    }
    return std::nullopt;
}

std::optional<std::string> FileReplacement::Append(std::string_view bytes) {
    // True before Open, after a failure and after Commit; each is answered as a file that is not
    // open.
    if (fd_ < 0) {
        return Failure(Words("FileSystem", "ошибка записи в файл"), EBADF);
    }
    if (!WriteAll(calls_, fd_, bytes)) {
        // Saved first, because Abandon closes and deletes and may overwrite errno.
        const int error = errno;
        Abandon();
        return Failure(Words("FileSystem", "ошибка записи в файл"), error);
    }
    return std::nullopt;
}

std::optional<std::string> FileReplacement::Commit() {
    namespace fs = std::filesystem;
    if (fd_ < 0) {
        return Failure(Words("FileSystem", "ошибка записи в файл"), EBADF);
    }
    // `error` is passed by value, so errno is read at the call, before Abandon can change it.
    auto abandon = [&](const char* what, int error) {
        Abandon();
        return Failure(what, error);
    };
    // Must come before the rename. Otherwise a crash could leave the target's name on a file whose
    // bytes had not reached the disk, with the old contents gone.
    if (calls_.Fsync(fd_) != 0) {
        return abandon(Words("FileSystem", "ошибка записи в файл"), errno);
    }
    const int fd = fd_;
    // Forgotten before the call, since a descriptor must not be closed again even if Close reports
    // an error: its number may already belong to another file.
    fd_ = -1;
    if (calls_.Close(fd) != 0) {
        return abandon(Words("FileSystem", "ошибка записи в файл"), errno);
    }
    if (calls_.Rename(temporary_, target_) != 0) {
        return abandon(Words("FileSystem", "не удаётся заменить файл"), errno);
    }
    // The temporary name is gone after the rename, so Abandon must have nothing left to delete.
    temporary_.clear();

    // The new name must reach the disk too. The file is replaced by now whatever happens here,
    // and some file systems cannot flush a folder, so a failure is not reported.
    const fs::path target(target_);
    // A bare file name has no parent path, and its folder is then the current one.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const int folderFd = calls_.Open(folder.string(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (folderFd >= 0) {
        calls_.Fsync(folderFd);
        calls_.Close(folderFd);
    }
    return std::nullopt;
}

std::optional<std::string> ReplaceFile(const std::string& fileName, std::string_view bytes,
                                       FileCalls& calls) {
    // Whichever step fails, this object's destructor removes what is left on the way out.
    FileReplacement file(fileName, calls);
    if (auto failure = file.Open()) {
        return failure;
    }
    if (auto failure = file.Append(bytes)) {
        return failure;
    }
    return file.Commit();
}

std::optional<std::string> ReadWholeFile(const std::string& fileName, std::string& bytes,
                                         std::size_t largest) {
    InputFile in(fileName);
    if (!in.Refusal().empty()) {
        return in.Refusal();
    }
    char buffer[1 << 16];
    while (true) {
        const std::ptrdiff_t n = in.Read(buffer, sizeof buffer);
        if (n < 0) {
            return Words("FileSystem", "ошибка чтения файла");
        }
        if (n == 0) {
            return std::nullopt;
        }
        // Checked before the append, so `bytes` is not pushed past the limit; what it held on
        // entry counts too. A total of exactly `largest` passes. The length comes from what was
        // read, not from the file's stated size, so a file that grows meanwhile is still held to
        // the limit.
        if (bytes.size() + static_cast<std::size_t>(n) > largest) {
            constexpr std::size_t kMebibyte = std::size_t{1} << 20;
            // The limit is told in the largest unit that divides it evenly: 2147483648 as 2 GiB,
            // 5242880 as 5 MiB, 1000 as plain bytes.
            return Words("FileSystem", "файл больше ") +
                   (largest % (kMebibyte << 10) == 0
                        ? std::to_string(largest >> 30) + Words("FileSystem", " ГиБ")
                    : largest % kMebibyte == 0
                        ? std::to_string(largest >> 20) + Words("FileSystem", " МиБ")
                        : std::to_string(largest) + Words("FileSystem", " байт"));
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace tirhan
