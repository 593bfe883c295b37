/*
 * Lets a walk over the creatures put off erasing the removed ones: they collect in one gap of
 * neighbouring indices, which `Close` erases from both arrays in a single pass.
 */
#include "sim/walk.h"

#include <atomic>

namespace tirhan {

namespace {

std::atomic<RemovalSweep> gRemovalSweep{RemovalSweep::kAsTheWalkGoes};

}  // namespace

void SetRemovalSweep(RemovalSweep sweep) {
    gRemovalSweep.store(sweep, std::memory_order_relaxed);
}

namespace detail {

namespace {

// The innermost walk this thread is in; each walk links to the one it runs inside.
thread_local WalkScope* tInnermost = nullptr;

}  // namespace

WalkScope::WalkScope(World& w) : w_(w), outer_(tInnermost) {
    // Must come before this walk is linked in: it closes the gap of an outer walk on the same
    // world, so the new one starts on arrays without a gap.
    CloseWalkGap(w_);
    tInnermost = this;
}

WalkScope::~WalkScope() {
    Close();
    tInnermost = outer_;
}

WalkScope* WalkScope::Of(const World& w) {
    for (WalkScope* walk = tInnermost; walk != nullptr; walk = walk->outer_) {
        if (&walk->w_ == &w) {
            return walk;
        }
    }
    return nullptr;
}

// The gap grows only downwards: with start_ 5 and width_ 2, taking index 4 makes it 4..6. Any
// other index is refused and nothing changes.
bool WalkScope::Take(std::size_t index) {
    if (index + 1 != start_) {
        return false;
    }
    start_ = index;
    ++width_;
    return true;
}

void WalkScope::Close() {
    if (width_ == 0) {
        return;
    }
    const auto first = static_cast<std::ptrdiff_t>(start_);
    const auto last = static_cast<std::ptrdiff_t>(start_ + width_);
    w_.Creatures.erase(w_.Creatures.begin() + first, w_.Creatures.begin() + last);
    // DangerFlags runs parallel to Creatures, so both must lose the same range.
    w_.DangerFlags.erase(w_.DangerFlags.begin() + first, w_.DangerFlags.begin() + last);
    width_ = 0;
}

}  // namespace detail

// False means the creature was not taken and is still in the arrays.
bool TakeIntoWalkGap(World& w, std::size_t index) {
    if (gRemovalSweep.load(std::memory_order_relaxed) != RemovalSweep::kAsTheWalkGoes) {
        return false;
    }
    detail::WalkScope* walk = detail::WalkScope::Of(w);
    return walk != nullptr && walk->Take(index);
}

void CloseWalkGap(World& w) {
    if (detail::WalkScope* walk = detail::WalkScope::Of(w)) {
        walk->Close();
    }
}

}  // namespace tirhan
