// The asset folder beside the program: pictures, sounds and the help page.
#pragma once

#include <string>

namespace tirhan {

// The folder of the program file followed by "Source" and the path separator: everything of
// `programPath` after its last separator is dropped, then "Source/" appended.
std::string SourceDirFor(const std::string& programPath);

// The file of the asset folder that `name` names. File names in the folder are matched without
// regard to letter case ("Go.Wav" and "Go.wav" name one file); an exact match is preferred.
// Returns the full path of the file found, or sourceDir + name when there is none.
std::string AssetPath(const std::string& sourceDir, const std::string& name);

// Whether a file or folder of that name (matched as above) exists in the asset folder.
bool AssetExists(const std::string& sourceDir, const std::string& name);

}  // namespace tirhan
