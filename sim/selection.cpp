#include <algorithm>
#include <limits>

#include "sim/simulation.h"
#include "sim/walk.h"

namespace tirhan {

namespace {

bool InDangerZone(const World& w, const Creature& c) {
    return c.Y > 459 - static_cast<int>(w.MaxSize);
}

bool IsExposed(World& w, Word i) {
    if (!InDangerZone(w, w.Creatures[i])) {
        return false;
    }
    if (w.DangerFlags[i] == 0 || w.MonsterAppetiteNow < 2) {
        return true;
    }
    return w.Rng.Below(2u * w.MonsterAppetiteNow) == 0;
}

// Whether the monster catches a creature of this colour at this exposure.
bool IsCaught(World& w, Word color) {
    const std::int64_t s = SurvivalValue(w, color);
    if (s <= 1) {
        return true;
    }
    if (s == 80) {
        return false;
    }
    // Only a hand-made curve reaches past the 32-bit range of random(n).
    const auto n = static_cast<std::uint32_t>(
        std::min<std::int64_t>(s, std::numeric_limits<std::uint32_t>::max()));
    return w.Rng.Below(n) == 0;
}

// Exposure of creature i. Returns true when it was removed at once (the same index now holds the
// next creature).
bool Expose(World& w, WorldHost& host, Word i) {
    w.DangerFlags[i] = 1;
    if (w.MonstersFeed == 0 || !IsCaught(w, w.Creatures[i].Color)) {
        return false;
    }
    const Flag eaten = w.Menu.N30 ? 1 : 0;
    if (eaten == 0) {
        host.CreatureDied(w, i, DeathCause::Eaten);  // otherwise at the end of the animation
    }
    KillCreature(w, host, i, eaten);
    return eaten == 0;
}

void TestRise(World& w, WorldHost& host, Word i) {
    if (w.Creatures[i].Y < 339 && w.DangerFlags[i] == 1) {
        w.DangerFlags[i] = 0;
        if (w.Creatures[i].Size >= w.MaxSize) {
            const Word before = w.CreatureCount;
            DivideCreature(w, host, i);
            if (w.CreatureCount != before) {  // a full population refuses the division
                host.CreatureBorn(w, i, WrapWord(w.CreatureCount - 1));
            }
        }
    }
}

}  // namespace

void ApplySelection(World& w, WorldHost& host) {
    if (w.WorldActive == 0) {
        return;
    }
    WalkCreatures(w, [&](Word i) {
        if (w.Creatures[i].EatenFrame != 0) {
            return false;  // already being eaten
        }
        if (IsExposed(w, i)) {
            return Expose(w, host, i);
        }
        TestRise(w, host, i);
        return false;
    });
    w.MonsterAppetiteNow = w.MonsterAppetite;
}

}  // namespace tirhan
