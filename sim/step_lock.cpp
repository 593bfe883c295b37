#include "sim/step_lock.h"

namespace tirhan {

namespace {

// The innermost lock held by this thread; each lock links to the one it was taken inside.
thread_local StepLock* tInnermost = nullptr;

}  // namespace

StepLock::StepLock(const World& w) : world_(w), outer_(tInnermost) {
    tInnermost = this;
}

StepLock::~StepLock() {
    tInnermost = outer_;
}

StepLock* StepLock::Of(const World& w) {
    for (StepLock* lock = tInnermost; lock != nullptr; lock = lock->outer_) {
        if (&lock->world_ == &w) {
            return lock;
        }
    }
    return nullptr;
}

bool IsStepping(const World& w) {
    return StepLock::Of(w) != nullptr;
}

bool ExtinctionPending(const World& w) {
    const StepLock* lock = StepLock::Of(w);
    return lock != nullptr && lock->ExtinctionDeferred();
}

}  // namespace tirhan
