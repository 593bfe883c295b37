#include "sim/number_text.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace tirhan {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits in `base` that make up the whole of `digits`, with std::from_chars: exact, no sign, no
// prefix, no spaces, no locale.
template <typename T>
ParsedNumber<T> UnsignedDigits(std::string_view digits, int base) {
    ParsedNumber<T> result;
    const char* const end = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(digits.data(), end, result.value, base);
    if (ec == std::errc::invalid_argument || ptr != end) {
        result.fault = NumberFault::kSyntax;
    } else if (ec == std::errc::result_out_of_range) {
        result.fault = NumberFault::kRange;
    }
    return result;
}

// Powers of ten that decide a decimal float without converting it: a value of 10^4933 or more
// lies beyond the largest extended (1.19 * 10^4932), one below 10^-4951 under half the smallest
// subnormal (3.65 * 10^-4951), so it rounds to zero.
constexpr std::int64_t kLargestPowerInRange = 4932;
constexpr std::int64_t kLargestPowerRoundingToZero = -4952;

// A written exponent beyond this is taken as this: with a text far shorter than 10^14
// characters, the value still lies far outside the extended range on the same side.
constexpr std::uint64_t kExponentCap = 1'000'000'000'000'000;

}  // namespace

ParsedNumber<std::int32_t> ParseDecimalInt32(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const ParsedNumber<std::uint64_t> magnitude = UnsignedDigits<std::uint64_t>(text, 10);
    ParsedNumber<std::int32_t> result;
    result.fault = magnitude.fault;
    if (!magnitude) {
        return result;
    }
    const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    if (magnitude.value > limit) {
        result.fault = NumberFault::kRange;
        return result;
    }
    const auto value = static_cast<std::int64_t>(magnitude.value);
    result.value = static_cast<std::int32_t>(negative ? -value : value);
    return result;
}

ParsedNumber<std::uint64_t> ParseDecimalUnsigned(std::string_view text) {
    return UnsignedDigits<std::uint64_t>(text, 10);
}

ParsedNumber<Extended> ParseDecimalFloat(std::string_view text) {
    ParsedNumber<Extended> result;
    result.fault = NumberFault::kSyntax;
    const std::size_t n = text.size();
    std::size_t i = 0;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    // The value is `digits` (the mantissa's digits without leading zeros) times 10^scale.
    std::string digits;
    std::int64_t scale = 0;
    std::size_t mantissaDigits = 0;
    auto takeDigit = [&](char c) {
        ++mantissaDigits;
        if (!digits.empty() || c != '0') {
            digits += c;
        }
    };
    for (; i < n && IsDigit(text[i]); ++i) {
        takeDigit(text[i]);
    }
    if (i < n && text[i] == '.') {
        for (++i; i < n && IsDigit(text[i]); ++i) {
            takeDigit(text[i]);
            --scale;
        }
    }
    if (mantissaDigits == 0) {
        return result;
    }
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        const ParsedNumber<std::uint64_t> exponent =
            UnsignedDigits<std::uint64_t>(text.substr(i), 10);
        if (exponent.fault == NumberFault::kSyntax) {
            return result;
        }
        const auto magnitude = static_cast<std::int64_t>(
            exponent && exponent.value < kExponentCap ? exponent.value : kExponentCap);
        scale += negativeExponent ? -magnitude : magnitude;
        i = n;
    }
    if (i != n) {
        return result;
    }
    result.fault = NumberFault::kNone;

    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++scale;
    }
    const Extended zero = negative ? -0.0L : 0.0L;
    if (digits.empty()) {
        result.value = zero;
        return result;
    }
    const std::int64_t power = scale + static_cast<std::int64_t>(digits.size()) - 1;
    if (power > kLargestPowerInRange) {
        result.fault = NumberFault::kRange;
        return result;
    }
    if (power <= kLargestPowerRoundingToZero) {
        result.value = zero;
        return result;
    }

    // glibc's strtold rounds correctly over the whole extended range, subnormals included. The
    // text handed to it has no decimal point, the one thing of it that depends on the locale.
    // (std::from_chars for long double is strtold inside, but it gives no value at all for a
    // result below the normal range.)
    digits += 'e';
    digits += std::to_string(scale);
    const int savedErrno = errno;
    char* end = nullptr;
    const Extended magnitude = std::strtold(digits.c_str(), &end);
    errno = savedErrno;
    if (end != digits.c_str() + digits.size()) {
        result.fault = NumberFault::kSyntax;
        return result;
    }
    if (std::isinf(magnitude)) {
        result.fault = NumberFault::kRange;
        return result;
    }
    result.value = negative ? -magnitude : magnitude;
    return result;
}

std::optional<std::int32_t> ParseWholeNumber(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view rest = text.substr(start);
    std::string_view hexDigits;
    if (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X') {
        hexDigits = rest.substr(1);
    } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        hexDigits = rest.substr(2);
    } else {
        const ParsedNumber<std::int32_t> decimal = ParseDecimalInt32(rest);
        return decimal ? std::optional<std::int32_t>(decimal.value) : std::nullopt;
    }
    const ParsedNumber<std::uint32_t> pattern = UnsignedDigits<std::uint32_t>(hexDigits, 16);
    if (!pattern) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(pattern.value);
}

std::string FormatInteger(std::int64_t value) {
    std::array<char, 24> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), written.ptr);
}

std::string FormatFloat(Extended value) {
    if (std::isnan(value)) {
        value = 0;
    } else if (std::isinf(value)) {
        value = value < 0 ? -std::numeric_limits<Extended>::max()
                          : std::numeric_limits<Extended>::max();
    }
    if (value == 0) {
        return " 0.00000000000000E+0000";
    }

    // Eighteen significant digits, correctly rounded: "d.ddddddddddddddddde±x..."
    char scientific[40];
    const auto written = std::to_chars(scientific, scientific + sizeof scientific, std::fabs(value),
                                       std::chars_format::scientific, 17);
    std::array<char, 18> digits{};
    digits[0] = scientific[0];
    for (int i = 1; i < 18; ++i) {
        digits[i] = scientific[i + 1];
    }
    int exponent = 0;
    std::from_chars(scientific + 20 + (scientific[20] == '+' ? 1 : 0), written.ptr, exponent);

    // Then rounded at the sixteenth digit, five or more upward.
    if (digits[15] >= '5') {
        int i = 14;
        while (i >= 0 && digits[i] == '9') {
            digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            ++digits[i];
        } else {
            digits[0] = '1';
            ++exponent;
        }
    }

    std::string text;
    text.reserve(23);
    text += value < 0 ? '-' : ' ';
    text += digits[0];
    text += '.';
    text.append(digits.data() + 1, 14);
    text += 'E';
    text += exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    char exponentDigits[4];
    for (int i = 3, rest = magnitude; i >= 0; --i, rest /= 10) {
        exponentDigits[i] = static_cast<char>('0' + rest % 10);
    }
    text.append(exponentDigits, 4);
    return text;
}

}  // namespace tirhan
