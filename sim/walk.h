// The one way the passes walk the population, and how the creatures it removes are closed up.
#pragma once

#include <cstddef>

#include "sim/world.h"

namespace tirhan {

// How the records of the creatures that leave during a walk are closed up: as the walk goes, so
// that all the removals of one walk cost one sweep of the arrays (kAsTheWalkGoes), or each at
// once as it leaves, moving everything behind it (kEachAtOnce: the plain form, there to be tested
// and compared). Both give the same bytes and tell the host the same. Process-wide.
enum class RemovalSweep { kAsTheWalkGoes, kEachAtOnce };
void SetRemovalSweep(RemovalSweep sweep);

// A removal of creature `index` during a walk: when its record lies right before the walk's gap
// (the creature being visited does), the record joins the gap and true is returned; the caller
// then removes the creature from everything but Creatures and DangerFlags.
bool TakeIntoWalkGap(World& w, std::size_t index);

// Closes the walk's gap, if any: Creatures and DangerFlags hold the population in index order
// again, CreatureCount entries each. Call before anything that needs every record in place.
void CloseWalkGap(World& w);

namespace detail {

// Brings creature i, the next to visit, to its index: the records from the gap's start up to it
// move down over the gap (one record, unless the last visit removed creatures before its own).
inline void MoveIntoPlace(World& w, std::size_t i) {
    World::WalkGap& gap = w.Walk;
    if (gap.width != 0) {
        for (std::size_t k = gap.start; k <= i; ++k) {
            w.Creatures[k] = w.Creatures[k + gap.width];
            w.DangerFlags[k] = w.DangerFlags[k + gap.width];
        }
    }
    gap.start = i + 1;
}

// A walk in progress: the gap opens empty and is closed when the walk ends, however it ends.
class WalkScope {
public:
    explicit WalkScope(World& w) : w_(w), outer_(w.Walk.active) {
        CloseWalkGap(w_);
        w_.Walk.active = true;
    }
    ~WalkScope() {
        CloseWalkGap(w_);
        w_.Walk.active = outer_;
    }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;

private:
    World& w_;
    bool outer_;
};

}  // namespace detail

// Visits the creatures in index order from 0, reading CreatureCount afresh at every step, so a
// creature born during the walk is appended and reached in turn. `visit(i)` returns true when it
// removed creature i: the same index, which now holds the next creature, is visited again.
// Stops as soon as the world has ended (the last death sets the count to 0 as well).
//
// While the walk runs, the creature being visited and every creature before it are at their
// indices in Creatures and DangerFlags; the records of the creatures removed meanwhile form a gap
// behind it, so those after it are World::Walk.width places further on until the walk brings
// each into place or ends. CreatureCount and the contact marks always describe the population as
// it is.
template <class Visit>
void WalkCreatures(World& w, Visit visit) {
    const detail::WalkScope scope(w);
    Word i = 0;
    while (w.WorldActive != 0 && i < w.CreatureCount) {
        detail::MoveIntoPlace(w, i);
        if (!visit(i)) {
            ++i;
        }
    }
}

}  // namespace tirhan
