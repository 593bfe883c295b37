#include <cmath>

#include "sim/simulation.h"

namespace tirhan {

namespace {

// The hunger step. Returns false when the creature starved and was removed.
bool ApplyHunger(World& w, WorldHost& host, Word i) {
    Creature& c = w.Creatures[i];
    if (c.HungerClock > 0) {
        --c.HungerClock;
        return true;
    }
    c.HungerClock = w.StarveTime;
    if (c.Size <= 1) {
        KillCreature(w, host, i, 0);
        return false;
    }
    --c.Size;
    return true;
}

void TakeMeal(World& w, WorldHost& host, Creature& c) {
    if (w.FoodStock == 0 || w.CreaturesFeed == 0 || c.Size >= w.MaxSize) {
        return;
    }
    host.PlayCue(w.SourceDir + "Food.wav");
    if (w.FoodStock < w.CreatureAppetite) {
        c.Size = WrapWord(c.Size + w.FoodStock);
        w.FoodStock = 0;
    } else {
        c.Size = WrapWord(c.Size + w.CreatureAppetite);
        w.FoodStock = WrapWord(w.FoodStock - w.CreatureAppetite);
    }
    if (static_cast<int>(c.HungerClock) < 60000 - static_cast<int>(w.StarveTime)) {
        c.HungerClock = WrapWord(c.HungerClock + w.StarveTime);
    }
}

// The four walls in their fixed order, then the move by the rounded velocity. Each limit is
// formed in extended arithmetic in the order written.
void BounceAndMove(World& w, WorldHost& host, Creature& c) {
    const int size = c.Size;
    if (static_cast<Extended>(c.X) > static_cast<Extended>(639 - size) - std::fabs(c.VX) - 2) {
        c.VX = -c.VX;
        c.X = WrapAdd32(c.X, -1);
    }
    if (static_cast<Extended>(c.Y) < std::fabs(c.VY) + static_cast<Extended>(size) + 2) {
        c.VY = -c.VY;
        c.Y = WrapAdd32(c.Y, 1);
    }
    if (static_cast<Extended>(c.Y) > static_cast<Extended>(479 - size) - std::fabs(c.VY) - 2) {
        c.VY = -c.VY;
        c.Y = WrapAdd32(c.Y, -10);
        TakeMeal(w, host, c);
    }
    // The meal may have grown the radius; the left wall sees the new one.
    if (static_cast<Extended>(c.X) < std::fabs(c.VX) + static_cast<Extended>(c.Size) + 2) {
        c.X = WrapAdd32(c.X, 1);
        c.VX = -c.VX;
    }
    c.X = WrapAdd32(c.X, RoundToInt(c.VX));
    c.Y = WrapAdd32(c.Y, RoundToInt(c.VY));
}

}  // namespace

void MoveCreatures(World& w, WorldHost& host) {
    if (w.WorldActive == 0) {
        return;
    }
    Word i = 0;
    while (i < w.CreatureCount) {
        if (w.Creatures[i].EatenFrame != 0) {
            ++i;
            continue;
        }
        if (!ApplyHunger(w, host, i)) {
            continue;
        }
        BounceAndMove(w, host, w.Creatures[i]);
        ++i;
    }
}

}  // namespace tirhan
