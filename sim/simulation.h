// The procedures of the planet simulation. Each takes the one world by reference; those that
// reach outside (cues, the extinction notice, pictures, drawing) also take the host.
#pragma once

#include <array>
#include <cstdint>

#include "sim/drawing.h"
#include "sim/host.h"
#include "sim/world.h"

namespace tirhan {

inline constexpr int kColorCount = 48;
using ColorCounts = std::array<Word, kColorCount>;

// The program-start state: every number and flag 0, the arrays empty, the menu at its start
// marks. Creating the main window then sets DayClock to 0 and CreaturesFeed to 1.
World ProgramStartWorld();

// --- Survival curve ---------------------------------------------------------------------------
void UpdateSurvivalLines(World& w);
// The whole-number survival value of a colour: 0 or 1 eaten, 80 spared, otherwise eaten with
// chance 1/s. Signed: a colour above 47 from a file may lie below 0.
std::int64_t SurvivalValue(const World& w, Word color);

// --- Seeding ----------------------------------------------------------------------------------
void SeedWorld(World& w, WorldHost& host, Word maxSize, const ColorCounts& counts, Word foodStock,
               Word foodPeriod, Word foodGrowth);
// +1 or -2 per component: random(2) + 1, negated when its rounded value is even.
Extended FreshVelocityComponent(Random& rng);

// --- The passes of a tick ---------------------------------------------------------------------
// With the calling thread's working memory (Stepper::OfThisThread, sim/stepper.h).
void CollideCreatures(World& w);
// How many candidate pairs the collision pass tests at once: as many as the processor allows
// (with AVX2 eight, or four where radii or spans need more than sixteen bits), the SSE2 lanes
// every x86-64 processor has (four, or two), or one at a time. Every choice gives the same bytes;
// the narrower ones are there to be tested and compared. Process-wide.
enum class SweepLanes { kWidest, kFour, kOne };
void SetSweepLanes(SweepLanes lanes);
void MoveCreatures(World& w, WorldHost& host);
void ApplySelection(World& w, WorldHost& host);
void GrowFood(World& w);

// --- Division and death -----------------------------------------------------------------------
void DivideCreature(World& w, WorldHost& host, Word parent);
// The last death (eaten flag clear, CreatureCount 1) ends the world: WorldActive 0 at once; then
// the notice and CreatureCount 0, at once outside a tick, and when the tick is over inside one.
void KillCreature(World& w, WorldHost& host, Word index, Flag eaten);
// The end of an ended world: the host's extinction notice, then CreatureCount 0.
void FinishExtinction(World& w, WorldHost& host);
// Advances the being-eaten animation of creature `index` by half a frame, as the drawing step
// does right after naming it to the sink; removes the creature when the animation has ended.
// Returns true when the creature was removed (the same index now holds the next creature).
bool AdvanceEatenAnimation(World& w, WorldHost& host, Word index);

// --- Decorative monster -----------------------------------------------------------------------
struct MonsterStep {
    bool visible = false;  // draw this pass
    int frame = 0;         // picture 0..6
    int x = 0;             // top-left corner x; the top is row 380
};
// One step of the monster's crawl (its clock, x and the reload at 0); says what to draw.
MonsterStep AdvanceMonster(World& w);

// --- Day and night ----------------------------------------------------------------------------
// The "День" and "Ночь" commands: move the check mark and load the new pictures, unless that time
// of day is already ticked.
void SwitchToDay(World& w, WorldHost& host);
void SwitchToNight(World& w, WorldHost& host);

// --- The tick ---------------------------------------------------------------------------------
// One tick: the three passes, food growth, the day clock and, unless "Ничего не рисовать" is
// ticked, the drawing step (DrawingStep, with `sink` null when nothing is to be drawn). The world
// is stepping meanwhile: a tick asked for inside a tick (a timer event delivered by a nested event
// loop) is refused and returns false. The extinction notice is the one exception (KillCreature).
// With the calling thread's working memory (Stepper::OfThisThread, sim/stepper.h).
bool RunTick(World& w, WorldHost& host, DrawingSink* sink = nullptr);

}  // namespace tirhan
