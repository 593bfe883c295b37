/*
 * Turns the start dialog's texts into the numbers a world is seeded with, or into one message
 * saying why not. `CheckStartFields` parses every field first, then tests the total, each colour,
 * an empty population, the food and the size, and returns at the first failure. The order decides
 * which message the user sees when several fields are wrong.
 */
#include "sim/start_input.h"

#include <cstddef>
#include <cstdint>

#include "sim/words.h"

namespace tirhan {

StartFields DefaultStartFields() {
    StartFields fields;
    // 48 colours of 2 make 96 creatures, well under the limit of 480.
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
            result.message = Words("StartInput", "Неверный формат числа!");
            return result;
        }
        raw[static_cast<std::size_t>(c)] = *value;
    }
    const auto food = ParseWholeNumber(fields.food);
    const auto maxSize = ParseWholeNumber(fields.maxSize);
    if (!food || !maxSize) {
        result.message = Words("StartInput", "Неверный формат числа!");
        return result;
    }

    // The counts are unsigned 16-bit: -1 becomes 65535, and so does their total wrap.
    StartValues values;
    Word total = 0;
    for (std::size_t c = 0; c < values.counts.size(); ++c) {
        values.counts[c] = WrapWord(raw[c]);
        total = static_cast<Word>(total + values.counts[c]);
    }
    // The total alone is not enough, because it wraps: counts of -1 and 1 become 65535 and 1 and
    // add up to 0. The check of each colour below catches the 65535.
    if (total > 480) {
        result.message = Words("StartInput", "Чудиков не должно быть больше 480!");
        return result;
    }
    for (const Word count : values.counts) {
        if (count > 30) {
            result.message =
                Words("StartInput", "Число Чудиков каждого цвета не должно превышать 30!");
            return result;
        }
    }
    bool anyCreature = false;
    for (const Word count : values.counts) {
        anyCreature = anyCreature || count != 0;
    }
    if (!anyCreature) {
        result.message = Words("StartInput", "Число Чудиков равно 0!");
        return result;
    }
    if (*food > 60000) {
        result.message = Words("StartInput", "Еды не должно быть больше 60000!");
        return result;
    }
    // A negative stock has no meaning for the unsigned food counter: refused rather than wrapped.
    if (*food < 0) {
        result.message = Words("StartInput", "Еды не должно быть меньше 0!");
        return result;
    }
    if (*maxSize > 15 || *maxSize < 4) {
        result.message = Words("StartInput", "Размер чудиков не должен быть меньше 4 и больше 15!");
        return result;
    }

    // Both casts are exact, as the checks above leave food in 0..60000 and the size in 4..15.
    values.food = static_cast<Word>(*food);
    values.maxSize = static_cast<Word>(*maxSize);
    // Set only here, so a caller can take filled `values` as proof that every check passed.
    result.values = values;
    return result;
}

}  // namespace tirhan
