// The start dialog's checks on arbitrary field texts. Input: the fields one per line (48 counts,
// the food, the maximum size); fields the input does not reach keep their default text. Every
// field's number is read as a plainly written second reading of the syntax reads it, the checks
// refuse exactly what the rules refuse with their message, and an accepted set seeds a world that
// keeps every invariant through a tick.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "fuzz/integer_reference.h"
#include "sim/simulation.h"
#include "sim/start_input.h"
#include "tools/quiet_host.h"
#include "tools/world_check.h"

namespace tirhan::fuzz {

namespace {

// The confirm step's checks in their order: the result the rules give.
StartCheck ExpectedCheck(const StartFields& fields) {
    StartCheck result;
    std::array<std::int32_t, kColorCount> raw{};
    for (std::size_t c = 0; c < raw.size(); ++c) {
        const auto value = ReadWholeNumber(fields.counts[c]);
        if (!value) {
            result.message = "Неверный формат числа!";
            return result;
        }
        raw[c] = *value;
    }
    const auto food = ReadWholeNumber(fields.food);
    const auto size = ReadWholeNumber(fields.maxSize);
    if (!food || !size) {
        result.message = "Неверный формат числа!";
        return result;
    }
    StartValues values;
    unsigned total = 0;
    bool tooMany = false;
    bool any = false;
    for (std::size_t c = 0; c < raw.size(); ++c) {
        values.counts[c] = static_cast<Word>(static_cast<std::uint32_t>(raw[c]) & 0xFFFF);
        total = (total + values.counts[c]) & 0xFFFF;
        tooMany = tooMany || values.counts[c] > 30;
        any = any || values.counts[c] != 0;
    }
    if (total > 480) {
        result.message = "Чудиков не должно быть больше 480!";
    } else if (tooMany) {
        result.message = "Число Чудиков каждого цвета не должно превышать 30!";
    } else if (!any) {
        result.message = "Число Чудиков равно 0!";
    } else if (*food > 60000) {
        result.message = "Еды не должно быть больше 60000!";
    } else if (*food < 0) {
        result.message = "Еды не должно быть меньше 0!";
    } else if (*size > 15 || *size < 4) {
        result.message = "Размер чудиков не должен быть меньше 4 и больше 15!";
    } else {
        values.food = static_cast<Word>(*food);
        values.maxSize = static_cast<Word>(*size);
        result.values = values;
    }
    return result;
}

// A world seeded from accepted values: the counts colour by colour, each creature of its colour
// inside the seeding area with a radius from the range halving allows and a fresh velocity.
void ExpectSeededWorld(const World& w, const StartValues& v, bool strict) {
    ExpectNoFaults(PopulationFaults(w), "after seeding");
    std::size_t k = 0;
    for (int color = 0; color < kColorCount; ++color) {
        for (Word i = 0; i < v.counts[static_cast<std::size_t>(color)]; ++i, ++k) {
            Expect(k < w.Creatures.size(), "seeding made too few creatures");
            const Creature& c = w.Creatures[k];
            const int lowest = strict ? v.maxSize / 2 : 1;
            Expect(c.Color == color, "a seeded creature out of colour order");
            Expect(c.Size >= lowest && c.Size <= v.maxSize - (strict ? 1 : 0),
                   "a seeded radius outside its range: " + std::to_string(c.Size));
            Expect(c.X >= 10 && c.X <= 618 - 2 * c.Size && c.Y >= 10 && c.Y <= 368 - 2 * c.Size,
                   "a seeded creature outside the seeding area");
            Expect((c.VX == 1 || c.VX == -2) && (c.VY == 1 || c.VY == -2),
                   "a seeded velocity other than +1 or -2");
            Expect(c.EatenFrame == 0 && c.EatenPhase == 0 && c.HungerClock == w.StarveTime,
                   "a seeded creature with a hunger or eaten state of its own");
        }
    }
    Expect(k == w.CreatureCount && k == w.Creatures.size(), "seeding made too many creatures");
    Expect(w.WorldActive == 1 && w.FoodStock == v.food && w.MaxSize == v.maxSize,
           "the seeded world does not hold the start values");
}

StartFields FieldsFrom(std::string_view input) {
    StartFields fields = DefaultStartFields();
    for (std::size_t field = 0; field < kColorCount + 2 && !input.empty(); ++field) {
        const std::size_t end = std::min(input.find('\n'), input.size());
        std::string text(input.substr(0, end));
        input.remove_prefix(std::min(end + 1, input.size()));
        if (field < kColorCount) {
            fields.counts[field] = std::move(text);
        } else if (field == kColorCount) {
            fields.food = std::move(text);
        } else {
            fields.maxSize = std::move(text);
        }
    }
    return fields;
}

}  // namespace

}  // namespace tirhan::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tirhan;
    using namespace tirhan::fuzz;

    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // The whole input as one field, as a user may type or paste anything into a field.
    const auto whole = ParseWholeNumber(input);
    Expect(whole == ReadWholeNumber(input), "\"" + std::string(input) + "\" reads as " +
                                                (whole ? std::to_string(*whole) : "nothing"));

    const StartFields fields = FieldsFrom(input);
    const StartCheck check = CheckStartFields(fields);
    const StartCheck expected = ExpectedCheck(fields);
    Expect(check.message == expected.message,
           "the checks said \"" + check.message + "\" where \"" + expected.message + "\" was due");
    Expect(check.values.has_value() == expected.values.has_value(),
           "the checks accepted what they should refuse, or the other way round");
    if (!check.values) {
        return 0;
    }
    const StartValues& v = *check.values;
    Expect(v.counts == expected.values->counts && v.food == expected.values->food &&
               v.maxSize == expected.values->maxSize,
           "the accepted values are not the fields' numbers");

    World w = ProgramStartWorld();
    const bool strict = size > 0 && (data[size - 1] & 1) != 0;
    w.StrictHalving = strict ? 1 : 0;
    QuietHost host;
    SeedWorld(w, host, v.maxSize, v.counts, v.food, 50, 1);
    ExpectSeededWorld(w, v, strict);
    ContractSink sink;
    TickWatch watch(w);
    Expect(RunTick(w, host, &sink), "a tick was refused");
    ExpectNoFaults(watch.AfterTick(w), "after the first tick");
    ExpectNoFaults(sink.TakeFaults(), "drawing the first tick");
    return 0;
}
