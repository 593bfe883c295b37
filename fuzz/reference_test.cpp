// Checks the exact references themselves before any harness leans on them: a table of known
// values, then random decimal texts against the C library's strtold and random values against its
// printf, both of which glibc rounds exactly. Run by scripts/fuzz.sh before the harnesses.
//
//   fuzz_reference_test [ROUNDS]

#include <cerrno>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "exact_decimal.h"

namespace {

using tirhan::Extended;
using tirhan::fuzz::ExactReading;
using tirhan::fuzz::FormatExactly;
using tirhan::fuzz::ReadDecimalExactly;

// Both Expect helpers and the random loop add to this count. It ends the random rounds early and
// decides the exit status.
int failures = 0;

// An x87 extended value fills 10 bytes and the rest of the object is padding with no settled
// content, so only those 10 are compared. Comparing bytes also tells -0 from 0, which == would
// not.
bool SameBits(Extended a, Extended b) {
    return std::memcmp(&a, &b, 10) == 0;
}

// The value counts only for kValue. For the other kinds the default 0 merely appears in the
// failure message.
void ExpectReading(const std::string& text, ExactReading::Kind kind, Extended value = 0) {
    const ExactReading r = ReadDecimalExactly(text);
    if (r.kind != kind || (kind == ExactReading::kValue && !SameBits(r.value, value))) {
        std::printf("reading \"%s\": kind %d value %.21Lg, expected kind %d value %.21Lg\n",
                    text.c_str(), static_cast<int>(r.kind), r.value, static_cast<int>(kind), value);
        ++failures;
    }
}

void ExpectFormat(Extended value, const std::string& text) {
    const std::string got = FormatExactly(value);
    if (got != text) {
        std::printf("formatting %.21Lg: \"%s\", expected \"%s\"\n", value, got.c_str(),
                    text.c_str());
        ++failures;
    }
}

// The 23-character form by way of printf's exactly rounded 18 digits.
std::string FormatByPrintf(Extended value) {
    char buffer[64];
    // Taking the absolute value keeps a sign out of the buffer, so the offsets are fixed: first
    // digit at 0, point at 1, 17 digits from 2, the letter e at 19 and the signed exponent from
    // 20.
    std::snprintf(buffer, sizeof buffer, "%.17Le", std::fabs(value));
    std::string digits(1, buffer[0]);
    digits.append(buffer + 2, 17);
    int exponent = std::atoi(buffer + 20);
    std::string mantissa = digits.substr(0, 15);
    // The 16th digit alone decides, half going up, so a value is rounded twice:
    // 1.0000000000000049999 becomes 1.00000000000000500 at 18 digits and then 1.00000000000001 at
    // 15.
    if (digits[15] >= '5') {
        int i = 14;
        while (i >= 0 && mantissa[static_cast<std::size_t>(i)] == '9') {
            mantissa[static_cast<std::size_t>(i--)] = '0';
        }
        // All 15 digits were nines and are zeros now. Putting a 1 in front and dropping one zero
        // keeps the length at 15, and the exponent takes the carry: 9.99999999999999500 ends as
        // 1.00000000000000 with exponent 1.
        if (i < 0) {
            mantissa = "1" + mantissa.substr(0, 14);
            ++exponent;
        } else {
            ++mantissa[static_cast<std::size_t>(i)];
        }
    }
    char text[32];
    // The exponent's sign is printed apart from its absolute value, so that the padding to four
    // places counts digits only.
    std::snprintf(text, sizeof text, "%c%c.%sE%c%04d", value < 0 ? '-' : ' ', mantissa[0],
                  mantissa.substr(1).c_str(), exponent < 0 ? '-' : '+', std::abs(exponent));
    return text;
}

}  // namespace

// A ROUNDS argument that atoi cannot read gives 0, which leaves just the table of known values to
// be checked.
int main(int argc, char** argv) {
    // Random rounds: a few thousand by default (some seconds); more on request.
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 3000;
    // strtold and printf take their decimal separator from the locale. The texts here use a point,
    // and FormatByPrintf relies on a separator of one byte.
    std::setlocale(LC_ALL, "C");
    const Extended max = LDBL_MAX;
    const Extended tiny = LDBL_TRUE_MIN;
    ExpectReading("1", ExactReading::kValue, 1);
    ExpectReading("-2.5E+0000", ExactReading::kValue, -2.5L);
    // The grammar is strict: no leading space, digits after an exponent letter, and at least one
    // digit beside the point, on either side.
    ExpectReading(" 1", ExactReading::kNotANumber);
    ExpectReading("1e", ExactReading::kNotANumber);
    ExpectReading(".", ExactReading::kNotANumber);
    ExpectReading(".5", ExactReading::kValue, 0.5L);
    ExpectReading("5.", ExactReading::kValue, 5);
    ExpectReading("-0", ExactReading::kValue, -0.0L);
    ExpectReading("0.1", ExactReading::kValue, 0.1L);
    ExpectReading("1.18973149535723176502e+4932", ExactReading::kValue, max);
    // The largest value plus half its unit in the last place is 1.1897314953572317650535e+4932.
    ExpectReading("1.1897314953572317650530e+4932", ExactReading::kValue, max);
    ExpectReading("1.1897314953572317650540e+4932", ExactReading::kTooLarge);
    ExpectReading("1E5000", ExactReading::kTooLarge);
    // These exponents do not fit a signed 32-bit integer. Wrapped, 2200000000 would turn into
    // -2094967296 and the text would read as zero instead of too large.
    ExpectReading("1e2200000000", ExactReading::kTooLarge);
    ExpectReading("1E3333333333", ExactReading::kTooLarge);
    // The sign has to survive when a value vanishes to zero, which SameBits can see.
    ExpectReading("-1e-2200000000", ExactReading::kValue, -0.0L);
    ExpectReading("1E-3000000000", ExactReading::kValue, 0);
    ExpectReading("1E-5000", ExactReading::kValue, 0);
    ExpectReading("3.64519953188247460253e-4951", ExactReading::kValue, tiny);
    // Just over half of the smallest subnormal, so it rounds up to one whole unit. The next text
    // lies just under the half and gives zero.
    ExpectReading("1.822599765941237301313605e-4951", ExactReading::kValue, tiny);
    ExpectReading("1.8225997659412373012642029e-4951", ExactReading::kValue, 0);   // below half
    ExpectReading("5.4677992978237119038e-4951", ExactReading::kValue, 2 * tiny);  // 1.5: even
    ExpectReading("3.36210314311209350626e-4932", ExactReading::kValue, LDBL_MIN);
    ExpectFormat(1, " 1.00000000000000E+0000");
    ExpectFormat(-2, "-2.00000000000000E+0000");
    ExpectFormat(0.5L, " 5.00000000000000E-0001");
    ExpectFormat(-0.75L, "-7.50000000000000E-0001");
    ExpectFormat(123.456L, " 1.23456000000000E+0002");
    ExpectFormat(0, " 0.00000000000000E+0000");
    ExpectFormat(max, " 1.18973149535723E+4932");
    ExpectFormat(tiny, " 3.64519953188247E-4951");
    ExpectFormat(9.999999999999995L, " 1.00000000000000E+0001");

    // Random texts in the common grammar against strtold; random bit patterns against printf.
    std::mt19937_64 rng(20240601);
    // The generator starts from a fixed seed, so a failing round comes back on the next run.
    for (int round = 0; round < rounds; ++round) {
        std::string text = rng() % 2 ? "-" : "";
        const int digits = 1 + static_cast<int>(rng() % 30);
        const int point = static_cast<int>(rng() % static_cast<unsigned>(digits + 1));
        for (int k = 0; k < digits; ++k) {
            // No point is written when its place is 0 or equals the digit count, so plain integers
            // turn up too. With 5 digits and place 3 the text looks like 123.45.
            if (k == point && k > 0) {
                text += '.';
            }
            text += static_cast<char>('0' + rng() % 10);
        }
        // The range -5000 to 4999 reaches past both ends of the extended range, so overflow and
        // vanishing to zero are both drawn.
        const int exponent = static_cast<int>(rng() % 10000) - 5000;
        text += "e" + std::to_string(exponent);
        const ExactReading r = ReadDecimalExactly(text);
        errno = 0;
        const Extended expected = std::strtold(text.c_str(), nullptr);
        // strtold answers overflow with an infinity of either sign, which the exact reading
        // reports as kTooLarge instead of a value.
        const bool tooLarge = std::isinf(expected);
        if (tooLarge ? r.kind != ExactReading::kTooLarge
                     : r.kind != ExactReading::kValue || !SameBits(r.value, expected)) {
            std::printf("reading \"%s\": %.21Lg, strtold %.21Lg\n", text.c_str(), r.value,
                        expected);
            ++failures;
        }

        // The integer bit set exactly when the exponent is not zero, as arithmetic leaves it.
        Extended value = 0;
        // A third of the rounds take an exponent field below 40, to reach subnormals and the
        // smallest normals often. The others stop at 32766, so the field of infinities and NaNs,
        // 32767, does not occur.
        const auto exponentBits =
            static_cast<std::uint16_t>(rng() % 3 == 0 ? rng() % 40 : rng() % 32767);
        const std::uint64_t mantissa =
            exponentBits == 0 ? rng() >> 1 : rng() | std::uint64_t{1} << 63;
        const auto biased = static_cast<std::uint16_t>(exponentBits | (rng() % 2 ? 0x8000 : 0));
        // In memory the mantissa's 8 bytes come first, then the 2 bytes of sign and exponent.
        std::memcpy(&value, &mantissa, 8);
        std::memcpy(reinterpret_cast<char*>(&value) + 8, &biased, 2);
        if (std::isfinite(value) &&
            (value == 0 || std::isnormal(value) || std::fpclassify(value) == FP_SUBNORMAL)) {
            const std::string got = FormatExactly(value);
            // Zero of either sign is due with a blank in the sign's place.
            const std::string want = value == 0 ? " 0.00000000000000E+0000" : FormatByPrintf(value);
            if (got != want) {
                std::printf("formatting %.21Lg: \"%s\", printf \"%s\"\n", value, got.c_str(),
                            want.c_str());
                ++failures;
            }
        }
        if (failures > 20) {
            break;
        }
    }
    // The count is passed with both formats. printf ignores the surplus argument when the format
    // has no %d.
    std::printf(failures == 0 ? "exact references: all checks passed\n"
                              : "exact references: %d checks failed\n",
                failures);
    return failures == 0 ? 0 : 1;
}
