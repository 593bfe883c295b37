/*
 * Decides before any work starts whether a command's outputs may be written to their paths. The
 * caller registers inputs and outputs with chained calls that fill entries_, then asks for Refusal
 * or Collision, which both run First. First goes through the outputs in the order they were
 * registered, compares each with the inputs and the earlier outputs, then, unless only collisions
 * are wanted, judges the path itself by stat() and a probe file. An empty optional means no
 * objection, and the answer holds only for the moment of asking, since the file system can change
 * afterwards.
 */
#include "persist/output_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include "persist/file_system.h"
#include "sim/words.h"

namespace tirhan {

namespace fs = std::filesystem;

namespace {

// What a path is, judged by what a link leads to.
struct Found {
    int error = 0;  // of stat(); ENOENT for an absent path
    // Filled by stat() only on success, so read it only when Exists() is true.
    struct stat status {};

    // Absent() and Exists() can both be false, for instance when stat() fails with EACCES or
    // ENOTDIR; callers handle that as a third case and report the reason.
    bool Absent() const { return error == ENOENT; }
    bool Exists() const { return error == 0; }
};

// stat() follows links, so a link whose target is gone gives ENOENT and counts as absent.
Found Look(const std::string& path) {
    Found found;
    if (::stat(path.c_str(), &found.status) != 0) {
        found.error = errno;
    }
    return found;
}

// Two paths name the same file: the same file system and file for existing ones, the same
// absolute path without links for absent ones.
bool SamePlace(const std::string& a, const std::string& b) {
    const Found fa = Look(a);
    const Found fb = Look(b);
    // Inode numbers are unique only within one file system, so the device must match too. Hard
    // links to one file also compare equal here.
    if (fa.Exists() && fb.Exists()) {
        return fa.status.st_dev == fb.status.st_dev && fa.status.st_ino == fb.status.st_ino;
    }
    if (fa.Exists() != fb.Exists()) {
        return false;
    }
    std::error_code ec;
    // Links are resolved in the part of the path that exists and the rest is kept as text, so
    // "out/new" and "out/../out/new" match before either is made.
    const fs::path pa = fs::weakly_canonical(fs::absolute(a, ec), ec);
    const fs::path pb = fs::weakly_canonical(fs::absolute(b, ec), ec);
    return pa.lexically_normal() == pb.lexically_normal();
}

// Builds the head of a message, such as: Файл "a.txt" (--out): with the reason appended by the
// caller.
std::string Named(const std::string& what, const std::string& path, const std::string& option) {
    std::string text = what + " \"" + path + "\"";
    if (!option.empty()) {
        text += " (" + option + ")";
    }
    return text + ": ";
}

// The folder a new file of that name is made in.
std::string FolderOf(const fs::path& path) {
    const fs::path parent = path.parent_path();
    // A bare name like "planet.txt" has an empty parent, and stat("") fails, so the current folder
    // is named explicitly.
    return parent.empty() ? std::string(".") : parent.string();
}

// An existing folder that takes new files, or why not.
std::optional<std::string> UsableFolder(const std::string& folder) {
    const Found found = Look(folder);
    // A missing parent folder is a refusal for a file output, whereas FolderRefusal climbs to an
    // existing ancestor.
    if (!found.Exists()) {
        return SystemReason(found.error);
    }
    if (!S_ISDIR(found.status.st_mode)) {
        return Words("OutputCheck", "часть пути не папка");
    }
    return ProbeFolder(folder);
}

std::optional<std::string> FileRefusal(const std::string& path) {
    const Found found = Look(path);
    if (found.Exists()) {
        if (!S_ISREG(found.status.st_mode)) {
            return *NotARegularFile(found.status.st_mode);
        }
        // The replacement is made beside what a link leads to.
        std::error_code ec;
        const fs::path target = fs::canonical(path, ec);
        // For a link a/out leading to b/real the folder probed is b, not a. If the link cannot be
        // resolved, the folder of the path as given is used.
        return UsableFolder(FolderOf(ec ? fs::path(path) : target));
    }
    if (!found.Absent()) {
        return SystemReason(found.error);
    }
    // Without this, FolderOf would turn an absent "new/" into "new" and the message would speak of
    // a missing folder instead of the slash.
    if (!path.empty() && path.back() == '/') {
        return Words("OutputCheck", "имя файла кончается косой чертой");
    }
    return UsableFolder(FolderOf(fs::path(path)));
}

std::optional<std::string> FolderRefusal(const std::string& path) {
    const Found found = Look(path);
    if (found.Exists()) {
        if (!S_ISDIR(found.status.st_mode)) {
            return S_ISREG(found.status.st_mode) ? Words("OutputCheck", "это файл, а не папка")
                                                 : *NotARegularFile(found.status.st_mode);
        }
        return ProbeFolder(path);
    }
    if (!found.Absent()) {
        return SystemReason(found.error);
    }
    // Made later with its missing parents: the nearest folder that exists must take new ones.
    fs::path above = fs::absolute(fs::path(path)).lexically_normal();
    // For /d/a/b where only /d exists, the first round looks at /d/a, the second finds /d and
    // probes it.
    while (true) {
        if (above.filename().empty()) {
            above = above.parent_path();  // "a/b/" names b
        }
        above = above.parent_path();
        const Found up = Look(above.string());
        if (up.Exists()) {
            if (!S_ISDIR(up.status.st_mode)) {
                return Words("OutputCheck", "часть пути не папка");
            }
            return ProbeFolder(above.string());
        }
        // The root is its own parent, so without the second condition the climb would never end.
        if (!up.Absent() || above == above.root_path()) {
            return SystemReason(up.error);
        }
    }
}

}  // namespace

// Makes a real file, because mode bits alone do not show everything that forbids it, such as a
// read-only file system.
std::optional<std::string> ProbeFolder(const std::string& folder) {
    std::random_device entropy;
    std::mt19937 random(entropy());
    // Another round happens only when the random name is already taken; other errors end the
    // search at once.
    for (int attempt = 0; attempt < 16; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, ".tirhan-probe-%08x", static_cast<unsigned>(random()));
        const std::string probe = (fs::path(folder) / name).string();
        // O_EXCL makes open() fail on a name already in use, even by a link, so the unlink below
        // removes only a file created here.
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.c_str());
            return std::nullopt;
        }
        if (errno != EEXIST) {
            return Words("OutputCheck", "в папке \"") + folder +
                   Words("OutputCheck", "\" нельзя создавать файлы (") + SystemReason(errno) + ")";
        }
    }
    return Words("OutputCheck", "в папке \"") + folder +
           Words("OutputCheck", "\" нельзя создавать файлы (") + SystemReason(EEXIST) + ")";
}

OutputCheck& OutputCheck::Input(std::string path) {
    entries_.push_back({std::move(path), {}, Use::kInput});
    return *this;
}

OutputCheck& OutputCheck::File(std::string path, std::string option, bool mayReplaceInput) {
    entries_.push_back({std::move(path), std::move(option), Use::kFile, mayReplaceInput});
    return *this;
}

OutputCheck& OutputCheck::Folder(std::string path, std::string option) {
    entries_.push_back({std::move(path), std::move(option), Use::kFolder});
    return *this;
}

std::optional<std::string> OutputCheck::Refusal() const {
    return First(false);
}

std::optional<std::string> OutputCheck::Collision() const {
    return First(true);
}

std::optional<std::string> OutputCheck::First(bool collisionsOnly) const {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (e.use == Use::kInput) {
            continue;
        }
        const std::string what =
            e.use == Use::kFile ? Words("OutputCheck", "Файл") : Words("OutputCheck", "Папка");
        for (std::size_t j = 0; j < entries_.size(); ++j) {
            const Entry& other = entries_[j];
            // With input A and outputs B and C, B is compared with A, and C with A and B. Inputs
            // are compared even when registered after the output.
            if (j == i || (other.use != Use::kInput && j > i) ||
                (other.use == Use::kInput && e.mayReplaceInput)) {
                continue;  // a pair of outputs is named once, at the later of the two
            }
            if (SamePlace(e.path, other.path)) {
                if (other.use == Use::kInput) {
                    return Named(what, e.path, e.option) +
                           Words("OutputCheck", "это входной файл команды");
                }
                return Named(what, e.path, e.option) + Words("OutputCheck", "туда же пишет ") +
                       (other.option.empty()
                            ? std::string(Words("OutputCheck", "другой выход команды"))
                            : other.option);
            }
        }
        // Collision() stops here for each output, so it never creates a probe file.
        if (collisionsOnly) {
            continue;
        }
        const auto refusal = e.use == Use::kFile ? FileRefusal(e.path) : FolderRefusal(e.path);
        if (refusal) {
            return Named(what, e.path, e.option) + *refusal;
        }
    }
    return std::nullopt;
}

}  // namespace tirhan
