// The one way the passes walk the population.
#pragma once

#include "sim/world.h"

namespace tirhan {

// Visits the creatures in index order from 0, reading CreatureCount afresh at every step, so a
// creature born during the walk is appended and reached in turn. `visit(i)` returns true when it
// removed creature i: the same index, which now holds the next creature, is visited again.
// Stops as soon as the world has ended (the last death sets the count to 0 as well).
template <class Visit>
void WalkCreatures(World& w, Visit visit) {
    Word i = 0;
    while (w.WorldActive != 0 && i < w.CreatureCount) {
        if (!visit(i)) {
            ++i;
        }
    }
}

}  // namespace tirhan
