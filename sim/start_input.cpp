#include "sim/start_input.h"

#include <cstddef>

namespace tirhan {

namespace {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

// Hexadecimal digits up to the end of `digits`, as a 32-bit pattern. Leading zeros are allowed;
// the value must fit in 32 bits.
std::optional<std::int32_t> ParseHexDigits(std::string_view digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char c : digits) {
        const int d = HexDigitValue(c);
        if (d < 0) {
            return std::nullopt;
        }
        value = value * 16 + static_cast<std::uint64_t>(d);
        if (value > 0xFFFFFFFFULL) {
            return std::nullopt;
        }
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

// Decimal digits up to the end of `digits`, negated when `negative`, within the signed 32-bit
// range.
std::optional<std::int32_t> ParseDecimalDigits(std::string_view digits, bool negative) {
    if (digits.empty()) {
        return std::nullopt;
    }
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t magnitude = 0;
    for (const char c : digits) {
        if (!IsDecimalDigit(c)) {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace

std::optional<std::int32_t> ParseWholeNumber(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ') {
        ++pos;
    }
    const std::string_view rest = text.substr(pos);
    if (rest.empty()) {
        return std::nullopt;
    }
    const char first = rest[0];
    if (first == '$' || first == 'x' || first == 'X') {
        return ParseHexDigits(rest.substr(1));
    }
    if (rest.size() >= 2 && first == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        return ParseHexDigits(rest.substr(2));
    }
    if (first == '+' || first == '-') {
        return ParseDecimalDigits(rest.substr(1), first == '-');
    }
    return ParseDecimalDigits(rest, false);
}

StartFields DefaultStartFields() {
    StartFields fields;
    fields.counts.fill("2");
    fields.food = "100";
    fields.maxSize = "15";
    return fields;
}

StartCheck CheckStartFields(const StartFields& fields) {
    StartCheck result;

    // Every field must be a number before any value is looked at.
    std::array<std::int32_t, kColorCount> raw{};
    for (int c = 0; c < kColorCount; ++c) {
        const auto value = ParseWholeNumber(fields.counts[static_cast<std::size_t>(c)]);
        if (!value) {
            result.message = "Неверный формат числа!";
            return result;
        }
        raw[static_cast<std::size_t>(c)] = *value;
    }
    const auto food = ParseWholeNumber(fields.food);
    const auto maxSize = ParseWholeNumber(fields.maxSize);
    if (!food || !maxSize) {
        result.message = "Неверный формат числа!";
        return result;
    }

    // The counts are unsigned 16-bit: -1 becomes 65535, and so does their total wrap.
    StartValues values;
    Word total = 0;
    for (std::size_t c = 0; c < values.counts.size(); ++c) {
        values.counts[c] = WrapWord(raw[c]);
        total = static_cast<Word>(total + values.counts[c]);
    }
    if (total > 480) {
        result.message = "Чудиков не должно быть больше 480!";
        return result;
    }
    for (const Word count : values.counts) {
        if (count > 30) {
            result.message = "Число Чудиков каждого цвета не должно превышать 30!";
            return result;
        }
    }
    bool anyCreature = false;
    for (const Word count : values.counts) {
        anyCreature = anyCreature || count != 0;
    }
    if (!anyCreature) {
        result.message = "Число Чудиков равно 0!";
        return result;
    }
    if (*food > 60000) {
        result.message = "Еды не должно быть больше 60000!";
        return result;
    }
    // A negative stock has no meaning for the unsigned food counter: refused rather than wrapped.
    if (*food < 0) {
        result.message = "Еды не должно быть меньше 0!";
        return result;
    }
    if (*maxSize > 15 || *maxSize < 4) {
        result.message = "Размер чудиков не должен быть меньше 4 и больше 15!";
        return result;
    }

    values.food = static_cast<Word>(*food);
    values.maxSize = static_cast<Word>(*maxSize);
    result.values = values;
    return result;
}

}  // namespace tirhan
