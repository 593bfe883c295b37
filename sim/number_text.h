// Number text: every place that reads a number from text or writes one goes through here (the
// start fields, the planet file, the command lines). Independent of the process locale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sim/numbers.h"

namespace tirhan {

// Why a text gave no number.
enum class NumberFault {
    kNone,    // the text is a number of the asked kind and range
    kSyntax,  // it is not written as one
    kRange,   // it is written as one, but its value lies outside the type's range
};

template <typename T>
struct ParsedNumber {
    T value{};
    NumberFault fault = NumberFault::kNone;

    explicit operator bool() const { return fault == NumberFault::kNone; }
};

// An optional "+" or "-" and one or more decimal digits, nothing else (no spaces):
// -2147483648..2147483647. The planet file's integers.
ParsedNumber<std::int32_t> ParseDecimalInt32(std::string_view text);

// One or more decimal digits, nothing else (no sign, no spaces): 0..2^64-1. The command lines'
// counts and seeds.
ParsedNumber<std::uint64_t> ParseDecimalUnsigned(std::string_view text);

// [sign] digits [. digits] [E|e [sign] digits], with at least one digit before or after the
// point, as the nearest extended value (ties to even), subnormals included. A value that rounds
// beyond the largest extended is kRange; a tiny one that rounds to zero is ±0. The exponent may
// have any number of digits. No "inf", "nan" or hexadecimal floats.
ParsedNumber<Extended> ParseDecimalFloat(std::string_view text);

// Whole-number syntax of every edit field: leading spaces, then an optional "+" or "-" and
// decimal digits (-2147483648..2147483647), or, without a sign, "$", "x", "X", "0x" or "0X"
// and hexadecimal digits of a 32-bit pattern (two's complement). Nothing may follow. Every
// refusal is the same for the fields, so there is no fault to tell.
std::optional<std::int32_t> ParseWholeNumber(std::string_view text);

// Decimal digits, "-" in front of a negative value; no "+", no leading zeros.
std::string FormatInteger(std::int64_t value);

// The 23-character float form of the planet file: a space or "-", one digit, ".", 14 digits,
// "E", the exponent's sign and 4 digits. 15 significant digits: the first 18 correctly rounded,
// then rounded at the 16th, 5 or more upward. Zero (either sign) and NaN give
// " 0.00000000000000E+0000", an infinity the largest finite value of its sign.
std::string FormatFloat(Extended value);

}  // namespace tirhan
