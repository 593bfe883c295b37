// The runner's commands as tables: each command's options, which the command line is read by
// (ParseOptions, tools/options.h), with the words that `tirhan-sim COMMAND --help` shows for
// them; and `tirhan-sim --help`, every command's table with the settings and the conditions.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/options.h"

namespace tirhan {

struct CommandTable {
    std::string_view name;      // "new"
    std::string_view synopsis;  // after "tirhan-sim ", its lines apart by '\n'
    std::string_view summary;   // what it does, its lines apart by '\n'
    // The words that are no options (FILE, TABLE.csv), with what they are; for the help only.
    std::vector<std::pair<std::string_view, std::string_view>> words;
    std::vector<OptionRule> options;
    std::string_view notes;   // below the options, its lines apart by '\n'
    bool settings = false;    // takes --set: the help lists the settings
    bool conditions = false;  // takes --until: the help lists the conditions
};

// The table of "new", "run", "sweep", "chart", "compare" or "render".
const CommandTable& CommandTableOf(std::string_view command);

// What `tirhan-sim COMMAND --help` shows: that command's synopsis, options and their words only.
std::string CommandUsage(std::string_view command);

// What `tirhan-sim --help` shows: every command and option.
std::string Usage();

}  // namespace tirhan
