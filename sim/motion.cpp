#include <cmath>

#include "sim/simulation.h"
#include "sim/walk.h"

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
        host.CreatureDied(w, i, DeathCause::Starved);
        KillCreature(w, host, i, 0);
        return false;
    }
    --c.Size;
    return true;
}

void TakeMeal(World& w, WorldHost& host, Word i) {
    if (w.FoodStock == 0 || w.CreaturesFeed == 0 || w.Creatures[i].Size >= w.MaxSize) {
        return;
    }
    host.PlayCue(w.SourceDir + "Food.wav");
    Creature& c = w.Creatures[i];  // fetched after the host call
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
    host.CreatureAte(w, i);
}

// The right, top and bottom walls in this order. Returns true on a bounce off the bottom, which
// brings a meal before the left wall is tested.
bool BounceOffRightTopAndBottom(Creature& c) {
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
        return true;
    }
    return false;
}

// The left wall, which sees the radius a meal may just have grown, then the move by the rounded
// velocity.
void BounceOffLeftAndMove(Creature& c) {
    if (static_cast<Extended>(c.X) < std::fabs(c.VX) + static_cast<Extended>(c.Size) + 2) {
        c.X = WrapAdd32(c.X, 1);
        c.VX = -c.VX;
    }
    c.X = WrapAdd32(c.X, RoundToInt(c.VX));
    c.Y = WrapAdd32(c.Y, RoundToInt(c.VY));
}

// The four walls in their fixed order, then the move. Each limit is formed in extended arithmetic
// in the order written.
void BounceAndMove(World& w, WorldHost& host, Word i) {
    if (BounceOffRightTopAndBottom(w.Creatures[i])) {
        TakeMeal(w, host, i);
    }
    BounceOffLeftAndMove(w.Creatures[i]);  // fetched afresh: the meal's cue went to the host
}

}  // namespace

void MoveCreatures(World& w, WorldHost& host) {
    WalkCreatures(w, [&](Word i) {
        if (w.Creatures[i].EatenFrame != 0) {
            return false;  // held by the monster: neither hungry nor moving
        }
        if (!ApplyHunger(w, host, i)) {
            return true;  // starved and removed
        }
        BounceAndMove(w, host, i);
        return false;
    });
}

}  // namespace tirhan
