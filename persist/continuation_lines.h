// The continuation's lines as the experiment file's reader and writer take them: whole numbers
// one space apart, each line ending in CR LF; floats as their bits. For persist/ only.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "persist/continuation.h"
#include "persist/observation_record.h"
#include "persist/value_reader.h"
#include "sim/number_text.h"
#include "sim/words.h"

namespace tirhan::continuation_lines {

// The limit Text applies when its caller names none, so it holds for every line read through
// Numbers and Integers. A section whose lines run longer must pass its own limit, as NumberList
// makes its callers do.
inline constexpr std::size_t kLongestLine = 128;
inline constexpr std::uint64_t kWordMost = 0xFFFF;
inline constexpr std::uint64_t kAnyMost = std::numeric_limits<std::uint64_t>::max();

// --- Floats as their bits -------------------------------------------------------------------

struct FloatBits {
    std::uint64_t word;  // sign and exponent
    std::uint64_t significand;
};

// The float is copied into a byte buffer, its first 8 bytes are taken as the significand and the
// next 2 as sign and exponent. Whatever the type holds after those ten bytes is padding and is
// left out, so it cannot leak into the text. For 1.0 the result is word 16383 and significand
// 9223372036854775808 (2^63).
inline FloatBits BitsOf(Extended value) {
    // The offsets 8 and 2 below fit only a float with a 64-bit significand. Where the type is a
    // plain double (53 digits) the build stops here instead of writing wrong bits.
    static_assert(std::numeric_limits<Extended>::digits == 64, "80-bit extended floats");
    unsigned char bytes[sizeof(Extended)] = {};
    std::memcpy(bytes, &value, sizeof(Extended));
    std::uint64_t significand = 0;
    std::uint16_t word = 0;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&word, bytes + 8, 2);
    return {word, significand};
}

// Only the encodings the processor produces: zero and subnormals have no integer bit, everything
// else (normal numbers, infinities, NaNs) has it.
inline std::optional<Extended> FloatFromBits(std::uint64_t word, std::uint64_t significand) {
    const bool integerBit = (significand >> 63) != 0;
    const bool zeroExponent = (word & 0x7FFF) == 0;
    // The two flags must differ. Word 16383 with significand 2^63 passes (integer bit set,
    // exponent not zero), and so does 0 with 0; word 16383 with significand 1 is refused, as is
    // word 0 with the integer bit set. The sign bit is masked off above, so negative zero, word
    // 32768, counts as a zero exponent.
    if (integerBit == zeroExponent) {
        return std::nullopt;
    }
    unsigned char bytes[sizeof(Extended)] = {};
    // Keeps the low 16 bits only, so the caller has to check that `word` is at most 65535 first,
    // as Lines::Floats does.
    const auto word16 = static_cast<std::uint16_t>(word);
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &word16, 2);
    Extended value = 0;
    std::memcpy(&value, bytes, sizeof(Extended));
    return value;
}

// --- Writing --------------------------------------------------------------------------------

inline void Line(std::string& out, std::initializer_list<std::uint64_t> numbers) {
    // The space goes in front of each number but the first, which leaves none at the end of the
    // line: Lines would refuse a trailing space as extra text. The numbers 7 and 0 become "7 0"
    // and CR LF.
    bool first = true;
    for (std::uint64_t n : numbers) {
        if (!first) {
            out += ' ';
        }
        first = false;
        out += std::to_string(n);
    }
    out += "\r\n";
}

// One float on a line as two numbers, what Lines::Floats reads back with a count of 1; 1.0 is
// written as "16383 9223372036854775808".
inline void FloatLine(std::string& out, Extended a) {
    const FloatBits x = BitsOf(a);
    Line(out, {x.word, x.significand});
}

// --- Reading --------------------------------------------------------------------------------

// The continuation's lines, strictly: each holds exactly the numbers asked for, one space apart.
class Lines {
public:
    // Only a reference is kept, so the ValueReader must outlive this object.
    explicit Lines(ValueReader& values) : values_(values) {}

    // Once this is set, Text reads nothing more and the methods built on it return false, so a
    // caller may join reads with && or look at the fault once at the end.
    std::optional<ContinuationFault> fault;

    bool Text(std::string& text, std::size_t longest = kLongestLine) {
        if (fault) {
            return false;
        }
        // Taken before the line is read, so that any later Fail about its contents names this line
        // and not the one after it.
        line_ = values_.CurrentLine();
        switch (values_.WholeLine(text, longest)) {
            case ValueReader::LineEnd::kCrLf:
                return true;
            case ValueReader::LineEnd::kEndOfText:
                return Fail(
                    Words("Continuation", "продолжение эксперимента кончилось раньше времени"));
            case ValueReader::LineEnd::kBadEnd:
                return Fail(Words("Continuation", "строка продолжения должна кончаться на CR LF"));
            case ValueReader::LineEnd::kTooLong:
                return Fail(Words("Continuation", "слишком длинная строка"));
        }
        return false;
    }

    // Exactly `count` whole numbers, each at most `most`.
    bool Numbers(std::uint64_t* out, std::size_t count, std::uint64_t most) {
        std::string text;
        if (!Text(text)) {
            return false;
        }
        // `start` is where the next number begins. The last number on the line sets it to size +
        // 1, so "start > size" means the line is used up, while "start == size" means it ended in
        // a space. For "3 14": 0, then 2, then 5, past the size of 4. Asking for a third number
        // then fails, and asking for only one finds extra text at 2.
        std::size_t start = 0;
        for (std::size_t k = 0; k < count; ++k) {
            if (start > text.size()) {
                return Fail(Words("Continuation", "в строке «") + text +
                            Words("Continuation", "» не хватает чисел"));
            }
            // With no further space, find gives npos and min turns that into the line's end. Two
            // spaces in a row give an empty token, which goes to Unsigned like any other.
            const std::size_t space = std::min(text.find(' ', start), text.size());
            // Written straight into `out`, so after a fault the numbers before the bad one have
            // already been stored.
            if (!Unsigned(text.substr(start, space - start), most, out[k])) {
                return false;
            }
            start = space + 1;
        }
        if (start <= text.size()) {
            return Fail(Words("Continuation", "лишний текст в строке «") + text + "»");
        }
        return true;
    }

    // One or more whole numbers, each at most `most`, on a line of at most `longest` characters
    // (which bounds how many).
    bool NumberList(std::vector<std::uint64_t>& out, std::uint64_t most, std::size_t longest) {
        std::string text;
        if (!Text(text, longest)) {
            return false;
        }
        out.clear();
        // The body runs at least once, since 0 <= size holds even for an empty line: an empty line
        // is therefore not an empty list but one empty token. A trailing space likewise brings one
        // more pass with an empty token.
        for (std::size_t start = 0; start <= text.size();) {
            const std::size_t space = std::min(text.find(' ', start), text.size());
            std::uint64_t value = 0;
            if (!Unsigned(text.substr(start, space - start), most, value)) {
                return false;
            }
            out.push_back(value);
            start = space + 1;
        }
        return true;
    }

    bool Number(std::uint64_t& out, std::uint64_t most) { return Numbers(&out, 1, most); }

    // Exactly `count` whole numbers, "-" in front of a negative one, each within its range.
    struct Range {
        // Both ends belong to the range. Integers compares a negative number with `least` alone
        // and any other with `most` alone, so `least` must not be above 0 nor `most` below it.
        std::int64_t least, most;
    };
    bool Integers(std::int64_t* out, const Range* ranges, std::size_t count) {
        std::string text;
        if (!Text(text)) {
            return false;
        }
        std::size_t start = 0;
        for (std::size_t k = 0; k < count; ++k) {
            if (start > text.size()) {
                return Fail(Words("Continuation", "в строке «") + text +
                            Words("Continuation", "» не хватает чисел"));
            }
            const std::size_t space = std::min(text.find(' ', start), text.size());
            const std::string token = text.substr(start, space - start);
            const bool negative = token.starts_with('-');
            const ParsedNumber<std::uint64_t> parsed =
                ParseDecimalUnsigned(std::string_view(token).substr(negative ? 1 : 0));
            // A malformed token is told apart from a number that is too big: other faults of the
            // parser fall through to the range message below.
            if (parsed.fault == NumberFault::kSyntax) {
                return Fail(Words("Continuation", "неверный формат числа «") + token + "»");
            }
            const Range range = ranges[k];
            // The largest size allowed on the number's side of zero. For -5..10, "-5" is measured
            // against 5 and "10" against 10. Negating in unsigned arithmetic lets `least` be the
            // smallest 64-bit integer, whose size, 2^63, no signed 64-bit value can hold.
            const std::uint64_t magnitude =
                negative ? std::uint64_t{0} - static_cast<std::uint64_t>(range.least)
                         : static_cast<std::uint64_t>(range.most);
            if (!parsed || parsed.value > magnitude) {
                return Fail(Words("Continuation", "число «") + token +
                            Words("Continuation", "» вне пределов ") + std::to_string(range.least) +
                            ".." + std::to_string(range.most));
            }
            // Negated while still unsigned, for the same reason: a size of 2^63 wraps round to the
            // smallest integer without signed overflow.
            out[k] = negative ? static_cast<std::int64_t>(std::uint64_t{0} - parsed.value)
                              : static_cast<std::int64_t>(parsed.value);
            start = space + 1;
        }
        if (start <= text.size()) {
            return Fail(Words("Continuation", "лишний текст в строке «") + text + "»");
        }
        return true;
    }

    // `out` is assigned even when the read fails, so only the result tells whether it means
    // anything; Mark works the same way.
    bool Word16(Word& out) {
        std::uint64_t v = 0;
        const bool read = Number(v, kWordMost);
        out = static_cast<Word>(v);
        return read;
    }

    bool Mark(bool& out) {
        std::uint64_t v = 0;
        const bool read = Number(v, 1);
        out = v != 0;
        return read;
    }

    // `count` may be 1 or 2, as `bits` has room for two floats of two numbers each.
    bool Floats(Extended* out, std::size_t count) {
        std::uint64_t bits[4] = {};
        // Numbers takes one limit for the whole line and a significand may use all 64 bits, so the
        // smaller limit of the sign and exponent word is checked separately below.
        if (!Numbers(bits, 2 * count, kAnyMost)) {
            return false;
        }
        for (std::size_t k = 0; k < count; ++k) {
            // Must come before FloatFromBits, which drops the higher bits: 81919 is 65536 + 16383
            // and would otherwise be read as the word of 1.0.
            if (bits[2 * k] > kWordMost) {
                return Fail(Words("Continuation", "число «") + std::to_string(bits[2 * k]) +
                            Words("Continuation", "» вне пределов 0..65535"));
            }
            const std::optional<Extended> value = FloatFromBits(bits[2 * k], bits[2 * k + 1]);
            if (!value) {
                return Fail("«" + std::to_string(bits[2 * k]) + " " +
                            std::to_string(bits[2 * k + 1]) +
                            Words("Continuation", "» не число с плавающей точкой"));
            }
            out[k] = *value;
        }
        return true;
    }

    // Turns one token into a number for Numbers and NumberList. `out` is left alone on failure,
    // and a number too big for 64 bits gets the same message as one above `most`.
    bool Unsigned(const std::string& token, std::uint64_t most, std::uint64_t& out) {
        const ParsedNumber<std::uint64_t> parsed = ParseDecimalUnsigned(token);
        if (parsed.fault == NumberFault::kSyntax) {
            return Fail(Words("Continuation", "неверный формат числа «") + token + "»");
        }
        if (!parsed || parsed.value > most) {
            return Fail(Words("Continuation", "число «") + token +
                        Words("Continuation", "» вне пределов 0..") + std::to_string(most));
        }
        out = parsed.value;
        return true;
    }

    // Returns false in every case, so that a check can end with "return Fail(...)". Only the first
    // cause is kept, with the line Text began last; callers outside the class use it too, for
    // numbers that are well formed but do not fit together.
    bool Fail(std::string cause) {
        if (!fault) {
            fault = ContinuationFault{line_, std::move(cause)};
        }
        return false;
    }

private:
    ValueReader& values_;
    std::int64_t line_ = 0;
};

// The observation's section after its marker line (persist/observation_record.h), of a world of
// `creatures` creatures, into `out`; false at the first fault, which `lines` then holds.
bool ReadObservationRecord(Lines& lines, std::size_t creatures, ObservationRecord& out);

}  // namespace tirhan::continuation_lines
