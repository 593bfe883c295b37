/*
 * Checks a setting given as text and stores it in the world. Two tables drive it: `kBars` holds
 * the range and arithmetic of each bar, and `kNamed` ties each name to a bar, a curve value or a
 * switch. `ApplySetting` and `CheckSetting` both go through `Find` and then `Check`, so they
 * refuse the same texts with the same messages. Only `ApplySetting` writes to the world, and only
 * after `Check` has passed.
 */
#include "sim/settings.h"

#include <array>
#include <cstdint>
#include <limits>

#include "sim/number_text.h"
#include "sim/simulation.h"
#include "sim/words.h"

namespace tirhan {

namespace {

// Indexed directly by bar number, so entry 0 is a filler with a null field that must not be stored
// through. The ranges follow from maximum, step and offset: the food period runs from 100 down to
// 0, the starve time from 20 to 4000 * 10 + 20 = 40020. The -1 is not used as a maximum;
// `SettingBarMaximum` works it out from MaxSize.
constexpr std::array<SettingBar, 6> kBars = {{
    {"", nullptr, 0, 1, 0, false},
    {TIRHAN_WORD("Settings", "Период роста корма"), &World::FoodPeriod, 100, 1, 100, true},
    {TIRHAN_WORD("Settings", "Аппетит Чудиков"), &World::CreatureAppetite, -1, 1, 1, false},
    {TIRHAN_WORD("Settings", "Аппетит Чудищ"), &World::MonsterAppetite, 29, 1, 29, true},
    {TIRHAN_WORD("Settings", "Амплитуда мутации"), &World::MutationAmplitude, 9, 1, 1, false},
    {TIRHAN_WORD("Settings", "Время голодания"), &World::StarveTime, 4000, 10, 20, false},
}};

enum class Kind { kBar, kCurve, kSwitch };

struct Named {
    std::string_view name;
    Kind kind;
    int bar;                       // kBar: its number
    Word World::*curve;            // kCurve: the value it sets
    int curveMaximum;              // kCurve
    void (*toggle)(World&, bool);  // kSwitch: stores the switch as its menu item does
};

// The order here is the order `SettingNames` returns. The fields a kind does not use hold 0 or
// null, so read them only after looking at `kind`.
constexpr Named kNamed[] = {
    {"food-period", Kind::kBar, kFoodPeriodBar, nullptr, 0, nullptr},
    {"monster-appetite", Kind::kBar, kMonsterAppetiteBar, nullptr, 0, nullptr},
    {"creature-appetite", Kind::kBar, kCreatureAppetiteBar, nullptr, 0, nullptr},
    {"mutation-amplitude", Kind::kBar, kMutationAmplitudeBar, nullptr, 0, nullptr},
    {"starve-time", Kind::kBar, kStarveTimeBar, nullptr, 0, nullptr},
    {"curve-left", Kind::kCurve, 0, &World::CurveLeft, kCurveHeightMaximum, nullptr},
    {"curve-peak", Kind::kCurve, 0, &World::CurvePeak, kCurveHeightMaximum, nullptr},
    {"curve-right", Kind::kCurve, 0, &World::CurveRight, kCurveHeightMaximum, nullptr},
    {"curve-break", Kind::kCurve, 0, &World::CurveBreak, kCurveBreakMaximum, nullptr},
    {"creatures-feed", Kind::kSwitch, 0, nullptr, 0,
     [](World& w, bool on) {
         w.CreaturesFeed = on ? 1 : 0;
         // This menu mark is the opposite of the flag: it is set while feeding is off. Both must
         // change together.
         w.Menu.N28 = !on;
     }},
    {"monsters-feed", Kind::kSwitch, 0, nullptr, 0,
     [](World& w, bool on) {
         w.MonstersFeed = on ? 1 : 0;
         w.Menu.N23 = !on;
     }},
    {"strict-halving", Kind::kSwitch, 0, nullptr, 0,
     [](World& w, bool on) {
         w.StrictHalving = on ? 1 : 0;
         // Here the mark follows the flag, unlike the two feeding switches.
         w.Menu.N34 = on;
     }},
    {"food-stops", Kind::kSwitch, 0, nullptr, 0, [](World& w, bool on) { w.Menu.N21 = on; }},
    {"show-monsters", Kind::kSwitch, 0, nullptr, 0, [](World& w, bool on) { w.Menu.N30 = on; }},
    {"no-draw", Kind::kSwitch, 0, nullptr, 0, [](World& w, bool on) { w.Menu.N40 = on; }},
};

// Matches the whole name exactly, case included; null means there is no such setting.
const Named* Find(std::string_view name) {
    for (const Named& n : kNamed) {
        if (n.name == name) {
            return &n;
        }
    }
    return nullptr;
}

// The check of `value` for `n`; on success `stored` holds what to store.
std::optional<std::string> Check(const World& w, const Named& n, std::string_view value,
                                 int& stored) {
    const ParsedNumber<std::int32_t> parsed = ParseDecimalInt32(value);
    if (parsed.fault == NumberFault::kSyntax) {
        return Words("Settings", "Неверный формат числа!");
    }
    // A number beyond 32 bits lies beyond every control's range on its side: refused with it.
    const std::int32_t v = parsed                   ? parsed.value
                           : value.starts_with('-') ? std::numeric_limits<std::int32_t>::min()
                                                    : std::numeric_limits<std::int32_t>::max();
    switch (n.kind) {
        case Kind::kSwitch:
            if (v != 0 && v != 1) {
                return Words("Settings", "Значение переключателя: 0 или 1!");
            }
            break;
        case Kind::kCurve:
            if (v < 0 || v > n.curveMaximum) {
                return Fill(Words("Settings", "Кривая выживания: от 0 до %1!"),
                            {std::to_string(n.curveMaximum)});
            }
            break;
        case Kind::kBar: {
            const SettingBar& bar = kBars[static_cast<std::size_t>(n.bar)];
            const int maximum = SettingBarMaximum(n.bar, w);
            // With MaxSize 2 the maximum is -1, so the bar has no position and every value is
            // refused.
            if (maximum < 0) {
                return std::string(Words("Settings", kCreatureAppetiteRefusal.data()));
            }
            const int first = SettingBarValue(n.bar, 0);
            const int last = SettingBarValue(n.bar, maximum);
            // A reversed bar starts at its largest value (position 0 of the food period is 100),
            // so the two ends are put in order before the comparison.
            const int low = first < last ? first : last;
            const int high = first < last ? last : first;
            // The range is tested first, which also keeps the subtraction from overflowing when v
            // stands for a number beyond 32 bits. The remainder then finds values between two
            // positions: a starve time of 25 gives 5 % 10 and is refused, while 30 gives 10 % 10 =
            // 0 and passes.
            if (v < low || v > high || (v - bar.offset) % bar.step != 0) {
                std::string text =
                    Fill(Words("Settings", "%1: от %2 до %3"),
                         {Words("Settings", bar.label), std::to_string(low), std::to_string(high)});
                if (bar.step != 1) {
                    text += Fill(Words("Settings", " через %1"), {std::to_string(bar.step)});
                }
                return text + "!";
            }
            break;
        }
    }
    // Written only on success; after a refusal the caller's variable keeps its old value.
    stored = v;
    return std::nullopt;
}

}  // namespace

// `at` throws std::out_of_range for a number past the table, and for a negative one too, since the
// cast makes it huge.
const SettingBar& SettingBarOf(int bar) {
    return kBars.at(static_cast<std::size_t>(bar));
}

int SettingBarMaximum(int bar, const World& w) {
    if (bar == kCreatureAppetiteBar) {
        return static_cast<int>(w.MaxSize) - 3;
    }
    return SettingBarOf(bar).maximum;
}

int SettingBarValue(int bar, int position) {
    const SettingBar& b = SettingBarOf(bar);
    return b.reversed ? b.offset - position : position * b.step + b.offset;
}

// The inverse of `SettingBarValue`: a starve time of 2000 gives 200 - 2 = 198, and 198 * 10 + 20
// is 2000 again. A value between two positions rounds down, so 2005 also gives 198. The result is
// not clamped: a starve time of 0 gives -2.
int SettingBarPosition(int bar, Word value) {
    const SettingBar& b = SettingBarOf(bar);
    const int v = value;
    return b.reversed ? b.offset - v : v / b.step - b.offset / b.step;
}

// Built once, on the first call. The views point into the constant table, so they stay valid as
// long as the program runs.
const std::vector<std::string_view>& SettingNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> all;
        for (const Named& n : kNamed) {
            all.push_back(n.name);
        }
        return all;
    }();
    return names;
}

std::optional<std::string> CheckSetting(const World& w, std::string_view name,
                                        std::string_view value) {
    const Named* n = Find(name);
    if (n == nullptr) {
        return Fill(Words("Settings", "Нет такой настройки «%1»!"), {name});
    }
    int stored = 0;
    // The number `Check` hands back is dropped; only the refusal matters here.
    return Check(w, *n, value, stored);
}

std::optional<std::string> ApplySetting(World& w, std::string_view name, std::string_view value) {
    const Named* n = Find(name);
    if (n == nullptr) {
        return Fill(Words("Settings", "Нет такой настройки «%1»!"), {name});
    }
    int stored = 0;
    if (auto refusal = Check(w, *n, value, stored)) {
        return refusal;
    }
    switch (n->kind) {
        case Kind::kSwitch:
            n->toggle(w, stored == 1);
            break;
        case Kind::kCurve:
            w.*(n->curve) = static_cast<Word>(stored);
            // `SurvivalValue` reads the slopes and bases, not the curve's four settings, so
            // without this call the new value would have no effect on the creatures.
            UpdateSurvivalLines(w);
            break;
        case Kind::kBar:
            // The cast loses nothing: `Check` has kept the value within the bar's range, whose
            // largest end, 40020, fits in 16 bits.
            w.*(SettingBarOf(n->bar).field) = static_cast<Word>(stored);
            break;
    }
    return std::nullopt;
}

}  // namespace tirhan
