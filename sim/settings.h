// The settings a user changes while a world runs: the five setting bars of the simulation window,
// the survival-curve dialog's four bars and the menu's switches that change what happens. One
// table of names, ranges and refusals, read by the window's controls and by the runner's --set.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/words.h"
#include "sim/world.h"

namespace tirhan {

// --- The setting bars ---------------------------------------------------------------------------

// The bars, numbered as the window numbers them (1..5).
enum SettingBarNumber : int {
    kFoodPeriodBar = 1,
    kCreatureAppetiteBar = 2,
    kMonsterAppetiteBar = 3,
    kMutationAmplitudeBar = 4,
    kStarveTimeBar = 5,
};

// One bar: a position 0..its maximum, and the value that "Закончить настройку" stores for a
// position, `offset - position` (reversed) or `position * step + offset`.
struct SettingBar {
    const char* label;   // the setting's name shown beside the bar
    Word World::*field;  // what the bar sets
    int maximum;         // the largest position; for the creatures' appetite MaxSize - 3
    int step;
    int offset;
    bool reversed;
};

const SettingBar& SettingBarOf(int bar);  // 1..5

// The largest position of a bar for this world.
int SettingBarMaximum(int bar, const World& w);
// The value a bar's position stands for.
int SettingBarValue(int bar, int position);
// Where a bar opens for the world's value (outside 0..maximum when the value lies off the bar).
int SettingBarPosition(int bar, Word value);

// The refusal of the creatures' appetite bar for a world whose creatures cannot grow (MaxSize 3
// or less); shown through Words("Settings", ...) (sim/words.h).
inline constexpr std::string_view kCreatureAppetiteRefusal = TIRHAN_WORD(
    "Settings", "Максимальный размер Чудиков меньше 3: аппетит Чудиков настроить нельзя!");

// --- The survival curve's bars ------------------------------------------------------------------

inline constexpr int kCurveHeightMaximum = 80;  // the left, peak and right heights: 0..80
inline constexpr int kCurveBreakMaximum = 46;   // the break's colour band: 0..46

// --- Settings by name ---------------------------------------------------------------------------

// The names of every setting, in the order the help lists them: food-period, monster-appetite,
// creature-appetite, mutation-amplitude, starve-time, curve-left, curve-peak, curve-right,
// curve-break, creatures-feed, monsters-feed, strict-halving, food-stops, show-monsters, no-draw.
const std::vector<std::string_view>& SettingNames();

// What a value may be: a bar's values, or 0 and 1 for a switch. Checks the text "VALUE" for
// the setting `name` in the world `w` (the creatures' appetite depends on MaxSize) and, when it
// is a value its control can give, stores it as the control does (a curve bar also redraws the
// survival lines; a switch moves its menu mark). Returns the refusal otherwise, in Russian,
// and leaves the world as it was.
std::optional<std::string> ApplySetting(World& w, std::string_view name, std::string_view value);

// The same check without changing anything.
std::optional<std::string> CheckSetting(const World& w, std::string_view name,
                                        std::string_view value);

}  // namespace tirhan
