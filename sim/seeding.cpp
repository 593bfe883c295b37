/*
 * Fills a world with its first population: `SeedWorld` reseeds the generator from the host's
 * clock, restores the default settings and curve, sizes the per-creature arrays to the sum of the
 * counts, then draws the creatures colour by colour. Each creature takes five outputs of the
 * world's one generator in a fixed order (size, x, y, two velocities), so reordering the draws
 * changes the world a seed gives.
 */
#include "sim/simulation.h"

namespace tirhan {

World ProgramStartWorld() {
    return World{};
}

Extended FreshVelocityComponent(Random& rng) {
    const Extended v = static_cast<Extended>(1 + rng.Below(2));
    return RoundToInt(v) % 2 == 0 ? -v : v;
}

namespace {

void SetSeedingDefaults(World& w) {
    w.MutationAmplitude = 1;
    w.MonsterClock = 100;
    w.MonstersFeed = 1;
    w.CreaturesFeed = 1;
    w.CreatureAppetite = 1;
    w.MonsterAppetite = 15;
    w.MonsterAppetiteNow = 15;
    w.Menu.N23 = false;
    w.Menu.N28 = false;
}

void SetDefaultCurve(World& w) {
    w.CurveLeft = 4;
    w.CurvePeak = 27;
    w.CurveRight = 4;
    w.CurveBreak = 23;
    w.DeathCount = 0;
    UpdateSurvivalLines(w);
}

Creature NewSeededCreature(World& w, Word color) {
    Creature c;
    c.Color = color;
    if (w.StrictHalving != 0) {
        const Word h = w.MaxSize / 2;
        // With MaxSize 15, h is 7 and the size falls in 7..14; the other branch gives 1..15.
        c.Size = WrapWord(h + w.Rng.Below(w.MaxSize - h));
    } else {
        c.Size = WrapWord(1 + w.Rng.Below(w.MaxSize));
    }
    // The size must be drawn first because it narrows the range: size 15 leaves Below(579), so x
    // is 10..588.
    c.X = static_cast<std::int32_t>(10 + w.Rng.Below(609 - 2 * c.Size));
    c.Y = static_cast<std::int32_t>(10 + w.Rng.Below(359 - 2 * c.Size));
    c.VX = FreshVelocityComponent(w.Rng);
    c.VY = FreshVelocityComponent(w.Rng);
    c.HungerClock = w.StarveTime;
    c.EatenFrame = 0;
    c.EatenPhase = 0;
    return c;
}

}  // namespace

void SeedWorld(World& w, WorldHost& host, Word maxSize, const ColorCounts& counts, Word foodStock,
               Word foodPeriod, Word foodGrowth) {
    std::size_t total = 0;
    for (Word n : counts) {
        total += n;
    }
    // With no creatures asked for, the world stays untouched, its generator included.
    if (total == 0) {
        return;
    }
    w.Rng.Reseed(host.ClockSeed());
    w.TicksSinceSeeding = 0;
    SetSeedingDefaults(w);
    w.MaxSize = maxSize;
    w.FoodStock = foodStock;
    w.FoodPeriod = foodPeriod;
    w.FoodGrowth = foodGrowth;
    w.Creatures.resize(total);
    w.DangerFlags.resize(total);
    w.Contacts.Resize(total);
    SetDefaultCurve(w);
    w.CreatureCount = 0;
    // Must be set before the loop, since each new creature copies it into its HungerClock.
    w.StarveTime = 2000;

    std::size_t j = 0;
    for (int color = 0; color < kColorCount; ++color) {
        for (Word k = 0; k < counts[color]; ++k, ++j) {
            w.Creatures[j] = NewSeededCreature(w, static_cast<Word>(color));
            w.DangerFlags[j] = 0;
        }
        w.CreatureCount = WrapWord(w.CreatureCount + counts[color]);
    }
    w.Contacts.Fill(1);
    w.WorldActive = 1;
}

}  // namespace tirhan
