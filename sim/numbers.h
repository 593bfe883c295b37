// Number rules shared by every pass: 80-bit extended floats, round-half-even conversions and the
// wrapping widths of the world's counters.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace tirhan {

// The world's floats are the x87 80-bit extended type: a 64-bit significand and a 15-bit
// exponent. Everything the passes compute is rounded to that precision, so a build where
// long double is anything else would give other bytes.
using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64, "long double must be 80-bit extended");
static_assert(std::numeric_limits<Extended>::max_exponent == 16384,
              "long double must be 80-bit extended");
static_assert(std::numeric_limits<Extended>::is_iec559, "long double must be IEEE extended");

using Word = std::uint16_t;  // counters, sizes and clocks: unsigned 16-bit, arithmetic wraps
using Flag = std::uint8_t;   // flags: one byte, 0 or 1 (a file may bring other values)

// The nearest whole number, ties to even (0.5 -> 0, 1.5 -> 2, -1.5 -> -2). Uses the default
// rounding mode, which nothing in the program changes. A value outside the 64-bit range (only a
// hand-made file can bring one) gives the x86 "integer indefinite" result without undefined
// behaviour.
inline std::int64_t RoundToInt(Extended x) {
    return std::llrint(x);
}

// Adds a whole number to a signed 32-bit position, wrapping modulo 2^32.
inline std::int32_t WrapAdd32(std::int32_t a, std::int64_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

inline Word WrapWord(std::int64_t v) {
    return static_cast<Word>(static_cast<std::uint64_t>(v));
}

}  // namespace tirhan
