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

// A walk in progress over `w`, and the records of the creatures it has removed and not yet
// closed up: Creatures and DangerFlags hold width_ dead records from start_ on. The gap opens
// empty (closing the gap of any walk over `w` this one runs inside) and is closed when the walk
// ends, however it ends. The walk, not the world, holds it: a World is state alone (a copy taken
// from a host's callback during a walk holds the gap's dead records in its arrays; a host that
// copies the world there closes the gap first, CloseWalkGap). A world is walked by the thread
// that steps it, so each thread keeps the walks it is in.
class WalkScope {
public:
    explicit WalkScope(World& w);
    ~WalkScope();
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;

    // The innermost walk over `w` this thread is in, or null.
    static WalkScope* Of(const World& w);

    // Brings creature i, the next to visit, to its index: the records from the gap's start up to
    // it move down over the gap (one record, unless the last visit removed creatures before its
    // own).
    void MoveIntoPlace(std::size_t i) {
        if (width_ != 0) {
            for (std::size_t k = start_; k <= i; ++k) {
                w_.Creatures[k] = w_.Creatures[k + width_];
                w_.DangerFlags[k] = w_.DangerFlags[k + width_];
            }
        }
        start_ = i + 1;
    }
    // The record at `index` joins the gap when it lies right before it (TakeIntoWalkGap).
    bool Take(std::size_t index);
    // Erases the gap's records (CloseWalkGap).
    void Close();

private:
    World& w_;
    WalkScope* outer_;
    std::size_t start_ = 0;
    std::size_t width_ = 0;
};

}  // namespace detail

// Visits the creatures in index order from 0, reading CreatureCount afresh at every step, so a
// creature born during the walk is appended and reached in turn. `visit(i)` returns true when it
// removed creature i: the same index, which now holds the next creature, is visited again.
// Stops as soon as the world has ended (the last death sets the count to 0 as well).
//
// While the walk runs, the creature being visited and every creature before it are at their
// indices in Creatures and DangerFlags; the records of the creatures removed meanwhile form a gap
// behind it, so those after it are as many places further on until the walk brings
// each into place or ends. CreatureCount and the contact marks always describe the population as
// it is.
template <class Visit>
void WalkCreatures(World& w, Visit visit) {
    detail::WalkScope scope(w);
    Word i = 0;
    while (w.WorldActive != 0 && i < w.CreatureCount) {
        scope.MoveIntoPlace(i);
        if (!visit(i)) {
            ++i;
        }
    }
}

}  // namespace tirhan
