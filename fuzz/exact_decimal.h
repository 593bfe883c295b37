// Slow, exact references for the number text: decimal text to the nearest extended value, and an
// extended value to the file's 23-character float form, both by big-integer arithmetic with one
// rounding each, sharing no code with what they check.
#pragma once

#include <string>
#include <string_view>

#include "sim/numbers.h"

namespace tirhan::fuzz {

struct ExactReading {
    enum Kind { kValue, kTooLarge, kNotANumber };
    Kind kind = kNotANumber;
    Extended value = 0;  // for kValue: the text's value, rounded once to nearest, ties to even
};

// [sign] digits [. [digits]] or [sign] . digits, then optionally E or e, [sign], digits; nothing
// else. A value that rounds beyond the largest finite extended value is too large; one below half
// the smallest subnormal is a zero of the text's sign.
ExactReading ReadDecimalExactly(std::string_view text);

// The 23-character form of a finite value: its exact decimal expansion cut to 18 significant
// digits with the 18th rounded half to even, then rounded at the 16th digit, five or more upward.
std::string FormatExactly(Extended value);

}  // namespace tirhan::fuzz
