// A lab's conditions and seed list as the command line gives them, and a condition's curve taken
// from a planet file (tools/sweep_plan.h).
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "persist/planet_file.h"
#include "tools/sweep_plan.h"

namespace tirhan {

// Gives the cause for refusing a name, or nothing when it passes; ParseCondition adds the option.
// Emptiness is checked first because front() and back() need at least one character.
std::optional<std::string> NameRefusal(const std::string& name) {
    if (name.empty()) {
        return "a condition needs a name";
    }
    for (const char c : name) {
        // Without the cast, a byte of a UTF-8 letter is negative where char is signed and would
        // count as a control character.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f ||
            std::string_view(",\":=[]#").find(c) != std::string_view::npos) {
            return "the name '" + name + "' holds '" + std::string(1, c) +
                   "' (a name is letters, digits, spaces and - _ . + ( ) / ')";
        }
    }
    if (name.front() == ' ' || name.back() == ' ' ||
        std::string_view("-+@").find(name.front()) != std::string_view::npos) {
        return "the name '" + name + "' starts or ends with a space, or starts with - + @";
    }
    return std::nullopt;
}

SweepCondition ParseCondition(const std::string& text) {
    // With no colon, find gives npos and substr takes the whole text as the name; "dry" and "dry:"
    // both return a condition without values.
    const auto colon = text.find(':');
    SweepCondition c;
    c.name = text.substr(0, colon);
    if (const auto refusal = NameRefusal(c.name)) {
        throw UsageError("option '--condition': " + *refusal);
    }
    if (colon == std::string::npos || colon + 1 == text.size()) {
        return c;
    }
    // The counts' own commas: an entry without "=" goes on with the counts before it.
    for (const std::string& part : SplitCommas(text.substr(colon + 1))) {
        // "dry:counts=4,5,6" splits into "counts=4", "5" and "6" and ends as one value, "4,5,6". A
        // bare entry after another setting goes to the parser instead.
        if (part.find('=') == std::string::npos && !c.values.empty() &&
            c.values.back().name == "counts") {
            c.values.back().value += "," + part;
            continue;
        }
        const SettingValue s = ParseSettingAssignment(part, "--condition " + c.name,
                                                      {"food", "max-size", "counts", "curve"});
        if (s.name == "curve") {
            TakeCurve(c, s.value);
        } else {
            c.values.push_back(s);
        }
    }
    return c;
}

// Expands a planet file into four settings, so the condition holds the numbers and not the file's
// name. A file that fails to load throws before the condition is touched.
void TakeCurve(SweepCondition& condition, const std::string& planet) {
    World w = MainWindowWorld();
    if (const auto error = LoadWorld(w, planet)) {
        throw InputRefused(error->Message(), 1);
    }
    // The first pair spells out its type because the braced entries after it give none to deduce.
    for (const auto& [name, value] : {std::pair<const char*, Word>{"curve-left", w.CurveLeft},
                                      {"curve-peak", w.CurvePeak},
                                      {"curve-right", w.CurveRight},
                                      {"curve-break", w.CurveBreak}}) {
        condition.values.push_back({name, std::to_string(value)});
    }
}

std::vector<std::uint64_t> ParseSeedList(const std::string& text, std::string_view option) {
    std::vector<std::uint64_t> seeds;
    for (const std::string& part : SplitCommas(text)) {
        const std::uint64_t s = ParseUnsigned64(part, option);
        // Seeds are compared as numbers, after parsing, and keep the order given: "3,9,3" throws
        // at its third entry.
        if (std::find(seeds.begin(), seeds.end(), s) != seeds.end()) {
            throw UsageError("option '" + std::string(option) + "': seed " + part +
                             " is given twice");
        }
        seeds.push_back(s);
    }
    return seeds;
}

}  // namespace tirhan
