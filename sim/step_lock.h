// The step lock: which worlds a tick is running on. The tick holds it (Stepper::Tick), not the
// world, so that a World is state alone: a copy taken inside a tick is a copy of state, not of a
// tick in progress. A world is stepped by one thread at a time and only that thread may touch it
// meanwhile, so each thread keeps the locks it holds.
#pragma once

#include "sim/world.h"

namespace tirhan {

// Whether a tick of `w` is running on this thread. Asked by what a tick's callbacks can reach
// (a handler that a nested event loop delivers, the last death), which must not act as if
// between two ticks.
bool IsStepping(const World& w);

// Whether the last creature of `w` died in the tick running on it: the extinction notice follows
// when that tick is over (WorldActive is already 0, CreatureCount still 1). False between ticks.
bool ExtinctionPending(const World& w);

// Locks `w` for as long as it lives. Locks on one thread nest and end in the reverse order.
class StepLock {
public:
    explicit StepLock(const World& w);
    ~StepLock();
    StepLock(const StepLock&) = delete;
    StepLock& operator=(const StepLock&) = delete;

    // The innermost lock this thread holds on `w`, or null.
    static StepLock* Of(const World& w);

    // The last creature died under this lock: the notice waits until the lock is released.
    void DeferExtinction() { extinctionDeferred_ = true; }
    bool ExtinctionDeferred() const { return extinctionDeferred_; }

private:
    const World& world_;
    StepLock* outer_;
    bool extinctionDeferred_ = false;
};

}  // namespace tirhan
