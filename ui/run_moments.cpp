#include "ui/run_moments.h"

#include <algorithm>

namespace tirhan::ui {

RunMoments::RunMoments(std::size_t budgetBytes, std::uint64_t firstInterval)
    : store_(budgetBytes, firstInterval) {}

void RunMoments::Reset(World& w, const Observation& o, int runState) {
    runStates_.clear();
    store_.Reset(w, o);
    Kept(o.Tick(), runState);
}

void RunMoments::BeforeTick(World& w, const Observation& o, int runState) {
    if (afterTick_ && *afterTick_ != runState) {
        store_.Keep(w, o);
        Kept(o.Tick(), runState);
    } else if (store_.BeforeTick(w, o)) {
        Kept(o.Tick(), runState);
    }
}

void RunMoments::AfterTick(const World& w, int runState) {
    store_.AfterTick(w);
    afterTick_ = runState;
}

void RunMoments::Kept(std::uint64_t tick, int runState) {
    while (!runStates_.empty() && runStates_.back().first >= tick) {
        runStates_.pop_back();
    }
    runStates_.emplace_back(tick, runState);
    afterTick_ = runState;
    // The store thins its moments as the run grows: drop the run states of those it has let go.
    if (runStates_.size() > 2 * store_.Count() + 16) {
        const std::vector<std::uint64_t> kept = store_.Ticks();
        std::erase_if(runStates_, [&kept](const std::pair<std::uint64_t, int>& entry) {
            return !std::binary_search(kept.begin(), kept.end(), entry.first);
        });
    }
}

std::optional<RunMoments::Returned> RunMoments::ReturnTo(std::uint64_t tick, World& w,
                                                         Observation& o) {
    const auto moment = store_.ReturnTo(tick, w, o);
    if (!moment) {
        return std::nullopt;
    }
    while (!runStates_.empty() && runStates_.back().first > *moment) {
        runStates_.pop_back();
    }
    // Every moment the store keeps was kept through this object, so its run state is here.
    const int runState = runStates_.empty() ? 0 : runStates_.back().second;
    afterTick_ = runState;
    return Returned{*moment, runState};
}

}  // namespace tirhan::ui
