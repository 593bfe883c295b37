// A lab folder read from the disk for its chart or its window: summary.csv, contrasts.csv,
// runs.csv, each run's table run-I.csv and the name in plan.ini (observe/lab_folder.h).
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "observe/lab_folder.h"
#include "persist/planet_file.h"

namespace tirhan {

// Whether `folder` is a folder; the cause, in Russian, when not.
std::optional<std::string> NotAFolder(const std::string& folder);

// The folder's tables, strictly read; the first file that is missing or malformed stops the
// reading with its name, line and cause. plan.ini may be missing (the name is then empty).
std::variant<LabFolder, FileError> ReadLabFolder(const std::string& folder);

}  // namespace tirhan
