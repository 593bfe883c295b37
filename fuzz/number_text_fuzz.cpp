// The number text on arbitrary text and arbitrary values. Every reader agrees with a second
// reading: the floats with the exact big-integer reference (fuzz/exact_decimal.h), bit for bit and
// fault for fault, the integers with fuzz/integer_reference.h. Every value formats as the exact
// reference formats it, and format -> parse -> format gives the same text again.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "exact_decimal.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/integer_reference.h"
#include "sim/number_text.h"

namespace tirhan::fuzz {

namespace {

std::string Shown(std::string_view text) {
    std::string shown = "\"";
    for (const char c : text) {
        if (c >= 32 && c < 127) {
            shown += c;
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", static_cast<unsigned char>(c));
            shown += code;
        }
    }
    return shown + "\"";
}

std::string Bits(Extended v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.21Lg", v);
    return text;
}

// A value formats as the exact reference says, and its text reads back to a value that formats
// to the same text.
void ExpectFormatRoundTrip(Extended v) {
    const std::string text = FormatFloat(v);
    Expect(text == FormatExactly(v),
           Bits(v) + " formats as " + text + ", exactly it is " + FormatExactly(v));
    // The file's reader passes over the leading space before it takes the number.
    const auto back = ParseDecimalFloat(std::string_view(text).substr(text[0] == ' ' ? 1 : 0));
    Expect(static_cast<bool>(back), "the formatted " + text + " does not read back");
    Expect(FormatFloat(back.value) == text, text + " reads back as " + Bits(back.value) +
                                                ", which formats as " + FormatFloat(back.value));
}

void CheckFloatText(std::string_view text) {
    const auto parsed = ParseDecimalFloat(text);
    const ExactReading exact = ReadDecimalExactly(text);
    switch (exact.kind) {
        case ExactReading::kNotANumber:
            Expect(parsed.fault == NumberFault::kSyntax, Shown(text) + " is no number");
            return;
        case ExactReading::kTooLarge:
            Expect(parsed.fault == NumberFault::kRange, Shown(text) + " is beyond the range");
            return;
        case ExactReading::kValue:
            Expect(static_cast<bool>(parsed), Shown(text) + " is refused");
            Expect(
                SameBits(parsed.value, exact.value),
                Shown(text) + " reads as " + Bits(parsed.value) + ", exactly " + Bits(exact.value));
            ExpectFormatRoundTrip(parsed.value);
            return;
    }
}

void CheckIntegerText(std::string_view text) {
    const auto parsed = ParseDecimalInt32(text);
    const SignedReading expected = ReadSigned32(text);
    if (!expected.value) {
        Expect(parsed.fault == (expected.outOfRange ? NumberFault::kRange : NumberFault::kSyntax),
               Shown(text) + " as an int32 gives the wrong fault");
    } else {
        Expect(parsed && parsed.value == *expected.value, Shown(text) + " as an int32");
        const std::string formatted = FormatInteger(parsed.value);
        Expect(ParseDecimalInt32(formatted).value == parsed.value, formatted + " reads back");
        const std::string_view magnitude = text.substr(text.starts_with('-') ? 1 : 0);
        const bool canonical = !text.starts_with('+') && text != "-0" &&
                               (magnitude == "0" || !magnitude.starts_with('0'));
        Expect(!canonical || formatted == text, Shown(text) + " formats back as " + formatted);
    }

    const auto count = ParseDecimalUnsigned(text);
    const UnsignedReading expectedCount = ReadUnsigned64(text);
    if (!expectedCount.value) {
        Expect(
            count.fault == (expectedCount.outOfRange ? NumberFault::kRange : NumberFault::kSyntax),
            Shown(text) + " as a count gives the wrong fault");
    } else {
        Expect(count && count.value == *expectedCount.value, Shown(text) + " as a count");
    }

    const auto whole = ParseWholeNumber(text);
    Expect(whole == ReadWholeNumber(text), Shown(text) + " as an edit field");
}

// An extended value as arithmetic leaves it: the integer bit set exactly when the exponent is not
// zero. Other patterns (pseudo-denormals, unnormals) arise from nothing the program does.
bool ArithmeticPattern(const std::uint8_t* bytes) {
    std::uint64_t mantissa = 0;
    std::uint16_t exponent = 0;
    std::memcpy(&mantissa, bytes, 8);
    std::memcpy(&exponent, bytes + 8, 2);
    const bool integerBit = (mantissa >> 63) != 0;
    return (exponent & 0x7FFF) == 0 ? !integerBit : integerBit;
}

void CheckValue(const std::uint8_t* bytes) {
    if (!ArithmeticPattern(bytes)) {
        return;
    }
    Extended v = 0;
    std::memcpy(&v, bytes, 10);
    if (std::isnan(v)) {
        Expect(FormatFloat(v) == " 0.00000000000000E+0000", "NaN formats as " + FormatFloat(v));
    } else if (std::isinf(v)) {
        const Extended largest = std::copysign(std::numeric_limits<Extended>::max(), v);
        Expect(FormatFloat(v) == FormatFloat(largest), "an infinity formats as " + FormatFloat(v));
    } else {
        ExpectFormatRoundTrip(v);
    }
    std::int64_t i = 0;
    std::memcpy(&i, bytes, 8);
    Expect(FormatInteger(i) == std::to_string(i),
           std::to_string(i) + " formats as " + FormatInteger(i));
}

}  // namespace

}  // namespace tirhan::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tirhan::fuzz;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckFloatText(text);
    CheckIntegerText(text);
    if (size >= 10) {
        CheckValue(data);
    }
    return 0;
}
