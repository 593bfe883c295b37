// The start dialog's number syntax and the checks its confirm step runs before a world is seeded.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sim/simulation.h"

namespace tirhan {

// Whole-number syntax of every edit field: leading spaces, then an optional "+" or "-" and
// decimal digits (-2147483648..2147483647), or, without a sign, "$", "x", "X", "0x" or "0X"
// and hexadecimal digits of a 32-bit pattern (two's complement). Nothing may follow.
std::optional<std::int32_t> ParseWholeNumber(std::string_view text);

// The texts of the dialog's fields: the 48 counts in colour order, the food and the maximum size.
struct StartFields {
    std::array<std::string, kColorCount> counts;
    std::string food;
    std::string maxSize;
};

StartFields DefaultStartFields();  // 48 counts of "2", food "100", size "15"

struct StartValues {
    ColorCounts counts{};
    Word food = 0;
    Word maxSize = 0;
};

struct StartCheck {
    std::optional<StartValues> values;  // set when every check passed
    std::string message;                // the refusal, when one failed
};

// The confirm step's checks, in order; the first that fails gives its message.
StartCheck CheckStartFields(const StartFields& fields);

}  // namespace tirhan
