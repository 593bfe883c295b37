#include "scene/asset_folder.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace tirhan {

namespace {

namespace fs = std::filesystem;

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringAsciiCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// The name under which `name` lies in the folder: itself when a file or folder of exactly that
// name exists, else the first (in byte order, so the choice does not depend on the order in which
// the folder is listed) entry whose name equals it ignoring ASCII letter case.
std::optional<std::string> FindInFolder(const std::string& sourceDir, const std::string& name) {
    if (name.empty()) {
        return std::nullopt;
    }
    std::error_code error;
    if (fs::exists(fs::path(sourceDir + name), error)) {
        return name;
    }
    const fs::path folder = sourceDir.empty() ? fs::path(".") : fs::path(sourceDir);
    fs::directory_iterator entry(folder, error);
    std::optional<std::string> found;
    for (const fs::directory_iterator end; !error && entry != end; entry.increment(error)) {
        std::string candidate = entry->path().filename().string();
        if (EqualIgnoringAsciiCase(candidate, name) && (!found || candidate < *found)) {
            found = std::move(candidate);
        }
    }
    return found;
}

}  // namespace

std::string SourceDirFor(const std::string& programPath) {
    const auto slash = programPath.find_last_of('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : programPath.substr(0, slash + 1);
    return folder + "Source/";
}

std::string AssetPath(const std::string& sourceDir, const std::string& name) {
    return sourceDir + FindInFolder(sourceDir, name).value_or(name);
}

bool AssetExists(const std::string& sourceDir, const std::string& name) {
    return FindInFolder(sourceDir, name).has_value();
}

}  // namespace tirhan
