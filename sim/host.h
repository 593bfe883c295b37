// What the simulation asks of the program around it. The desktop program shows windows and plays
// sounds; the headless runner prints; tests record.
#pragma once

#include <cstdint>
#include <string>

#include "sim/numbers.h"

namespace tirhan {

struct World;

// Why a creature left the world.
enum class DeathCause { Starved, Eaten };

class WorldHost {
public:
    virtual ~WorldHost() = default;

    // A sound cue, by the full file name (SourceDir followed by "Food.wav", "Div.wav" or
    // "Go.wav"). Called whether or not sound is on; the player decides.
    virtual void PlayCue(const std::string& fileName) = 0;

    // The last creature has died. WorldActive is already 0 and CreatureCount still 1: hide the
    // main window, show "Все Чудики вымерли!" and show the window again. CreatureCount becomes 0
    // when this returns. Called once the tick in which the creature died is over (the world is
    // no longer locked), so the ticks a modal box's event loop goes on delivering meanwhile are
    // ordinary ticks of the ended world.
    virtual void ShowExtinctionNotice() = 0;

    // The time of day has just switched (Menu.N19 holds the new state): load the three pictures
    // of the new time of day.
    virtual void LoadDaytimePictures(bool day) = 0;

    // The seed a new world takes in place of the clock's reading. Defaults to the clock.
    virtual std::uint64_t ClockSeed();

    // What happens to single creatures, for an observer that keeps its own account of them
    // (ancestry, ages, deaths by cause). Each does nothing unless overridden, and none may change
    // the world: it is passed read-only in the middle of a pass. CreatureCount is the population
    // as it is at that moment, and the creature told of and every creature before it are at their
    // indices; the records of those after it may still be on their way into place (the pass
    // closes up its removals as it goes, sim/walk.h), except at a birth, when all are in place.

    // A division has just happened: `child` is the newborn, the last creature (CreatureCount - 1);
    // both colours are already mutated.
    virtual void CreatureBorn(const World& w, Word parent, Word child);
    // Creature `index` is about to leave the world, its record still in place: starved, eaten at
    // once, or at the end of its being-eaten animation. Also told for the last creature, whose
    // record stays (CreatureCount 1) until the extinction notice and then counts as gone.
    virtual void CreatureDied(const World& w, Word index, DeathCause cause);
    // Creature `index` has just eaten at the bottom (its radius and hunger clock already grown).
    virtual void CreatureAte(const World& w, Word index);
};

}  // namespace tirhan
