#include "sim/walk.h"

#include <atomic>

namespace tirhan {

namespace {

std::atomic<RemovalSweep> gRemovalSweep{RemovalSweep::kAsTheWalkGoes};

}  // namespace

void SetRemovalSweep(RemovalSweep sweep) {
    gRemovalSweep.store(sweep, std::memory_order_relaxed);
}

bool TakeIntoWalkGap(World& w, std::size_t index) {
    World::WalkGap& gap = w.Walk;
    if (!gap.active || index + 1 != gap.start ||
        gRemovalSweep.load(std::memory_order_relaxed) != RemovalSweep::kAsTheWalkGoes) {
        return false;
    }
    gap.start = index;
    ++gap.width;
    return true;
}

void CloseWalkGap(World& w) {
    World::WalkGap& gap = w.Walk;
    if (gap.width == 0) {
        return;
    }
    const auto first = static_cast<std::ptrdiff_t>(gap.start);
    const auto last = static_cast<std::ptrdiff_t>(gap.start + gap.width);
    w.Creatures.erase(w.Creatures.begin() + first, w.Creatures.begin() + last);
    w.DangerFlags.erase(w.DangerFlags.begin() + first, w.DangerFlags.begin() + last);
    gap.width = 0;
}

}  // namespace tirhan
