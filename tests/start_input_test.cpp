/*
 * Drives CheckStartFields with text fields as they would be typed and checks which failure is
 * reported, or which numbers come out. Each case starts from DefaultStartFields, edits a few
 * strings and expects either values or one exact message. Many cases break two rules at once, so
 * the table fixes the order of the checks as well as their limits. The last two tests read the
 * converted counts, food and size after a successful check.
 */
#include "sim/start_input.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace tirhan {
namespace {

// --- The confirm step's checks ----------------------------------------------------------------

const char* const kBadFormat = "Неверный формат числа!";
// The limit itself is allowed: a total of 480 passes and 481 fails. The total is kept in 16 bits,
// so a huge count can slip under this check and must be caught by the next one.
const char* const kTooMany = "Чудиков не должно быть больше 480!";
// 30 of one colour passes and 31 fails, even when the total is far below 480: the defaults with
// one count raised to 31 make 94 + 31 = 125.
const char* const kTooManyOfColour = "Число Чудиков каждого цвета не должно превышать 30!";
const char* const kNone = "Число Чудиков равно 0!";
// 60000 passes and 60001 fails.
const char* const kTooMuchFood = "Еды не должно быть больше 60000!";
// Zero food is accepted; only a number that is negative when read as signed gets this message.
const char* const kNegativeFood = "Еды не должно быть меньше 0!";
// Both ends are allowed: 4 and 15 pass, 3 and 16 fail.
const char* const kBadSize = "Размер чудиков не должен быть меньше 4 и больше 15!";

// Overwrites every count, so a case must call it before it sets single colours, or those are lost.
void SetAllCounts(StartFields& f, const std::string& text) {
    for (auto& count : f.counts) {
        count = text;
    }
}

// Sixteen counts of 30 spread over the colours, the others 0: the largest total that passes.
void SetFullPopulation(StartFields& f) {
    // Clearing first matters: the default counts of 2 left in the other 32 colours would add 64
    // and push the total over 480.
    SetAllCounts(f, "0");
    // Steps through 0, 3, ... 45, which is 16 colours, and 16 * 30 = 480. Colour 47 stays 0, so a
    // case can add one creature there without taking any colour above 30.
    for (int c = 0; c < 48; c += 3) {
        f.counts[static_cast<std::size_t>(c)] = "30";
    }
}

struct CheckCase {
    // Also becomes the test's name suffix, so it must be unique in the table and made of letters,
    // digits or underscores, as GoogleTest requires.
    const char* name;
    std::function<void(StartFields&)> edit;  // applied to the default fields
    const char* message;                     // nullptr: every check passes
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of CheckCase. Without it a failure would show the raw bytes of the struct.
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

class StartChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(StartChecks, FirstFailingCheckGivesItsMessage) {
    const CheckCase& c = GetParam();
    StartFields fields = DefaultStartFields();
    c.edit(fields);
    const StartCheck result = CheckStartFields(fields);
    if (c.message == nullptr) {
        EXPECT_TRUE(result.values.has_value()) << result.message;
    } else {
        // A failed check must hand out no values at all, not just a message beside them.
        EXPECT_FALSE(result.values.has_value());
        EXPECT_EQ(result.message, c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartChecks,
    ::testing::Values(
        CheckCase{"Defaults", [](StartFields&) {}, nullptr},
        CheckCase{"Total480", SetFullPopulation, nullptr},
        CheckCase{"Total481",
                  [](StartFields& f) {
                      SetFullPopulation(f);
                      // Total 481 with no colour above 30, so only the total check can fail here.
                      f.counts[47] = "1";
                  },
                  kTooMany},
        // 481 creatures with one colour above 30: the total is tested first.
        CheckCase{"TotalBeforeEachColour",
                  [](StartFields& f) {
                      SetFullPopulation(f);
                      f.counts[0] = "31";
                  },
                  kTooMany},
        CheckCase{"ThirtyOneFirst", [](StartFields& f) { f.counts[0] = "31"; }, kTooManyOfColour},
        CheckCase{"ThirtyOneLast", [](StartFields& f) { f.counts[47] = "31"; }, kTooManyOfColour},
        // -1 is 65535: the 16-bit total of the defaults wraps to 93 and passes the 480 check.
        CheckCase{"MinusOneWraps", [](StartFields& f) { f.counts[20] = "-1"; }, kTooManyOfColour},
        // 65536 is 0 as a count; with every other count 0 the world is empty.
        CheckCase{"Count65536IsZero",
                  [](StartFields& f) {
                      SetAllCounts(f, "0");
                      // The count keeps only the low 16 bits, 65536 - 65536 = 0, so the text is a
                      // valid number yet adds no creature.
                      f.counts[5] = "65536";
                  },
                  kNone},
        CheckCase{"AllZero", [](StartFields& f) { SetAllCounts(f, "0"); }, kNone},
        CheckCase{"OneCreature",
                  [](StartFields& f) {
                      SetAllCounts(f, "0");
                      // The smallest population that passes, placed in the last colour so that a
                      // sum stopping short of index 47 would report an empty world.
                      f.counts[47] = "1";
                  },
                  nullptr},
        CheckCase{"Food60000", [](StartFields& f) { f.food = "60000"; }, nullptr},
        CheckCase{"Food60001", [](StartFields& f) { f.food = "60001"; }, kTooMuchFood},
        CheckCase{"FoodZero", [](StartFields& f) { f.food = "0"; }, nullptr},
        CheckCase{"FoodMinusOne", [](StartFields& f) { f.food = "-1"; }, kNegativeFood},
        // $FFFFFFFF is -1 as a signed number.
        CheckCase{"FoodHexMinusOne", [](StartFields& f) { f.food = "$FFFFFFFF"; }, kNegativeFood},
        CheckCase{"FoodBeforeSize",
                  [](StartFields& f) {
                      f.food = "60001";
                      // The size is wrong too, but food is tested before it; the next case shows
                      // the same for the lower food limit.
                      f.maxSize = "3";
                  },
                  kTooMuchFood},
        CheckCase{"NegativeFoodBeforeSize",
                  [](StartFields& f) {
                      f.food = "-1";
                      f.maxSize = "16";
                  },
                  kNegativeFood},
        CheckCase{"Size3", [](StartFields& f) { f.maxSize = "3"; }, kBadSize},
        CheckCase{"Size4", [](StartFields& f) { f.maxSize = "4"; }, nullptr},
        CheckCase{"Size15", [](StartFields& f) { f.maxSize = "15"; }, nullptr},
        CheckCase{"Size16", [](StartFields& f) { f.maxSize = "16"; }, kBadSize},
        CheckCase{"SizeMinus5", [](StartFields& f) { f.maxSize = "-5"; }, kBadSize},
        // 65540 is 4 modulo 65536, but the size is read as a signed 32-bit number.
        CheckCase{"Size65540", [](StartFields& f) { f.maxSize = "65540"; }, kBadSize},
        CheckCase{"CountsZeroBeforeFood",
                  [](StartFields& f) {
                      // An empty world is reported ahead of the food limit, which 60001 also
                      // breaks.
                      SetAllCounts(f, "0");
                      f.food = "60001";
                  },
                  kNone},
        // A field that is not a number wins over every other failure, wherever it stands.
        CheckCase{"BadFormatFirstCount",
                  [](StartFields& f) {
                      // The other counts alone would break both population limits, 47 * 31 = 1457,
                      // and food and size are out of range as well. The format message still wins,
                      // so the fields have to be parsed before any range is tested.
                      SetAllCounts(f, "31");
                      f.counts[0] = "";
                      f.food = "-1";
                      f.maxSize = "99";
                  },
                  kBadFormat},
        CheckCase{"BadFormatLastCount",
                  [](StartFields& f) {
                      SetAllCounts(f, "0");
                      // A trailing space makes the text invalid, while a leading one is accepted,
                      // as " +1" shows in the last test.
                      f.counts[47] = "2 ";
                  },
                  kBadFormat},
        CheckCase{"BadFormatFood",
                  [](StartFields& f) {
                      f.counts[3] = "31";
                      // Spaces without a digit are not a number. The 31 in colour 3 would
                      // otherwise give the per-colour message.
                      f.food = "   ";
                  },
                  kBadFormat},
        CheckCase{"BadFormatSize",
                  [](StartFields& f) {
                      SetAllCounts(f, "0");
                      f.food = "70000";
                      // The last field is malformed while the counts are all zero and food is too
                      // high, so parsing must reach the size before those two are judged.
                      f.maxSize = "15 ";
                  },
                  kBadFormat}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST(StartChecksValues, DefaultsGiveNinetySixCreatures) {
    const StartCheck result = CheckStartFields(DefaultStartFields());
    // ASSERT rather than EXPECT, because the lines below dereference the optional, which is
    // undefined when it is empty.
    ASSERT_TRUE(result.values.has_value()) << result.message;
    int total = 0;
    for (const Word count : result.values->counts) {
        EXPECT_EQ(count, 2);
        total += count;
    }
    EXPECT_EQ(total, 96);
    EXPECT_EQ(result.values->food, 100);
    EXPECT_EQ(result.values->maxSize, 15);
}

TEST(StartChecksValues, FieldsLandInTheirColourAndKeepTheirValues) {
    StartFields fields = DefaultStartFields();
    SetAllCounts(fields, "0");
    // These four texts cover the accepted spellings: leading space with a plus sign, $ and 0x for
    // hexadecimal, and plain decimal. $C is 12 and 0x1E is 30, just at the colour limit; the total
    // is 1 + 12 + 30 + 7 = 50.
    fields.counts[0] = " +1";
    fields.counts[16] = "$C";
    fields.counts[31] = "0x1E";
    fields.counts[47] = "7";
    // Above 32767, so food squeezed into a signed 16-bit number would come back negative.
    fields.food = "60000";
    fields.maxSize = "$4";
    const StartCheck result = CheckStartFields(fields);
    ASSERT_TRUE(result.values.has_value()) << result.message;
    for (std::size_t c = 0; c < 48; ++c) {
        // Every colour is compared, the zero ones too, so a count stored at a wrong index shows
        // up.
        const Word expected = c == 0 ? 1 : c == 16 ? 12 : c == 31 ? 30 : c == 47 ? 7 : 0;
        EXPECT_EQ(result.values->counts[c], expected) << "colour " << c;
    }
    EXPECT_EQ(result.values->food, 60000);
    EXPECT_EQ(result.values->maxSize, 4);
}

}  // namespace
}  // namespace tirhan
