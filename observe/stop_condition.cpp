/*
 * Parses the text of a stopping rule into a StopCondition and tests such a condition against a
 * tick and a population sample. ParseStopCondition checks the number's range, so Holds compares
 * without checking it again; a refusal comes back as a message in the same variant.
 */
#include "observe/stop_condition.h"

#include <algorithm>

#include "sim/number_text.h"

namespace tirhan {

namespace {

using Kind = StopCondition::Kind;

std::optional<std::uint64_t> Number(std::string_view text, std::uint64_t low, std::uint64_t high) {
    const ParsedNumber<std::uint64_t> parsed = ParseDecimalUnsigned(text);
    if (!parsed || parsed.value < low || parsed.value > high) {
        return std::nullopt;
    }
    return parsed.value;
}

}  // namespace

bool StopCondition::Holds(std::uint64_t tick, const Sample& s) const {
    switch (kind) {
        case Kind::kExtinct:
            return s.creatures == 0;
        case Kind::kDominant: {
            // With nobody alive the comparison below would read 0 >= 0 and hold.
            if (s.creatures == 0) {
                return false;
            }
            const std::uint32_t most = *std::max_element(s.counts.begin(), s.counts.end());
            // Multiplying both sides avoids rounding a percentage: for 50 % of 7 creatures, a
            // largest class of 3 gives 300 >= 350 and fails, while 4 gives 400 and holds.
            return std::uint64_t{most} * 100 >= value * s.creatures;
        }
        case Kind::kPopulationAtLeast:
            return s.creatures >= value;
        case Kind::kPopulationAtMost:
            return s.creatures <= value;
        case Kind::kTicks:
            return tick >= value;
    }
    return false;
}

std::variant<StopCondition, std::string> ParseStopCondition(std::string_view text) {
    struct Form {
        std::string_view prefix;
        Kind kind;
        std::uint64_t low;
        std::uint64_t high;
        const char* range;
    };
    // Both bounds are inclusive. No prefix begins another, so the order of the rows does not
    // matter.
    static constexpr Form kForms[] = {
        {"dominant:", Kind::kDominant, 1, 100, "a percentage 1..100"},
        {"population>=", Kind::kPopulationAtLeast, 0, 65535, "a population 0..65535"},
        {"population<=", Kind::kPopulationAtMost, 0, 65535, "a population 0..65535"},
        {"ticks:", Kind::kTicks, 0, UINT64_MAX, "a decimal tick count"},
    };
    StopCondition condition;
    condition.text = std::string(text);
    if (text == "extinct") {
        condition.kind = Kind::kExtinct;
        return condition;
    }
    for (const Form& form : kForms) {
        if (text.starts_with(form.prefix)) {
            const std::string_view rest = text.substr(form.prefix.size());
            const auto value = Number(rest, form.low, form.high);
            // A matching prefix settles the form, so `population>=70000` gets the range message
            // and not the unknown one.
            if (!value) {
                return "condition '" + std::string(text) + "': '" + std::string(rest) +
                       "' is not " + form.range;
            }
            condition.kind = form.kind;
            condition.value = *value;
            return condition;
        }
    }
    return "unknown condition '" + std::string(text) +
           "' (extinct, dominant:P, population>=X, population<=X, ticks:N)";
}

}  // namespace tirhan
