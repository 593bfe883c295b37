// Checks of what every world keeps, whatever its values, and of what a tick promises about the
// values it computes. The soak runner calls them after every tick; the fuzzers after every load
// and tick. Each returns the faults it found as readable lines, none when the world is sound.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "sim/drawing.h"
#include "sim/world.h"

namespace tirhan {

// The population's shape: the three arrays hold CreatureCount entries (after the last death the
// count is 0 and they keep one stale entry each), and the contact marks are consistent: every
// creature they keep a place or a mark for belongs to the population. Linear in the population
// plus the marks held.
std::vector<std::string> PopulationFaults(const World& w);

// A drawing sink that checks what the drawing step names against the sink's contract: scenes
// opened and closed in pairs, eaten pictures 1..13, the decorative monster's pictures 0..6 at
// row 380.
class ContractSink : public DrawingSink {
public:
    void BeginScene(const World&) override;
    void EatenFrame(int frame, int left, int top) override;
    void Monster(int frame, int left, int top) override;
    void EndScene(const World&) override;

    // The faults seen since the last call; clears them.
    std::vector<std::string> TakeFaults();

private:
    bool open_ = false;
    std::vector<std::string> faults_;
};

// Watches a world through a run of ticks. Each check is one promise of the passes that holds
// whenever the world before the tick met its condition, so a hostile world is checked for
// exactly what the code guarantees for it:
// - the tick ends unlocked, with no extinction notice pending;
// - an ended world (WorldActive 0) keeps its population untouched; a world that ends in the tick
//   has counted its population down to 0;
// - velocities below kTameVelocity stay finite; the survival lines are always finite;
// - no creature gains a colour above 47 (colours from a file may lie above it and only leave);
// - eaten frames 0 or 7..13 and phases 0..1 stay so; danger flags 0..1 stay so;
// - the food stock stays at most 60000 while growth is at most 1; the death count never falls
//   and stops at 60000; hunger clocks stay below 60000 while StarveTime is below it;
// - the decorative monster's clock stays in 1..100.
class TickWatch {
public:
    // Velocities at most this large cannot overflow in a bounce, a division or a move.
    static constexpr long double kTameVelocity = 1e300L;

    explicit TickWatch(const World& start) { Remember(start); }

    // The faults of `w` right after one tick from the world last remembered; then remembers `w`.
    std::vector<std::string> AfterTick(const World& w);

private:
    void Remember(const World& w);

    Word count_ = 0;
    Flag active_ = 0;
    std::vector<Creature> endedPopulation_;  // kept only while the world has ended
    bool tameVelocities_ = false;
    std::size_t colorsAbove47_ = 0;
    bool eatenStatesInRange_ = false;
    bool dangerFlagsInRange_ = false;
    bool foodBounded_ = false;
    Word deathCount_ = 0;
    bool hungerBounded_ = false;
    bool monsterClockInRange_ = false;
};

}  // namespace tirhan
