// The runner's command-line reading: options by rule, plain numbers, comma lists, the settings of
// --set and the conditions of --until.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "observe/csv_form.h"
#include "observe/stop_condition.h"
#include "persist/output_check.h"
#include "sim/world.h"

namespace tirhan {

// A command line that cannot be carried out; the text says why.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Input or outputs refused before any work starts (OutputCheck, persist/output_check.h); the
// text is the whole message, in Russian.
class InputRefused : public std::runtime_error {
public:
    // `code`: the exit status, 1 (kExitFileError) for a file that cannot be written, 2
    // (kExitUsage) for a command that names a file twice or a folder it may not use.
    explicit InputRefused(const std::string& message, int code = 2)
        : std::runtime_error(message), code_(code) {}
    int Code() const { return code_; }

private:
    int code_;
};

// Throws InputRefused when the check refuses an output: status 2 for an output named twice,
// 1 for one that cannot be written.
void RequireOutputs(const OutputCheck& check);

// One option of a command: its name, whether a value follows it, and for the help the value's
// name and what the option does (lines apart by '\n').
struct OptionRule {
    std::string_view name;  // with the leading "--"
    bool takesValue;
    std::string_view value = {};  // "FILE"
    std::string_view help = {};
};

struct ParsedOptions {
    std::vector<std::string> positionals;
    // In command-line order, so that a later option overrides an earlier one.
    std::vector<std::pair<std::string, std::string>> options;
    bool help = false;
};

// Reads args[first...] by `rules`: an option's value follows it or its "=", a flag takes none,
// "--help" and "-h" may stand anywhere, "--" ends the options; anything else is a word. Throws
// UsageError for an unknown option, a missing value or a flag given one.
ParsedOptions ParseOptions(const std::vector<std::string>& args, std::size_t first,
                           const std::vector<OptionRule>& rules);

// Takes every "--language L" or "--language=L" out of `args` (before a "--" that ends the
// options) and chooses the last L for this process's texts (sim/words.h): "en" or "ru". Throws
// UsageError for another L or a missing one. Both programs of the runner read it first, anywhere
// on the line.
void TakeLanguage(std::vector<std::string>& args);

// A plain decimal number: digits only, at least one, no sign or spaces, within 64 bits.
std::uint64_t ParseUnsigned64(const std::string& text, std::string_view option);

// ParseUnsigned64 within least..most, refused outside with the range.
std::uint64_t ParseUnsignedIn(const std::string& text, std::string_view option, std::uint64_t least,
                              std::uint64_t most);

// A table's form by its name, "standard" or "ru" (observe/csv_form.h); anything else refused.
CsvForm ParseCsvForm(const std::string& text, std::string_view option);

std::vector<std::string> SplitCommas(const std::string& text);

// One --set: a setting's name and the text of its value.
struct SettingValue {
    std::string name;
    std::string value;
};

// "NAME=VALUE" of `option`, NAME one of SettingNames() (sim/settings.h), or in `extraNames`.
// The value is not checked here.
SettingValue ParseSettingAssignment(const std::string& text, std::string_view option,
                                    const std::vector<std::string_view>& extraNames = {});

// Applies the settings in order, each checked as its control checks it; a refusal is a
// UsageError naming the option.
void ApplySettings(World& w, const std::vector<SettingValue>& settings);

StopCondition ParseUntil(const std::string& text);

}  // namespace tirhan
