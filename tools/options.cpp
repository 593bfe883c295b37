/*
 * Turns command-line text into checked values and reports what it cannot accept by throwing, so
 * callers need no error returns. TakeLanguage edits the argument list and has to run before
 * ParseOptions, which knows --language only if a rule names it. ParseOptions yields words and
 * name-value pairs still as text; the smaller parsers then convert single values, taking the
 * option's name where they need it for the message. Settings go through two steps: the name is
 * checked when the assignment is split, the value only when it is applied to a world.
 */
#include "tools/options.h"

#include <algorithm>
#include <cxxopts.hpp>
#include <optional>
#include <variant>

#include "sim/number_text.h"
#include "sim/settings.h"
#include "sim/words.h"

namespace tirhan {

void RequireOutputs(const OutputCheck& check) {
    // Collisions are tested first, so a command with both faults ends with status 2 rather than 1.
    if (const auto collision = check.Collision()) {
        throw InputRefused(*collision, 2);
    }
    if (const auto refusal = check.Refusal()) {
        throw InputRefused(*refusal, 1);
    }
}

namespace {

// What a flag's value is when it is given none: a character no command line carries, so that a
// flag given any value ("--strict=1", "--strict=") is told apart and refused.
constexpr const char* kNoValue = "\x1f";
// The key under which the parser files bare words; ParseOptions tells them from options by it.
constexpr const char* kWords = "words";

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args, std::size_t first,
                           const std::vector<OptionRule>& rules) {
    cxxopts::Options parser("tirhan-sim");
    auto add = parser.add_options();
    for (const OptionRule& rule : rules) {
        // cxxopts wants names without the leading dashes; they are put back below so that callers
        // see the name as the rule spells it.
        const std::string name(rule.name.substr(2));
        if (rule.takesValue) {
            add(name, std::string(rule.help), cxxopts::value<std::string>());
        } else {
            // A flag is declared as a text option with an implicit value, because that keeps
            // whatever was attached to it visible for the check below. The word after a bare flag
            // is not taken as its value.
            add(name, std::string(rule.help),
                cxxopts::value<std::string>()->implicit_value(kNoValue));
        }
    }
    add("h,help", "", cxxopts::value<std::string>()->implicit_value(kNoValue));
    add(kWords, "", cxxopts::value<std::vector<std::string>>());
    parser.parse_positional(kWords);

    // The parser skips the first entry as the program's name, so one is supplied. The other
    // pointers lead into `args`, which must stay unchanged until parsing is done.
    std::vector<const char*> argv = {"tirhan-sim"};
    for (std::size_t i = first; i < args.size(); ++i) {
        argv.push_back(args[i].c_str());
    }
    std::vector<cxxopts::KeyValue> given;
    try {
        given = parser.parse(static_cast<int>(argv.size()), argv.data()).arguments();
    } catch (const cxxopts::exceptions::exception& e) {
        // Library errors become UsageError here, so callers need not know about cxxopts.
        throw UsageError(e.what());
    }

    ParsedOptions parsed;
    for (const cxxopts::KeyValue& option : given) {
        const std::string name = "--" + option.key();
        if (option.key() == kWords) {
            parsed.positionals.push_back(option.value());
            continue;
        }
        const auto rule = std::find_if(rules.begin(), rules.end(),
                                       [&](const OptionRule& r) { return r.name == name; });
        // The test for a missing rule has to come first, since it guards the use of `rule`.
        const bool flag = rule == rules.end() || !rule->takesValue;  // --help is a flag too
        if (flag && option.value() != kNoValue) {
            throw UsageError("option '" + name + "' takes no value");
        }
        // Unknown options were already refused by the parser, so a key without a rule can only be
        // the help option added above; -h arrives under its long name too.
        if (rule == rules.end()) {
            parsed.help = true;
        } else {
            parsed.options.emplace_back(name, flag ? std::string() : option.value());
        }
    }
    return parsed;
}

// Copies the arguments to keep into a new list and swaps it in at the end. With "run --language ru
// x" the caller is left with "run x". A bad value throws before the list or the chosen language
// has changed.
void TakeLanguage(std::vector<std::string>& args) {
    constexpr std::string_view kOption = "--language";
    std::vector<std::string> kept;
    std::optional<Language> language;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            // The "--" itself is kept as well, because ParseOptions still needs it to know where
            // options end.
            kept.insert(kept.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
            break;
        }
        std::optional<std::string> value;
        if (arg == kOption) {
            if (i + 1 == args.size()) {
                throw UsageError("option '--language' needs a value: en or ru");
            }
            // Steps over the value, so it is not kept as a word of its own.
            value = args[++i];
        } else if (arg.starts_with("--language=")) {
            value = arg.substr(kOption.size() + 1);
        } else {
            kept.push_back(arg);
            continue;
        }
        language = LanguageNamed(*value);
        if (!language) {
            throw UsageError("--language takes en or ru, got '" + *value + "'");
        }
    }
    // Choosing waits until the loop is over, so of several languages only the last takes effect.
    if (language) {
        ChooseLanguage(*language);
    }
    args = std::move(kept);
}

std::uint64_t ParseUnsigned64(const std::string& text, std::string_view option) {
    // The sign alone decides which message is given: "-5" is reported as out of range, while "-"
    // and "-5x" are not decimal numbers.
    const ParsedNumber<std::uint64_t> parsed = ParseDecimalUnsigned(text);
    // A negative whole number is a number, only below the range.
    const bool negative = text.size() > 1 && text[0] == '-' &&
                          text.find_first_not_of("0123456789", 1) == std::string::npos;
    if (parsed.fault == NumberFault::kSyntax && !negative) {
        throw UsageError("option '" + std::string(option) + "': '" + text +
                         "' is not a decimal number");
    }
    if (parsed.fault == NumberFault::kRange || negative) {
        throw UsageError("option '" + std::string(option) + "': '" + text +
                         "' is out of range (0.." + std::to_string(UINT64_MAX) + ")");
    }
    return parsed.value;
}

std::uint64_t ParseUnsignedIn(const std::string& text, std::string_view option, std::uint64_t least,
                              std::uint64_t most) {
    const std::uint64_t value = ParseUnsigned64(text, option);
    // Both ends of the range are allowed.
    if (value < least || value > most) {
        throw UsageError("option '" + std::string(option) + "': '" + text + "' is not " +
                         std::to_string(least) + ".." + std::to_string(most));
    }
    return value;
}

CsvForm ParseCsvForm(const std::string& text, std::string_view option) {
    if (const auto form = CsvFormNamed(text)) {
        return *form;
    }
    throw UsageError("option '" + std::string(option) + "': '" + text +
                     "' is neither standard nor ru");
}

// Empty parts are kept: "a,,b" gives three parts, "a," gives two, and an empty text gives one
// empty part, so the result is never an empty list.
std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        if (comma == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

SettingValue ParseSettingAssignment(const std::string& text, std::string_view option,
                                    const std::vector<std::string_view>& extraNames) {
    // Only the first "=" divides, so a value may contain more of them, and "NAME=" gives an empty
    // value.
    const auto eq = text.find('=');
    if (eq == std::string::npos) {
        throw UsageError("option '" + std::string(option) + "': '" + text + "' is not NAME=VALUE");
    }
    SettingValue setting{text.substr(0, eq), text.substr(eq + 1)};
    bool known = false;
    for (const auto& names : {SettingNames(), extraNames}) {
        for (const std::string_view name : names) {
            known = known || name == setting.name;
        }
    }
    // The message lists each accepted name, the extra ones last, so it follows SettingNames()
    // without upkeep here.
    if (!known) {
        std::string list;
        for (const auto& names : {SettingNames(), extraNames}) {
            for (const std::string_view name : names) {
                list += (list.empty() ? "" : ", ") + std::string(name);
            }
        }
        throw UsageError("option '" + std::string(option) + "': unknown setting '" + setting.name +
                         "' (" + list + ")");
    }
    return setting;
}

void ApplySettings(World& w, const std::vector<SettingValue>& settings) {
    for (const SettingValue& s : settings) {
        // Stops at the first refusal, with the settings before it already applied to `w`.
        if (const auto refusal = ApplySetting(w, s.name, s.value)) {
            throw UsageError("--set " + s.name + "=" + s.value + ": " + *refusal);
        }
    }
}

StopCondition ParseUntil(const std::string& text) {
    auto parsed = ParseStopCondition(text);
    // The result holds either an error text or a condition, so once the text is ruled out the get
    // below cannot throw.
    if (auto* error = std::get_if<std::string>(&parsed)) {
        throw UsageError("option '--until': " + *error);
    }
    return std::get<StopCondition>(std::move(parsed));
}

}  // namespace tirhan
