#include "exact_decimal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tirhan::fuzz {

namespace {

// An unsigned integer of any size, 32 bits a limb, least significant first, no leading zero limbs.
// Only what the two references need, written for clarity over speed.
class Big {
public:
    Big() = default;
    explicit Big(std::uint64_t v) {
        while (v != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(v));
            v >>= 32;
        }
    }

    bool IsZero() const { return limbs_.empty(); }

    std::size_t BitLength() const {
        if (limbs_.empty()) {
            return 0;
        }
        std::size_t bits = 32 * (limbs_.size() - 1);
        for (std::uint32_t top = limbs_.back(); top != 0; top >>= 1) {
            ++bits;
        }
        return bits;
    }

    void MultiplyAdd(std::uint32_t factor, std::uint32_t addend) {
        std::uint64_t carry = addend;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t v = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(v);
            carry = v >> 32;
        }
        if (carry != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(carry));
        }
        Trim();
    }

    // Multiplies by base^exponent, a few powers at a time.
    void MultiplyPower(std::uint32_t base, std::int64_t exponent) {
        std::uint32_t chunk = 1;
        std::int64_t chunkPowers = 0;
        while (std::uint64_t{chunk} * base <= 0xFFFFFFFFu) {
            chunk *= base;
            ++chunkPowers;
        }
        for (; exponent >= chunkPowers; exponent -= chunkPowers) {
            MultiplyAdd(chunk, 0);
        }
        for (; exponent > 0; --exponent) {
            MultiplyAdd(base, 0);
        }
    }

    Big Shifted(std::size_t bits) const {
        if (IsZero()) {
            return *this;
        }
        Big r;
        r.limbs_.assign(bits / 32, 0);
        const unsigned s = bits % 32;
        std::uint32_t carry = 0;
        for (const std::uint32_t limb : limbs_) {
            r.limbs_.push_back(s == 0 ? limb : (limb << s) | carry);
            carry = s == 0 ? 0 : limb >> (32 - s);
        }
        if (carry != 0) {
            r.limbs_.push_back(carry);
        }
        return r;
    }

    // Shifts right by one bit, dropping the lowest.
    void HalveDown() {
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            const std::uint32_t next = i + 1 < limbs_.size() ? limbs_[i + 1] : 0;
            limbs_[i] = (limbs_[i] >> 1) | (next << 31);
        }
        Trim();
    }

    friend int Compare(const Big& a, const Big& b) {
        if (a.limbs_.size() != b.limbs_.size()) {
            return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
        }
        for (std::size_t i = a.limbs_.size(); i-- > 0;) {
            if (a.limbs_[i] != b.limbs_[i]) {
                return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
            }
        }
        return 0;
    }

    // *this -= b, with b <= *this.
    void Subtract(const Big& b) {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            std::int64_t v =
                std::int64_t{limbs_[i]} - borrow - (i < b.limbs_.size() ? b.limbs_[i] : 0);
            borrow = v < 0 ? 1 : 0;
            limbs_[i] = static_cast<std::uint32_t>(v + (borrow << 32));
        }
        Trim();
    }

private:
    void Trim() {
        while (!limbs_.empty() && limbs_.back() == 0) {
            limbs_.pop_back();
        }
    }

    std::vector<std::uint32_t> limbs_;
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr int kMantissaBits = 64;
constexpr std::int64_t kMinNormalExponent = -16382;  // of the leading bit

// The quotient of n / d, known to lie below 2^(topBit + 1), and how the remainder compares with
// half of d (-1 below, 0 exactly half, 1 above).
struct Quotient {
    unsigned __int128 value = 0;
    int half = 0;
};

Quotient Divide(Big n, const Big& d, int topBit) {
    Quotient q;
    Big step = d.Shifted(static_cast<std::size_t>(topBit));
    for (int bit = topBit; bit >= 0; --bit, step.HalveDown()) {
        if (Compare(n, step) >= 0) {
            n.Subtract(step);
            q.value |= static_cast<unsigned __int128>(1) << bit;
        }
    }
    q.half = Compare(n.Shifted(1), d);
    return q;
}

// The positive value p / q rounded once to an extended value; kTooLarge beyond the largest one.
ExactReading RoundQuotient(const Big& p, const Big& q) {
    // e: the exponent of the leading bit, 2^e <= p/q < 2^(e+1).
    std::int64_t e =
        static_cast<std::int64_t>(p.BitLength()) - static_cast<std::int64_t>(q.BitLength());
    const bool atLeast = e >= 0 ? Compare(p, q.Shifted(static_cast<std::size_t>(e))) >= 0
                                : Compare(p.Shifted(static_cast<std::size_t>(-e)), q) >= 0;
    if (!atLeast) {
        --e;
    }
    // The value's units in the last place: 2^quantum, subnormals sharing the smallest one.
    const std::int64_t quantum = std::max(e, kMinNormalExponent) - (kMantissaBits - 1);
    const Big n = quantum >= 0 ? p : p.Shifted(static_cast<std::size_t>(-quantum));
    const Big d = quantum >= 0 ? q.Shifted(static_cast<std::size_t>(quantum)) : q;
    // The quotient n / d lies below 2^64; the division allows two bits more for safety.
    const Quotient quotient = Divide(n, d, kMantissaBits + 1);
    unsigned __int128 m = quotient.value;
    if (quotient.half > 0 || (quotient.half == 0 && (m & 1) != 0)) {
        ++m;
    }
    ExactReading r;
    // m <= 2^64 + a little converts exactly; scaling by a power of two is exact unless it
    // overflows, and the quantum keeps subnormals on their grid.
    r.value = std::ldexp(static_cast<Extended>(m), static_cast<int>(quantum));
    r.kind = std::isinf(r.value) ? ExactReading::kTooLarge : ExactReading::kValue;
    return r;
}

}  // namespace

ExactReading ReadDecimalExactly(std::string_view t) {
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        ++i;
    }
    std::string digits;
    std::int64_t fractionDigits = 0;
    std::size_t written = 0;
    for (; i < t.size() && IsDigit(t[i]); ++i, ++written) {
        digits += t[i];
    }
    if (i < t.size() && t[i] == '.') {
        for (++i; i < t.size() && IsDigit(t[i]); ++i, ++written) {
            digits += t[i];
            ++fractionDigits;
        }
    }
    ExactReading r;
    if (written == 0) {
        return r;
    }
    std::int64_t exponent = 0;
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
            negativeExponent = t[i] == '-';
            ++i;
        }
        if (i == t.size()) {
            return r;
        }
        for (; i < t.size() && IsDigit(t[i]); ++i) {
            exponent = std::min<std::int64_t>(exponent * 10 + (t[i] - '0'), 100'000'000);
        }
        if (negativeExponent) {
            exponent = -exponent;
        }
    }
    if (i != t.size()) {
        return r;
    }

    const Extended sign = negative ? -1.0L : 1.0L;
    r.kind = ExactReading::kValue;
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    if (digits.empty()) {
        r.value = sign * 0.0L;
        return r;
    }
    std::int64_t scale = exponent - fractionDigits;  // the value is digits × 10^scale
    while (digits.back() == '0') {
        digits.pop_back();
        ++scale;
    }
    const std::int64_t leading = static_cast<std::int64_t>(digits.size()) - 1 + scale;
    if (leading >= 4933) {  // at least 10^4933, beyond the largest value (1.19e4932)
        r.kind = ExactReading::kTooLarge;
        return r;
    }
    if (leading <= -4953) {  // below 10^-4952, under half the smallest subnormal (1.82e-4951)
        r.value = sign * 0.0L;
        return r;
    }
    Big p;
    for (const char c : digits) {
        p.MultiplyAdd(10, static_cast<std::uint32_t>(c - '0'));
    }
    Big q(1);
    if (scale >= 0) {
        p.MultiplyPower(10, scale);
    } else {
        q.MultiplyPower(10, -scale);
    }
    r = RoundQuotient(p, q);
    r.value *= sign;
    return r;
}

std::string FormatExactly(Extended value) {
    if (value == 0) {
        return " 0.00000000000000E+0000";
    }
    // |value| = m × 2^k exactly, m a 64-bit integer: the fraction n / d.
    int binaryExponent = 0;
    const Extended fraction = std::frexp(std::fabs(value), &binaryExponent);
    const auto m = static_cast<std::uint64_t>(std::ldexp(fraction, kMantissaBits));
    const std::int64_t k = std::int64_t{binaryExponent} - kMantissaBits;
    const Big n = Big(m).Shifted(static_cast<std::size_t>(std::max<std::int64_t>(k, 0)));
    const Big d = Big(1).Shifted(static_cast<std::size_t>(std::max<std::int64_t>(-k, 0)));

    // The first 18 digits: floor(|value| × 10^(17 - exponent)) lies in 10^17 .. 10^18 - 1 for
    // the decimal exponent of the first digit, which a floating estimate finds to within one.
    constexpr std::uint64_t kLow = 100'000'000'000'000'000ULL;
    std::int64_t exponent = static_cast<std::int64_t>(std::floor(std::log10(std::fabs(value))));
    Quotient q;
    for (;;) {
        const std::int64_t scale = 17 - exponent;
        Big numerator = n;
        Big denominator = d;
        if (scale >= 0) {
            numerator.MultiplyPower(10, scale);
        } else {
            denominator.MultiplyPower(10, -scale);
        }
        q = Divide(numerator, denominator, 62);
        if (q.value < kLow) {
            --exponent;
        } else if (q.value >= 10 * kLow) {
            ++exponent;
        } else {
            break;
        }
    }
    // The 18th rounded half to even on everything behind it.
    auto eighteen = static_cast<std::uint64_t>(q.value);
    if (q.half > 0 || (q.half == 0 && eighteen % 2 != 0)) {
        ++eighteen;
    }
    if (eighteen == 10 * kLow) {
        eighteen = kLow;
        ++exponent;
    }
    std::string first = std::to_string(eighteen);
    auto increment = [&](std::string& digits) {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') {
            digits[--i] = '0';
        }
        if (i == 0) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        } else {
            ++digits[i - 1];
        }
    };
    // Then 15 digits, the 16th deciding: five or more upward.
    std::string mantissa = first.substr(0, 15);
    if (first[15] >= '5') {
        increment(mantissa);
    }

    std::string text(1, value < 0 ? '-' : ' ');
    text += mantissa[0];
    text += '.';
    text += mantissa.substr(1);
    text += 'E';
    text += exponent < 0 ? '-' : '+';
    std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
    text += std::string(4 - std::min<std::size_t>(4, e.size()), '0') + e;
    return text;
}

}  // namespace tirhan::fuzz
