/*
 * Checks the conversions between numbers and text by running tables of inputs through the parsers
 * and formatters. The float cases look hardest at rounding: ties, subnormals and the overflow
 * threshold are compared with exact values built from a significand and a power of two. The
 * integer parsers share one case type and two short fault names, while the whole-number parser has
 * its own table because it reports a refusal as an empty optional. Two tests go beyond a table:
 * one repeats a few conversions under a comma locale, the other writes and rereads some 200000
 * values drawn from a fixed seed.
 */
#include "sim/number_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <limits>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace tirhan {
namespace {

// significand * 2^exponent, exactly.
Extended Binary(std::uint64_t significand, int exponent) {
    // The scaling must add no rounding of its own, or the expected values would be no better than
    // the results they judge. The significand counts units of 2^exponent: 2^63 with exponent -63
    // is 1, and 2^63 + 1 with -63 is the next value above 1.
    return std::ldexp(static_cast<Extended>(significand), exponent);
}

// One unit of 2^-16445, the spacing of the whole subnormal range. Half of it is about
// 1.8226e-4951, the point where a text stops reading as zero.
const Extended kSmallestSubnormal = std::numeric_limits<Extended>::denorm_min();
// 2^-16382, which is 2^63 of the smallest subnormals; the largest subnormal is one such unit below
// it.
const Extended kSmallestNormal = std::numeric_limits<Extended>::min();
const Extended kLargest = std::numeric_limits<Extended>::max();

// --- Decimal floats ---------------------------------------------------------------------------

struct FloatReadCase {
    // Becomes part of the test's name, so it must be unique in its table and hold only letters,
    // digits or underscores.
    const char* name;
    // An owning string, since some cases are put together at run time with 70 or 5000 zeros.
    std::string text;
    // Compared only when fault is kNone; Refuses fills in 0 as a filler.
    Extended value = 0;
    NumberFault fault = NumberFault::kNone;
};
// GoogleTest finds this by argument type and uses it to show the parameter. The cut at 80
// characters keeps LongInteger, over 5000 characters long, from flooding the output.
void PrintTo(const FloatReadCase& c, std::ostream* os) {
    *os << '"' << c.text.substr(0, 80) << '"';
}

FloatReadCase Reads(const char* name, std::string text, Extended value) {
    return {name, std::move(text), value, NumberFault::kNone};
}
// A refusal must name its exact fault, so a malformed text reported as out of range fails the test
// too.
FloatReadCase Refuses(const char* name, std::string text, NumberFault fault) {
    return {name, std::move(text), 0, fault};
}

class DecimalFloat : public ::testing::TestWithParam<FloatReadCase> {};

// Trace of the ties: 1 + 2^-64 lies halfway between the significands 2^63 and 2^63 + 1, and goes
// down to the even 2^63. 1 + 3 * 2^-64 lies halfway between 2^63 + 1 and 2^63 + 2, and goes up to
// the even 2^63 + 2. A reader that always rounded halves one way would fail one of the two.
TEST_P(DecimalFloat, ReadsTheNearestExtendedTiesToEven) {
    const FloatReadCase& c = GetParam();
    const ParsedNumber<Extended> parsed = ParseDecimalFloat(c.text);
    // Stops here on a mismatch, since the value is only worth comparing when the fault is the
    // expected one.
    ASSERT_EQ(parsed.fault, c.fault);
    if (c.fault == NumberFault::kNone) {
        EXPECT_EQ(parsed.value, c.value)
            << std::setprecision(25) << parsed.value << " instead of " << c.value;
        // -0.0 == 0.0 holds, so the comparison above cannot see a lost sign. Cases such as
        // "-1e-2200000000" and "-0" depend on this line.
        EXPECT_EQ(std::signbit(parsed.value), std::signbit(c.value));
    }
}

constexpr NumberFault kSyntax = NumberFault::kSyntax;
// For floats this means too large in magnitude only: a value too small to represent reads as a
// zero that keeps its sign, without a fault. For the integer parsers it covers both ends of the
// type.
constexpr NumberFault kRange = NumberFault::kRange;

// The expected values were worked out with exact rational arithmetic.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecimalFloat,
    ::testing::Values(
        // Exponents that do not fit an int: too large, or zero, by the value they give.
        Refuses("ExponentBeyondInt", "1e2200000000", kRange),
        Refuses("ExponentBeyondUnsignedInt", "1E3333333333", kRange),
        Refuses("ExponentBeyond64Bits", "1e99999999999999999999999", kRange),
        Refuses("FiveThousand", "1E5000", kRange),
        Reads("NegativeExponentBeyondInt", "-1e-2200000000", -0.0L),
        Reads("NegativeExponentBeyondUnsignedInt", "1E-3000000000", 0.0L),
        Reads("NegativeExponentBeyond64Bits", "-1e-99999999999999999999999", -0.0L),
        Reads("MinusFiveThousand", "1E-5000", 0.0L),
        Reads("ZeroWithAHugeExponent", "0e99999999999999999999999", 0.0L),
        Reads("ExponentWithLeadingZeros", "1e0000000000000000000000000000001", 10.0L),
        // Subnormals, rounded once: a value just above half the smallest subnormal is that
        // subnormal, one just below is zero; the same about the next midpoint, 1.5 of it.
        Reads("JustAboveHalfTheSmallestSubnormal", "1.822599765941237301313605e-4951",
              kSmallestSubnormal),
        Reads("NegativeJustAboveHalf", "-1.82259976594123730127e-4951", -kSmallestSubnormal),
        Reads("JustBelowHalfTheSmallestSubnormal", "1.8225997659412373012e-4951", 0.0L),
        Reads("JustBelowOneAndAHalf", "5.46779929782371190379e-4951", kSmallestSubnormal),
        Reads("JustAboveOneAndAHalf", "5.4677992978237119038e-4951", 2 * kSmallestSubnormal),
        Reads("SmallestSubnormalAsWritten", "3.64519953188247E-4951", kSmallestSubnormal),
        Reads("LargestSubnormal", "3.36210314311209350589e-4932", Binary((1ULL << 63) - 1, -16445)),
        Reads("RoundsUpToTheSmallestNormal", "3.3621031431120935062e-4932", kSmallestNormal),
        // Ties in the normal range go to the even significand.
        Reads("TieToEvenDown", "1.0000000000000000000542101086242752217003726400434970855712890625",
              1.0L),
        Reads("AboveTheTie",
              "1.00000000000000000005421010862427522170037264004349708557128906250001",
              Binary((1ULL << 63) + 1, -63)),
        Reads("TieToEvenUp", "1.0000000000000000001626303258728256651011179201304912567138671875",
              Binary((1ULL << 63) + 2, -63)),
        Reads("OneTenth", "0.1", Binary(0xCCCCCCCCCCCCCCCDULL, -67)),
        Reads("ThirtyDigits", "123456789012345678901234567890",
              Binary(14372261824592212087ULL, 33)),
        // The top of the range.
        Reads("JustBelowTheOverflowThreshold", "1.1897314953572317650535e4932", kLargest),
        Refuses("JustAboveTheOverflowThreshold", "1.1897314953572317650536e4932", kRange),
        Refuses("NegativeOverflow", "-1.2E+4932", kRange),
        // Mantissas of any length.
        Reads("LongFraction", "0." + std::string(70, '0') + "1e71", 1.0L),
        Reads("LongInteger", "1" + std::string(5000, '0') + "e-5000", 1.0L),
        // Spellings.
        Reads("PointLast", "5.", 5.0L), Reads("PointFirst", ".5", 0.5L),
        Reads("PlusPointFirst", "+.5", 0.5L), Reads("NegativeExponent", "-75e-2", -0.75L),
        Reads("CapitalE", "1E+2", 100.0L), Reads("MinusZero", "-0", -0.0L),
        Reads("PlusZero", "+0.000e-7", 0.0L), Reads("LeadingZeros", "007", 7.0L),
        // Not a decimal number.
        Refuses("Empty", "", kSyntax), Refuses("SignAlone", "+", kSyntax),
        Refuses("MinusAlone", "-", kSyntax), Refuses("PointAlone", ".", kSyntax),
        Refuses("SignAndPoint", "-.", kSyntax), Refuses("ExponentAlone", "e5", kSyntax),
        Refuses("PointExponent", ".e5", kSyntax), Refuses("NoExponentDigits", "1e", kSyntax),
        Refuses("SignedNoExponentDigits", "1e+", kSyntax), Refuses("TwoPoints", "1.0.0", kSyntax),
        Refuses("TwoSigns", "+-1", kSyntax), Refuses("TwoExponentSigns", "1e+-5", kSyntax),
        Refuses("FractionalExponent", "1e5.0", kSyntax), Refuses("TwoExponents", "1E5e5", kSyntax),
        Refuses("Infinity", "inf", kSyntax), Refuses("NegativeInfinity", "-infinity", kSyntax),
        Refuses("NotANumber", "nan", kSyntax), Refuses("HexFloat", "0x1p3", kSyntax),
        Refuses("LeadingSpace", " 1", kSyntax), Refuses("TrailingSpace", "1 ", kSyntax),
        Refuses("DecimalComma", "1,5", kSyntax), Refuses("OtherExponentLetter", "1d5", kSyntax)),
    [](const auto& info) { return std::string(info.param.name); });

// The process's locale may use a decimal comma (the desktop program runs in the user's); the
// number text takes no notice of it.
TEST(NumberTextLocale, DecimalCommaLocaleChangesNothing) {
    // Copied into a string because a later setlocale call may overwrite the buffer that the query
    // returns.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    bool found = false;
    for (const char* name : {"ru_RU.UTF-8", "ru_RU.utf8", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
        // A name that is not installed gives a null pointer and leaves the locale as it was. The
        // decimal point is checked as well, since without a comma the test would prove nothing.
        if (std::setlocale(LC_ALL, name) != nullptr &&
            std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
            found = true;
            break;
        }
    }
    // The loop may have switched to a locale that turned out to have no comma, so the saved one is
    // put back before the skip leaves the test.
    if (!found) {
        std::setlocale(LC_ALL, saved.c_str());
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    }
    // The four conversions run while the comma locale is in force and only store their results. An
    // ASSERT at this point could return early and leave the changed locale to the tests that
    // follow.
    const ParsedNumber<Extended> half = ParseDecimalFloat("0.5");
    const ParsedNumber<Extended> tiny = ParseDecimalFloat("1.822599765941237301313605e-4951");
    // Must be refused even where the locale itself would write one half this way.
    const ParsedNumber<Extended> comma = ParseDecimalFloat("0,5");
    const std::string written = FormatFloat(-0.75L);
    // The locale belongs to the whole process, so it is restored before the first assertion that
    // can end the test.
    std::setlocale(LC_ALL, saved.c_str());

    ASSERT_TRUE(half);
    EXPECT_EQ(half.value, 0.5L);
    ASSERT_TRUE(tiny);
    EXPECT_EQ(tiny.value, kSmallestSubnormal);
    EXPECT_EQ(comma.fault, NumberFault::kSyntax);
    EXPECT_EQ(written, "-7.50000000000000E-0001");
}

// --- Integers ---------------------------------------------------------------------------------

struct IntegerCase {
    const char* text;
    // Wide enough for each 32-bit result; the unsigned suite stores values above INT64_MAX as
    // their negative counterpart.
    std::int64_t value;
    NumberFault fault = NumberFault::kNone;
};
// These suites have no name generator, so GoogleTest numbers the cases by position. The printed
// text is what identifies a failing case, and inserting one renumbers those after it.
void PrintTo(const IntegerCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class DecimalInt32 : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(DecimalInt32, ParsesOrRefuses) {
    const ParsedNumber<std::int32_t> parsed = ParseDecimalInt32(GetParam().text);
    ASSERT_EQ(parsed.fault, GetParam().fault);
    if (parsed) {
        EXPECT_EQ(parsed.value, GetParam().value);
    }
}

// Syntax outranks range: "99999999999999999999999x" is a syntax fault although its digits overflow
// long before the x, so the parser has to look at the whole text. Leading zeros do not count
// towards the range, however many there are.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecimalInt32,
    ::testing::Values(IntegerCase{"0", 0}, IntegerCase{"+0002", 2}, IntegerCase{"-05", -5},
                      IntegerCase{"-0", 0}, IntegerCase{"2147483647", 2147483647},
                      IntegerCase{"-2147483648", INT32_MIN},
                      IntegerCase{"00000000000000000000000000002147483647", 2147483647},
                      IntegerCase{"2147483648", 0, kRange}, IntegerCase{"-2147483649", 0, kRange},
                      IntegerCase{"99999999999999999999999", 0, kRange},
                      IntegerCase{"", 0, kSyntax}, IntegerCase{"+", 0, kSyntax},
                      IntegerCase{"-", 0, kSyntax}, IntegerCase{"+-1", 0, kSyntax},
                      IntegerCase{"--1", 0, kSyntax}, IntegerCase{" 1", 0, kSyntax},
                      IntegerCase{"1 ", 0, kSyntax}, IntegerCase{"1.5", 0, kSyntax},
                      IntegerCase{"1e3", 0, kSyntax}, IntegerCase{"0x10", 0, kSyntax},
                      IntegerCase{"$10", 0, kSyntax}, IntegerCase{"12abc", 0, kSyntax},
                      IntegerCase{"99999999999999999999999x", 0, kSyntax}));

class DecimalUnsigned : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(DecimalUnsigned, ParsesOrRefuses) {
    const ParsedNumber<std::uint64_t> parsed = ParseDecimalUnsigned(GetParam().text);
    ASSERT_EQ(parsed.fault, GetParam().fault);
    if (parsed) {
        // The cast wraps modulo 2^64, so the table's -1 stands for 18446744073709551615, the
        // largest value accepted.
        EXPECT_EQ(parsed.value, static_cast<std::uint64_t>(GetParam().value));
    }
}

// Unlike the signed parser, this one takes no sign at all: "+1" and "-1" are syntax faults, not
// range faults.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecimalUnsigned,
    ::testing::Values(IntegerCase{"0", 0}, IntegerCase{"007", 7},
                      IntegerCase{"18446744073709551615", -1},
                      IntegerCase{"18446744073709551616", 0, kRange}, IntegerCase{"", 0, kSyntax},
                      IntegerCase{"+1", 0, kSyntax}, IntegerCase{"-1", 0, kSyntax},
                      IntegerCase{" 1", 0, kSyntax}, IntegerCase{"1 ", 0, kSyntax},
                      IntegerCase{"0x10", 0, kSyntax}, IntegerCase{"1.5", 0, kSyntax}));

TEST(FormatInteger, WritesPlainDecimalDigits) {
    // Zero still needs one digit; a loop that stops when nothing is left to divide would write an
    // empty text.
    EXPECT_EQ(FormatInteger(0), "0");
    EXPECT_EQ(FormatInteger(65535), "65535");
    EXPECT_EQ(FormatInteger(-5), "-5");
    EXPECT_EQ(FormatInteger(INT32_MIN), "-2147483648");
    // The magnitude, 9223372036854775808, does not fit a signed 64-bit integer, so a formatter
    // that simply negated its argument would overflow here.
    EXPECT_EQ(FormatInteger(INT64_MIN), "-9223372036854775808");
    EXPECT_EQ(FormatInteger(INT64_MAX), "9223372036854775807");
}

// --- The planet file's float form -------------------------------------------------------------

struct FloatCase {
    Extended value;
    const char* text;
};
void PrintTo(const FloatCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class FloatForm : public ::testing::TestWithParam<FloatCase> {};

// The width is fixed: a minus or a space, one digit, the point, fourteen digits, E, the exponent's
// sign and four exponent digits, 1 + 1 + 1 + 14 + 1 + 1 + 4 = 23. Negative zero gets the space,
// not the minus.
TEST_P(FloatForm, WritesTheTwentyThreeCharacterForm) {
    const std::string text = FormatFloat(GetParam().value);
    EXPECT_EQ(text, GetParam().text);
    EXPECT_EQ(text.size(), 23u);
}

// Infinity is written as the largest finite value and NaN as zero. The largest value begins
// 1.189731495357231, so its fifteen digits round down, and the text stays below the overflow
// threshold when it is read again.
INSTANTIATE_TEST_SUITE_P(
    Values, FloatForm,
    ::testing::Values(
        FloatCase{1.0L, " 1.00000000000000E+0000"}, FloatCase{-2.0L, "-2.00000000000000E+0000"},
        FloatCase{0.5L, " 5.00000000000000E-0001"}, FloatCase{-0.75L, "-7.50000000000000E-0001"},
        FloatCase{123.456L, " 1.23456000000000E+0002"}, FloatCase{0.0L, " 0.00000000000000E+0000"},
        FloatCase{-0.0L, " 0.00000000000000E+0000"}, FloatCase{1.0L / 3, " 3.33333333333333E-0001"},
        FloatCase{-2.0L / 3, "-6.66666666666667E-0001"},
        FloatCase{1e100L, " 1.00000000000000E+0100"},
        FloatCase{-1.5e-10L, "-1.50000000000000E-0010"},
        // The sixteenth digit is 5: it rounds up, and the carry runs out of the first digit.
        FloatCase{9.999999999999995L, " 1.00000000000000E+0001"},
        FloatCase{-9.999999999999995L, "-1.00000000000000E+0001"},
        FloatCase{1.234999999999995L, " 1.23500000000000E+0000"},
        // Eighteen digits first: ...4999 becomes ...500 and then rounds up at the sixteenth
        // digit, although the value lies below the midpoint; ...49 alone rounds down.
        FloatCase{1.0000000000000049999L, " 1.00000000000001E+0000"},
        FloatCase{1.0000000000000049L, " 1.00000000000000E+0000"},
        // The ends of the extended range.
        FloatCase{std::numeric_limits<Extended>::max(), " 1.18973149535723E+4932"},
        FloatCase{std::numeric_limits<Extended>::denorm_min(), " 3.64519953188247E-4951"},
        // Values no world should hold still give a form that reads back.
        FloatCase{std::numeric_limits<Extended>::quiet_NaN(), " 0.00000000000000E+0000"},
        FloatCase{std::numeric_limits<Extended>::infinity(), " 1.18973149535723E+4932"},
        FloatCase{-std::numeric_limits<Extended>::infinity(), "-1.18973149535723E+4932"}));

// Every finite value, normal or subnormal, written and read back gives the same form again: the
// reader is exact where the form has more digits than the value and where it has fewer.
TEST(FloatForm, ReadsBackToTheSameForm) {
    // The fixed seed yields the same values on each run, so a failure can be reproduced.
    std::mt19937_64 random(20240501);
    std::vector<Extended> values = {
        kLargest, -kLargest, kSmallestNormal, kSmallestSubnormal, Binary((1ULL << 63) - 1, -16445),
        1.0L,     -1.0L / 3};
    for (int i = 0; i < 200000; ++i) {
        // Random bit patterns: a third subnormal, the rest spread over every exponent.
        const bool subnormal = i % 3 == 0;
        std::uint64_t significand = random();
        // The exponent of the smallest subnormal: the significand then counts such units directly.
        int exponent = -16445;
        if (subnormal) {
            // Shifting by 0 to 63 bits varies the number of significant bits. Without it nearly
            // all these values would sit near the top of the range, and the tiny ones, where the
            // form has more digits than the value, would hardly come up.
            significand >>= random() % 64;
        } else {
            // Setting the top bit makes the significand a full 64 bits wide, as a normal value
            // has.
            significand |= 1ULL << 63;
            // The remainder, 0 to 32765, less 16382 gives the power of two of the leading bit,
            // -16382 to 16383. The further 63 is taken off because the significand is an integer
            // whose top bit is worth 2^63. Remainder 0 gives -16445, and with significand 2^63
            // that is the smallest normal value.
            exponent = static_cast<int>(random() % 32766) - 16382 - 63;
        }
        // The sign alternates with i while the kind goes by threes, so both kinds get both signs.
        values.push_back((i & 1 ? -1 : 1) * Binary(significand, exponent));
    }
    for (const Extended value : values) {
        const std::string text = FormatFloat(value);
        // The reader passes over the space that stands for a plus sign.
        const ParsedNumber<Extended> parsed =
            ParseDecimalFloat(text[0] == ' ' ? text.substr(1) : text);
        ASSERT_TRUE(parsed) << text;
        // Compares texts, not values: fifteen digits cannot tell neighbouring values apart. 1 and
        // 1 + 2^-63 are both written as 1.00000000000000, so the value read back may differ from
        // the one written.
        ASSERT_EQ(FormatFloat(parsed.value), text) << std::setprecision(25) << value;
    }
}

// --- Whole-number syntax ----------------------------------------------------------------------

struct SyntaxCase {
    const char* text;
    // Out of range and malformed look the same here, as the parser gives no reason for a refusal.
    std::optional<std::int32_t> expected;  // nullopt: not a number
};
void PrintTo(const SyntaxCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class WholeNumberSyntax : public ::testing::TestWithParam<SyntaxCase> {};

TEST_P(WholeNumberSyntax, ParsesOrRefuses) {
    const SyntaxCase& c = GetParam();
    EXPECT_EQ(ParseWholeNumber(c.text), c.expected) << "text: \"" << c.text << "\"";
}

// Decimals must fit the signed range, but hexadecimal digits are taken as a 32-bit pattern:
// 2147483648 is refused while $80000000 gives INT32_MIN and $FFFFFFFF gives -1. $100000000 needs a
// 33rd bit and is refused; leading zeros are free, as in $0000000FFFFFFFF. A prefix counts only
// directly after the leading spaces, hence the refusal of "00x1" and "-$1".
INSTANTIATE_TEST_SUITE_P(
    Cases, WholeNumberSyntax,
    ::testing::Values(
        // Decimal.
        SyntaxCase{"0", 0}, SyntaxCase{"2", 2}, SyntaxCase{"   17", 17}, SyntaxCase{"+5", 5},
        SyntaxCase{"-7", -7}, SyntaxCase{"  -30", -30}, SyntaxCase{"-0", 0}, SyntaxCase{"007", 7},
        SyntaxCase{"2147483647", 2147483647}, SyntaxCase{"-2147483648", INT32_MIN},
        SyntaxCase{"000000000002147483647", 2147483647}, SyntaxCase{"2147483648", std::nullopt},
        SyntaxCase{"-2147483649", std::nullopt}, SyntaxCase{"99999999999999999999", std::nullopt},
        // Hexadecimal, every prefix, both cases of digit.
        SyntaxCase{"$C", 12}, SyntaxCase{"$c", 12}, SyntaxCase{"xff", 255}, SyntaxCase{"XfF", 255},
        SyntaxCase{"0x10", 16}, SyntaxCase{"0X1e", 30}, SyntaxCase{"  $1E", 30},
        SyntaxCase{"0x7FFFFFFF", 2147483647}, SyntaxCase{"$80000000", INT32_MIN},
        SyntaxCase{"$FFFFFFFF", -1}, SyntaxCase{"$0000000FFFFFFFF", -1},
        SyntaxCase{"$100000000", std::nullopt}, SyntaxCase{"0x", std::nullopt},
        SyntaxCase{"$", std::nullopt}, SyntaxCase{"x", std::nullopt},
        SyntaxCase{"$G", std::nullopt}, SyntaxCase{"0x1g", std::nullopt},
        SyntaxCase{"00x1", std::nullopt},
        // A sign is for decimals only, and must touch its digits.
        SyntaxCase{"+$1", std::nullopt}, SyntaxCase{"-$1", std::nullopt},
        SyntaxCase{"-0x1", std::nullopt}, SyntaxCase{"- 1", std::nullopt},
        SyntaxCase{"+", std::nullopt}, SyntaxCase{"-", std::nullopt},
        SyntaxCase{"+-1", std::nullopt},
        // Nothing around the number but leading spaces.
        SyntaxCase{"", std::nullopt}, SyntaxCase{"   ", std::nullopt},
        SyntaxCase{"5 ", std::nullopt}, SyntaxCase{"$C ", std::nullopt},
        SyntaxCase{"\t5", std::nullopt}, SyntaxCase{"1 2", std::nullopt},
        SyntaxCase{"1.0", std::nullopt}, SyntaxCase{"1e3", std::nullopt},
        SyntaxCase{"12a", std::nullopt}));

}  // namespace
}  // namespace tirhan
