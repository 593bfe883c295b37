// The conditions that end a run before its last tick: `extinct`, `dominant:P` (one colour class
// holds at least P % of the living population), `population>=X`, `population<=X` and `ticks:N`.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "observe/observation.h"

namespace tirhan {

struct StopCondition {
    enum class Kind { kExtinct, kDominant, kPopulationAtLeast, kPopulationAtMost, kTicks };
    Kind kind = Kind::kExtinct;
    std::uint64_t value = 0;  // P (1..100), X (0..65535) or N
    std::string text;         // as written, to say which condition stopped a run

    // Whether the condition holds for a world at `tick` whose population is `s` (its counts and
    // creatures; the rest is not read).
    bool Holds(std::uint64_t tick, const Sample& s) const;
    // Whether Holds reads the colour counts (which cost a pass over the creatures).
    bool NeedsCounts() const { return kind == Kind::kDominant; }
};

// The condition written as `text`, or why it is not one (in English, as the command line's
// other messages).
std::variant<StopCondition, std::string> ParseStopCondition(std::string_view text);

}  // namespace tirhan
