#include "tools/options.h"

#include <optional>
#include <variant>

#include "sim/number_text.h"
#include "sim/settings.h"

namespace tirhan {

void RequireOutputs(const OutputCheck& check) {
    if (const auto collision = check.Collision()) {
        throw InputRefused(*collision, 2);
    }
    if (const auto refusal = check.Refusal()) {
        throw InputRefused(*refusal, 1);
    }
}

ParsedOptions ParseOptions(const std::vector<std::string>& args, std::size_t first,
                           const std::vector<OptionRule>& rules) {
    ParsedOptions parsed;
    for (std::size_t i = first; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            parsed.help = true;
            continue;
        }
        if (arg.size() < 2 || arg[0] != '-') {
            parsed.positionals.push_back(arg);
            continue;
        }
        std::string name = arg;
        std::optional<std::string> inlineValue;
        if (const auto eq = arg.find('='); eq != std::string::npos && arg.starts_with("--")) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        const OptionRule* option = nullptr;
        for (const OptionRule& candidate : rules) {
            if (candidate.name == name) {
                option = &candidate;
            }
        }
        if (option == nullptr) {
            throw UsageError("unknown option '" + name + "'");
        }
        if (!option->takesValue) {
            if (inlineValue) {
                throw UsageError("option '" + name + "' takes no value");
            }
            parsed.options.emplace_back(name, std::string());
            continue;
        }
        if (inlineValue) {
            parsed.options.emplace_back(name, *inlineValue);
        } else if (i + 1 < args.size()) {
            parsed.options.emplace_back(name, args[++i]);
        } else {
            throw UsageError("option '" + name + "' needs a value");
        }
    }
    return parsed;
}

std::uint64_t ParseUnsigned64(const std::string& text, std::string_view option) {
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
        if (const auto refusal = ApplySetting(w, s.name, s.value)) {
            throw UsageError("--set " + s.name + "=" + s.value + ": " + *refusal);
        }
    }
}

StopCondition ParseUntil(const std::string& text) {
    auto parsed = ParseStopCondition(text);
    if (auto* error = std::get_if<std::string>(&parsed)) {
        throw UsageError("option '--until': " + *error);
    }
    return std::get<StopCondition>(std::move(parsed));
}

}  // namespace tirhan
