// The world state: the population, the food economy, the settings, the survival curve, the
// counters shown on screen and the menu switches the simulation reads. One World instance is the
// whole planet; every pass takes it by reference. It is state alone, so a copy is a copy of state:
// what steps it keeps its own (the collision pass's working memory, sim/stepper.h; the step lock,
// sim/step_lock.h; the gap of a walk in progress, sim/walk.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/contact_matrix.h"
#include "sim/numbers.h"
#include "sim/random.h"

namespace tirhan {

// One creature record; the field order is the order of the planet file.
struct Creature {
    std::int32_t X = 0;  // centre, scene pixels, growing to the right
    std::int32_t Y = 0;  // centre, scene pixels, growing downward
    Extended VX = 0;     // pixels per tick
    Extended VY = 0;     // pixels per tick, positive = downward
    Word Color = 0;      // colour class 0..47
    Word Size = 0;       // radius in pixels
    Word HungerClock = 0;
    Word EatenFrame = 0;  // 0 = not being eaten; 7..13 animation frame; 14 removes the creature
    Word EatenPhase = 0;  // 0 or 1: the frame advances on every second drawing pass

    friend bool operator==(const Creature&, const Creature&) = default;
};

// The growable array of creature records.
using Molekular = std::vector<Creature>;

// Check marks of the main menu that the simulation, the scene and the planet file read. Each is
// named after its menu item.
struct MenuMarks {
    bool N5 = false;   // "Показывать подводный мир"
    bool N15 = false;  // "Озвучка"
    bool N19 = false;  // "День"; "Ночь" (N20) is ticked exactly when this is not
    bool N21 = false;  // "Корм не растёт"
    bool N22 = true;   // "Менять сутки автоматически"
    bool N23 = false;  // "Чудища не хочтят есть": shows the opposite of MonstersFeed
    bool N28 = false;  // "Чудики не хотят есть": shows the opposite of CreaturesFeed
    bool N30 = true;   // "Показывать Чудищ"
    bool N34 = false;  // "Строго половинное деление"
    bool N40 = false;  // "Ничего не рисовать"
    bool N41 = false;  // "Показывать зону опасности"

    bool N20() const { return !N19; }
    friend bool operator==(const MenuMarks&, const MenuMarks&) = default;
};

struct World {
    // Population: three arrays with one entry per creature, and the count. The arrays have
    // CreatureCount entries, except after the last death: then the count is 0 and they keep their
    // single stale entry until the next seeding or loading; and during a walk of the passes,
    // whose removals Creatures and DangerFlags close up as it goes (WalkCreatures, sim/walk.h).
    Molekular Creatures;
    std::vector<Flag> DangerFlags;
    ContactMatrix Contacts;
    Word CreatureCount = 0;

    Flag WorldActive = 0;
    Word MaxSize = 0;
    Word FoodStock = 0;
    Word FoodCountdown = 0;
    Word FoodPeriod = 0;
    Word FoodGrowth = 0;
    Flag CreaturesFeed = 0;
    Word CreatureAppetite = 0;
    Word StarveTime = 0;
    Flag StrictHalving = 0;
    Word MutationAmplitude = 0;
    Flag MonstersFeed = 0;
    Word MonsterAppetite = 0;
    Word MonsterAppetiteNow = 0;

    // Survival curve and the two lines derived from it.
    Word CurveLeft = 0;
    Word CurvePeak = 0;
    Word CurveRight = 0;
    Word CurveBreak = 0;
    Extended SlopeLeft = 0;
    Extended BaseLeft = 0;
    Extended SlopeRight = 0;
    Extended BaseRight = 0;

    Word DeathCount = 0;
    Word DayClock = 0;
    Word MonsterClock = 0;
    Word MonsterX = 0;
    Flag SoundOn = 0;
    Flag ShowPalette = 0;
    std::string SourceDir;  // asset folder, ends with the path separator

    MenuMarks Menu;
    // Ticks run since the world was seeded (or loaded from a planet file, which does not hold
    // it; an experiment file does). Counts every tick that ran; nothing in a tick reads it.
    std::uint64_t TicksSinceSeeding = 0;
    Random Rng;
};

}  // namespace tirhan
