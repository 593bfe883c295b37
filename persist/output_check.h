// The one check every writer makes before it starts work: each output is an absent path or a
// regular file (a link judged by what it leads to) in a folder that takes new files, or, for a
// folder output, an absent path or a folder; no output is one of the command's inputs or another
// of its outputs. Nothing is written or replaced by the check: proving that a folder takes new
// files creates and removes one probe file there.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tirhan {

class OutputCheck {
public:
    // A file the command reads.
    OutputCheck& Input(std::string path);
    // A file the command writes or replaces whole; `option` names it in the message ("--out"),
    // empty where the command has no option for it (a save dialog). With `mayReplaceInput` it
    // may be one of the inputs, which the command reads whole before it writes (a run that
    // writes its planet back over the file it loaded).
    OutputCheck& File(std::string path, std::string option = {}, bool mayReplaceInput = false);
    // A folder the command writes files into, made when it is absent.
    OutputCheck& Folder(std::string path, std::string option = {});

    // Nothing when every output may be written; otherwise why not, in Russian, naming the path
    // and what it is, for the first output refused.
    std::optional<std::string> Refusal() const;
    // The same, for the one fault that lies in the command alone: an output that is one of its
    // inputs or another of its outputs.
    std::optional<std::string> Collision() const;

private:
    std::optional<std::string> First(bool collisionsOnly) const;

    enum class Use { kInput, kFile, kFolder };
    struct Entry {
        std::string path;
        std::string option;
        Use use;
        bool mayReplaceInput = false;
    };
    std::vector<Entry> entries_;
};

// Whether a new file can be made in `folder` (an existing folder): a probe file is created there
// and removed at once. Nothing when it can, otherwise why not, naming the folder, in Russian.
std::optional<std::string> ProbeFolder(const std::string& folder);

}  // namespace tirhan
