/*
 * Measures a world against fixed ranges and against what was noted of it one tick earlier, and
 * turns each disagreement into a line of text. AfterTick starts with PopulationFaults, because its
 * loop over the creatures relies on the array sizes being right, and then tests the world against
 * the fields that Remember filled before the tick. Those fields are mostly conditions: a check
 * whose condition did not hold before the tick is skipped. ContractSink works apart from this,
 * tracking whether a scene is open and gathering faults until TakeFaults hands them over.
 */
#include "tools/world_check.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "sim/step_lock.h"

namespace tirhan {

namespace {

std::string Describe(std::size_t index, const Creature& c) {
    return "creature " + std::to_string(index) + " (x " + std::to_string(c.X) + ", y " +
           std::to_string(c.Y) + ", colour " + std::to_string(c.Color) + ", size " +
           std::to_string(c.Size) + ")";
}

bool Tame(Extended v) {
    return std::isfinite(v) && std::fabs(v) <= TickWatch::kTameVelocity;
}

// Frames 1 to 6 fail as well as those above 13, and the phase is tested even when the frame is 0:
// frame 0 with phase 1 passes, frame 5 does not.
bool EatenStateInRange(const Creature& c) {
    return (c.EatenFrame == 0 || (c.EatenFrame >= 7 && c.EatenFrame <= 13)) && c.EatenPhase <= 1;
}

template <class Predicate>
bool AllCreatures(const World& w, Predicate predicate) {
    // Remember calls this without checking the population's shape first, so the count may exceed
    // the array; the smaller of the two keeps the index inside it. With no creatures the answer is
    // true.
    const std::size_t n = std::min<std::size_t>(w.CreatureCount, w.Creatures.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (!predicate(w.Creatures[i])) {
            return false;
        }
    }
    return true;
}

std::size_t ColorsAbove47(const World& w) {
    std::size_t count = 0;
    const std::size_t n = std::min<std::size_t>(w.CreatureCount, w.Creatures.size());
    for (std::size_t i = 0; i < n; ++i) {
        count += w.Creatures[i].Color > 47 ? 1 : 0;
    }
    return count;
}

bool FlagsInRange(const World& w) {
    const std::size_t n = std::min<std::size_t>(w.CreatureCount, w.DangerFlags.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (w.DangerFlags[i] > 1) {
            return false;
        }
    }
    return true;
}

// Compares ten bytes, the size of an 80-bit value, and leaves out padding that may differ between
// equal numbers. Unlike ==, it tells 0.0 from -0.0.
bool SameBits(Extended a, Extended b) {
    return std::memcmp(&a, &b, 10) == 0;
}

bool SameCreature(const Creature& a, const Creature& b) {
    return a == b && SameBits(a.VX, b.VX) && SameBits(a.VY, b.VY);
}

}  // namespace

std::vector<std::string> PopulationFaults(const World& w) {
    std::vector<std::string> faults;
    const std::size_t n = w.CreatureCount;
    const std::size_t creatures = w.Creatures.size();
    const std::size_t flags = w.DangerFlags.size();
    const std::size_t contacts = w.Contacts.Size();
    const auto sizes = "Creatures " + std::to_string(creatures) + ", DangerFlags " +
                       std::to_string(flags) + ", contact rows " + std::to_string(contacts);
    // A living population needs all three sizes equal to the count: 3 creatures with 3 flags and 2
    // contact rows are a fault.
    if (n > 0 && (creatures != n || flags != n || contacts != n)) {
        faults.push_back("CreatureCount " + std::to_string(n) + " against " + sizes);
    }
    // With a count of 0 the arrays may hold none or one entry, but all the same number: 1, 1, 1
    // passes and 1, 0, 1 does not.
    if (n == 0 && (creatures > 1 || flags != creatures || contacts != creatures)) {
        faults.push_back("an empty population with " + sizes);
    }
    // The marks' own bookkeeping: every creature it holds a place or a hand-set mark for is one
    // of the population, and its index structures agree with the places.
    if (!w.Contacts.Consistent()) {
        faults.push_back("the contact marks are inconsistent with the population of " +
                         std::to_string(contacts));
    }
    return faults;
}

void ContractSink::BeginScene(const World&) {
    if (open_) {
        faults_.push_back("a scene began inside a scene");
    }
    // There is no nesting depth: after two begins in a row, a single EndScene closes the scene.
    open_ = true;
}

void ContractSink::EatenFrame(int frame, int, int) {
    if (!open_ || frame < 1 || frame > 13) {
        faults_.push_back("eaten picture " + std::to_string(frame) +
                          (open_ ? "" : " outside a scene"));
    }
}

void ContractSink::Monster(int frame, int, int top) {
    if (!open_ || frame < 0 || frame > 6 || top != 380) {
        faults_.push_back("monster picture " + std::to_string(frame) + " at row " +
                          std::to_string(top) + (open_ ? "" : " outside a scene"));
    }
}

void ContractSink::EndScene(const World&) {
    if (!open_) {
        faults_.push_back("a scene ended that had not begun");
    }
    open_ = false;
}

// Call this between scenes. An open scene is reported and then marked closed, so its own EndScene,
// coming later, would be reported too.
std::vector<std::string> ContractSink::TakeFaults() {
    if (open_) {
        faults_.push_back("a scene was left open");
        open_ = false;
    }
    return std::exchange(faults_, {});
}

void TickWatch::Remember(const World& w) {
    count_ = w.CreatureCount;
    active_ = w.WorldActive;
    endedPopulation_.clear();
    if (w.WorldActive == 0) {
        // Creatures are copied only for an ended world, where AfterTick compares them one by one;
        // for a running world the conditions below are enough.
        endedPopulation_.assign(w.Creatures.begin(), w.Creatures.end());
    }
    tameVelocities_ = AllCreatures(w, [](const Creature& c) { return Tame(c.VX) && Tame(c.VY); });
    colorsAbove47_ = ColorsAbove47(w);
    eatenStatesInRange_ = AllCreatures(w, EatenStateInRange);
    dangerFlagsInRange_ = FlagsInRange(w);
    foodBounded_ = w.FoodGrowth <= 1 && w.FoodStock <= 60000;
    deathCount_ = w.DeathCount;
    // Both the limit and every clock must be under 60000; one clock already at 60000 switches the
    // check off for the next tick.
    hungerBounded_ = w.StarveTime < 60000 &&
                     AllCreatures(w, [](const Creature& c) { return c.HungerClock < 60000; });
    monsterClockInRange_ = w.MonsterClock >= 1 && w.MonsterClock <= 100;
}

std::vector<std::string> TickWatch::AfterTick(const World& w) {
    std::vector<std::string> faults = PopulationFaults(w);
    // Taken before other faults join the list, so it speaks of the population's shape alone. The
    // loop below indexes Creatures up to CreatureCount and may run only when they agree.
    const bool shapeSound = faults.empty();
    if (IsStepping(w)) {
        faults.push_back("the world is still locked after the tick");
    }
    if (ExtinctionPending(w)) {
        faults.push_back("an extinction notice is still pending after the tick");
    }
    if (active_ == 0) {
        // active_ is the state before the tick, so this covers worlds that had already ended. The
        // sizes are compared before std::equal, which reads as many elements from the second range
        // as the first one has.
        const bool same = w.CreatureCount == count_ &&
                          w.Creatures.size() == endedPopulation_.size() &&
                          std::equal(w.Creatures.begin(), w.Creatures.end(),
                                     endedPopulation_.begin(), SameCreature);
        if (!same) {
            faults.push_back("the population of an ended world changed");
        }
    } else if (w.WorldActive == 0 && w.CreatureCount != 0) {
        faults.push_back("the world ended with CreatureCount " + std::to_string(w.CreatureCount));
    }
    for (const Extended v : {w.SlopeLeft, w.BaseLeft, w.SlopeRight, w.BaseRight}) {
        if (!std::isfinite(v)) {
            faults.push_back("a survival line is not finite");
            break;
        }
    }
    if (shapeSound) {
        const std::size_t n = w.CreatureCount;
        for (std::size_t i = 0; i < n; ++i) {
            const Creature& c = w.Creatures[i];
            // The result need only be finite, not tame: a velocity that grows past kTameVelocity
            // is no fault here.
            if (tameVelocities_ && !(std::isfinite(c.VX) && std::isfinite(c.VY))) {
                faults.push_back(Describe(i, c) + " has a velocity that is not finite");
            }
            if (eatenStatesInRange_ && !EatenStateInRange(c)) {
                faults.push_back(Describe(i, c) + " has eaten frame " +
                                 std::to_string(c.EatenFrame) + ", phase " +
                                 std::to_string(c.EatenPhase));
            }
            if (hungerBounded_ && c.HungerClock >= 60000) {
                faults.push_back(Describe(i, c) + " has hunger clock " +
                                 std::to_string(c.HungerClock));
            }
            // Looked at after each creature, which can add three faults, so the list may reach 23
            // lines.
            if (faults.size() > 20) {
                return faults;
            }
        }
        // Only a rise counts: from 3 such creatures to 2 passes, from 2 to 3 is a fault.
        if (ColorsAbove47(w) > colorsAbove47_) {
            faults.push_back("a creature gained a colour above 47");
        }
        if (dangerFlagsInRange_ && !FlagsInRange(w)) {
            faults.push_back("a danger flag left 0..1");
        }
    }
    if (foodBounded_ && w.FoodStock > 60000) {
        faults.push_back("FoodStock grew to " + std::to_string(w.FoodStock));
    }
    // A count that starts above 60000 is only required not to fall: 60000 to 60001 is a fault,
    // 60005 to 60006 is not.
    if (w.DeathCount < deathCount_ || (deathCount_ <= 60000 && w.DeathCount > 60000)) {
        faults.push_back("DeathCount went from " + std::to_string(deathCount_) + " to " +
                         std::to_string(w.DeathCount));
    }
    if (monsterClockInRange_ && (w.MonsterClock < 1 || w.MonsterClock > 100)) {
        faults.push_back("MonsterClock left 1..100: " + std::to_string(w.MonsterClock));
    }
    Remember(w);
    return faults;
}

}  // namespace tirhan
