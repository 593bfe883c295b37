// The settings by name: each one's range as its control gives it, the refusals, what storing a
// value does beside the value itself, and the setting bars' positions the window opens at.
#include "sim/settings.h"

#include <gtest/gtest.h>

#include <string>

#include "sim/simulation.h"

namespace tirhan {
namespace {

// Starts from the program's opening world and fixes the values the cases rely on: MaxSize 15 gives
// creature-appetite its upper bound of 13. UpdateSurvivalLines comes last because the slopes and
// bases are worked out from the four curve values set above it.
World SeededLike() {
    World w = ProgramStartWorld();
    w.MaxSize = 15;
    w.MutationAmplitude = 1;
    w.CreaturesFeed = 1;
    w.MonstersFeed = 1;
    w.CurveLeft = 4;
    w.CurvePeak = 27;
    w.CurveRight = 4;
    w.CurveBreak = 23;
    UpdateSurvivalLines(w);
    return w;
}

// One setting's expectations. The outside values are stored rather than computed as lowest - 1 and
// highest + 1 because starve-time moves in tens: its neighbours are 10 and 40030. The reader
// returns int, so Word fields and menu flags compare in the same way.
struct RangeCase {
    const char* name;
    int lowest;  // the lowest and highest value the control gives
    int highest;
    int below;  // a value just outside on each side
    int above;
    const char* refusal;
    int (*read)(const World&);
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// RangeCase; failures then show the setting's name.
void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingRange : public ::testing::TestWithParam<RangeCase> {};

// Each value gets a fresh world, so one accepted or refused value cannot influence the next check.
TEST_P(SettingRange, AcceptsItsBoundsAndRefusesJustOutside) {
    const RangeCase& c = GetParam();
    for (const int v : {c.lowest, c.highest}) {
        World w = SeededLike();
        const auto refusal = ApplySetting(w, c.name, std::to_string(v));
        // The message is evaluated only when the check fails, so the optional is read only when it
        // holds a text.
        EXPECT_FALSE(refusal.has_value()) << v << ": " << *refusal;
        EXPECT_EQ(c.read(w), v);
    }
    for (const int v : {c.below, c.above}) {
        World w = SeededLike();
        const int before = c.read(w);
        const auto refusal = ApplySetting(w, c.name, std::to_string(v));
        // Has to be an ASSERT: the next line dereferences the optional, which must not be empty.
        ASSERT_TRUE(refusal.has_value()) << v;
        EXPECT_EQ(*refusal, c.refusal);
        EXPECT_EQ(c.read(w), before) << "a refused value changed the world";
        // CheckSetting must give the same answer as ApplySetting; the world still holds its old
        // value here, so both judge the same state.
        EXPECT_EQ(CheckSetting(w, c.name, std::to_string(v)), refusal);
    }
    // Numbers beyond 32 bits are refused with the range too, not as a bad number.
    for (const char* text : {"2147483648", "-2147483649", "99999999999999999999", "+4294967296"}) {
        // 4294967296 is 2^32 and would become 0 if cut to 32 bits, a value food-period accepts;
        // the range refusal shows that no such cut happens. The twenty-digit number is too large
        // for 64 bits as well.
        World w = SeededLike();
        EXPECT_EQ(ApplySetting(w, c.name, text), c.refusal) << text;
        EXPECT_EQ(CheckSetting(w, c.name, text), c.refusal) << text;
    }
    // The whole text must be a decimal integer: spaces on either side, a hex prefix or a fraction
    // make it a bad number, with the same message for every setting.
    for (const char* text : {"", "abc", " 5", "5 ", "0x5", "1.0"}) {
        World w = SeededLike();
        EXPECT_EQ(ApplySetting(w, c.name, text), "Неверный формат числа!") << "'" << text << "'";
    }
}

constexpr const char* kSwitchRefusal = "Значение переключателя: 0 или 1!";
constexpr const char* kHeightRefusal = "Кривая выживания: от 0 до 80!";

// A new setting needs a case here and an entry in the name list of the next test. The
// creature-appetite bounds hold only for the MaxSize that SeededLike sets.
INSTANTIATE_TEST_SUITE_P(
    EveryName, SettingRange,
    ::testing::Values(RangeCase{"food-period", 0, 100, -1, 101, "Период роста корма: от 0 до 100!",
                                [](const World& w) -> int { return w.FoodPeriod; }},
                      RangeCase{"monster-appetite", 0, 29, -1, 30, "Аппетит Чудищ: от 0 до 29!",
                                [](const World& w) -> int { return w.MonsterAppetite; }},
                      RangeCase{"creature-appetite", 1, 13, 0, 14, "Аппетит Чудиков: от 1 до 13!",
                                [](const World& w) -> int { return w.CreatureAppetite; }},
                      RangeCase{"mutation-amplitude", 1, 10, 0, 11,
                                "Амплитуда мутации: от 1 до 10!",
                                [](const World& w) -> int { return w.MutationAmplitude; }},
                      RangeCase{"starve-time", 20, 40020, 10, 40030,
                                "Время голодания: от 20 до 40020 через 10!",
                                [](const World& w) -> int { return w.StarveTime; }},
                      RangeCase{"curve-left", 0, 80, -1, 81, kHeightRefusal,
                                [](const World& w) -> int { return w.CurveLeft; }},
                      RangeCase{"curve-peak", 0, 80, -1, 81, kHeightRefusal,
                                [](const World& w) -> int { return w.CurvePeak; }},
                      RangeCase{"curve-right", 0, 80, -1, 81, kHeightRefusal,
                                [](const World& w) -> int { return w.CurveRight; }},
                      RangeCase{"curve-break", 0, 46, -1, 47, "Кривая выживания: от 0 до 46!",
                                [](const World& w) -> int { return w.CurveBreak; }},
                      RangeCase{"creatures-feed", 0, 1, -1, 2, kSwitchRefusal,
                                [](const World& w) -> int { return w.CreaturesFeed; }},
                      RangeCase{"monsters-feed", 0, 1, -1, 2, kSwitchRefusal,
                                [](const World& w) -> int { return w.MonstersFeed; }},
                      RangeCase{"strict-halving", 0, 1, -1, 2, kSwitchRefusal,
                                [](const World& w) -> int { return w.StrictHalving; }},
                      RangeCase{"food-stops", 0, 1, -1, 2, kSwitchRefusal,
                                [](const World& w) -> int { return w.Menu.N21 ? 1 : 0; }},
                      RangeCase{"show-monsters", 0, 1, -1, 2, kSwitchRefusal,
                                [](const World& w) -> int { return w.Menu.N30 ? 1 : 0; }},
                      RangeCase{"no-draw", 0, 1, -1, 2, kSwitchRefusal,
                                [](const World& w) -> int { return w.Menu.N40 ? 1 : 0; }}),
    [](const ::testing::TestParamInfo<RangeCase>& info) {
        // Parameterised test names may not contain a hyphen, so "food-period" becomes
        // "food_period".
        std::string name = info.param.name;
        for (char& ch : name) {
            ch = ch == '-' ? '_' : ch;
        }
        return name;
    });

TEST(Settings, NamesAreExactlyTheDocumentedOnes) {
    const std::vector<std::string_view> expected = {
        "food-period",        "monster-appetite", "creature-appetite",
        "mutation-amplitude", "starve-time",      "curve-left",
        "curve-peak",         "curve-right",      "curve-break",
        "creatures-feed",     "monsters-feed",    "strict-halving",
        "food-stops",         "show-monsters",    "no-draw"};
    // Vector equality also fixes the order of the names, not just the set.
    EXPECT_EQ(SettingNames(), expected);
    World w = SeededLike();
    // "food" is the beginning of two real names, so this also shows that a prefix does not match.
    EXPECT_EQ(ApplySetting(w, "food", "5"), "Нет такой настройки «food»!");
}

TEST(Settings, StarveTimeTakesOnlyTheBarsStepsOfTen) {
    // These lie inside 20 to 40020 but are not multiples of ten, so only the step rule can refuse
    // them.
    for (const char* value : {"25", "39", "40019"}) {
        World w = SeededLike();
        EXPECT_EQ(ApplySetting(w, "starve-time", value),
                  "Время голодания: от 20 до 40020 через 10!")
            << value;
    }
    World w = SeededLike();
    EXPECT_FALSE(ApplySetting(w, "starve-time", "30").has_value());
    EXPECT_EQ(w.StarveTime, 30);
}

// The upper bound is MaxSize - 2: 15 gives 13 and 3 gives 1. At 2 or 0 no value is left, so even 1
// is refused, with a text of its own instead of a range.
TEST(Settings, CreatureAppetiteFollowsTheMaximumSize) {
    World w = SeededLike();
    w.MaxSize = 3;  // the bar has one position
    EXPECT_FALSE(ApplySetting(w, "creature-appetite", "1").has_value());
    EXPECT_EQ(ApplySetting(w, "creature-appetite", "2"), "Аппетит Чудиков: от 1 до 1!");
    for (const Word size : {Word{2}, Word{0}}) {
        w.MaxSize = size;  // the menu item refuses to open the bar
        EXPECT_EQ(ApplySetting(w, "creature-appetite", "1"), std::string(kCreatureAppetiteRefusal));
    }
}

// The two feeding marks are the inverse of their values: storing 0 ticks N28 or N23, storing 1
// clears it. N34 follows strict-halving directly. Going both ways shows that a mark is cleared as
// well as set.
TEST(Settings, SwitchesMoveTheirMenuMarksAsTheMenuDoes) {
    World w = SeededLike();
    ASSERT_FALSE(ApplySetting(w, "creatures-feed", "0"));
    ASSERT_FALSE(ApplySetting(w, "monsters-feed", "0"));
    ASSERT_FALSE(ApplySetting(w, "strict-halving", "1"));
    EXPECT_TRUE(w.Menu.N28);  // "Чудики не хотят есть" ticked
    EXPECT_TRUE(w.Menu.N23);  // "Чудища не хочтят есть" ticked
    EXPECT_TRUE(w.Menu.N34);
    ASSERT_FALSE(ApplySetting(w, "creatures-feed", "1"));
    ASSERT_FALSE(ApplySetting(w, "monsters-feed", "1"));
    ASSERT_FALSE(ApplySetting(w, "strict-halving", "0"));
    EXPECT_FALSE(w.Menu.N28);
    EXPECT_FALSE(w.Menu.N23);
    EXPECT_FALSE(w.Menu.N34);
    EXPECT_EQ(w.StrictHalving, 0);
}

TEST(Settings, ACurveValueRedrawsTheSurvivalLines) {
    World w = SeededLike();
    ASSERT_FALSE(ApplySetting(w, "curve-peak", "70"));
    ASSERT_FALSE(ApplySetting(w, "curve-break", "40"));
    // The expected world gets both values before a single recalculation, so the second
    // ApplySetting must have used the peak stored by the first.
    World expected = SeededLike();
    expected.CurvePeak = 70;
    expected.CurveBreak = 40;
    UpdateSurvivalLines(expected);
    EXPECT_EQ(w.SlopeLeft, expected.SlopeLeft);
    EXPECT_EQ(w.BaseLeft, expected.BaseLeft);
    EXPECT_EQ(w.SlopeRight, expected.SlopeRight);
    EXPECT_EQ(w.BaseRight, expected.BaseRight);
    // Guards against an empty pass: the comparisons above would also hold if the lines never
    // depended on the curve values.
    EXPECT_NE(w.SlopeLeft, SeededLike().SlopeLeft);
}

// The window opens a bar at the position of the world's value and stores the value of the
// position it is left at: the two agree over each bar's whole range.
TEST(SettingBars, EveryPositionStoresAValueThatOpensAtIt) {
    World w = SeededLike();
    // Relies on the bar constants being consecutive; a bar numbered outside these two ends would
    // go unchecked.
    for (int bar = kFoodPeriodBar; bar <= kStarveTimeBar; ++bar) {
        // The maximum is asked of the world because the creature appetite bar's length depends on
        // MaxSize.
        const int maximum = SettingBarMaximum(bar, w);
        ASSERT_GT(maximum, 0) << bar;
        for (int p = 0; p <= maximum; ++p) {
            // Goes from position to value and back; WrapWord turns the value into the Word that
            // the position lookup takes.
            EXPECT_EQ(SettingBarPosition(bar, WrapWord(SettingBarValue(bar, p))), p)
                << "bar " << bar << " position " << p;
        }
    }
    EXPECT_EQ(SettingBarValue(kFoodPeriodBar, 0), 100);  // the food bar runs backwards
    EXPECT_EQ(SettingBarValue(kMonsterAppetiteBar, 29), 0);
    // Ten per position from 20: 20 + 10 * 4000 = 40020.
    EXPECT_EQ(SettingBarValue(kStarveTimeBar, 4000), 40020);
    // Positions count from 0, so the 13 values from 1 to 13 end at position 12.
    EXPECT_EQ(SettingBarMaximum(kCreatureAppetiteBar, w), 12);
}

}  // namespace
}  // namespace tirhan
