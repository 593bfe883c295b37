// Plain second readings of the integer syntaxes, written apart from the code they check: digits
// are counted rather than accumulated against a limit.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tirhan::fuzz {

// A reading of unsigned digits in base 10 or 16: nothing when a character is not a digit of the
// base or there is none; `tooLong` when the value needs more significant digits than `maxDigits`.
struct DigitsReading {
    bool digits = false;
    bool tooLong = false;
    std::uint64_t value = 0;
};

inline DigitsReading ReadDigits(std::string_view text, int base, std::size_t maxDigits) {
    DigitsReading r;
    if (text.empty()) {
        return r;
    }
    std::size_t significant = 0;
    for (const char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        }
        if (digit < 0) {
            return DigitsReading{};
        }
        if (r.value != 0 || digit != 0) {
            ++significant;
        }
        if (significant > maxDigits) {
            r.tooLong = true;
        } else {
            r.value =
                r.value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        }
    }
    r.digits = true;
    return r;
}

// An optional sign and decimal digits in -2^31 .. 2^31-1. Empty when the text is not written so;
// `outOfRange` set when it is, with a value outside the range.
struct SignedReading {
    std::optional<std::int32_t> value;
    bool outOfRange = false;
};

inline SignedReading ReadSigned32(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    const DigitsReading d = ReadDigits(text, 10, 10);
    SignedReading r;
    if (!d.digits) {
        return r;
    }
    if (d.tooLong || d.value > (negative ? 2147483648ULL : 2147483647ULL)) {
        r.outOfRange = true;
        return r;
    }
    r.value = static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(d.value)
                                                 : static_cast<std::int64_t>(d.value));
    return r;
}

// Decimal digits alone in 0 .. 2^64-1, read the same way.
struct UnsignedReading {
    std::optional<std::uint64_t> value;
    bool outOfRange = false;
};

inline UnsignedReading ReadUnsigned64(std::string_view text) {
    UnsignedReading r;
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return r;
    }
    unsigned __int128 value = 0;
    for (const char c : text.substr(std::min(text.find_first_not_of('0'), text.size()))) {
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > UINT64_MAX) {
            r.outOfRange = true;
            return r;
        }
    }
    r.value = static_cast<std::uint64_t>(value);
    return r;
}

// The edit fields' syntax: leading spaces; then "+" or "-" and decimal digits of -2^31..2^31-1,
// or "$", "x", "X", "0x" or "0X" and hexadecimal digits of a 32-bit pattern; nothing after.
inline std::optional<std::int32_t> ReadWholeNumber(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    std::string_view hex;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        hex = text.substr(2);
    } else if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) {
        hex = text.substr(1);
    } else {
        return ReadSigned32(text).value;
    }
    const DigitsReading d = ReadDigits(hex, 16, 8);
    if (!d.digits || d.tooLong) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(d.value));
}

}  // namespace tirhan::fuzz
