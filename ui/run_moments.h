// The kept moments of the run the simulation window shows, to go back to: the world's state and
// its observation in the moment store (observe/snapshot_store.h), and beside each moment the
// simulation timer's run state as it stood then, which belongs to the window, not to the world.
// A change of the run state between two ticks keeps a moment, as a command of the user does.
//
// Owns: the moment store and the run state of each kept moment. Touches nothing else; the
// window's tick and the return command hand it the world, the observation and the run state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "observe/observation.h"
#include "observe/snapshot_store.h"
#include "sim/world.h"

namespace tirhan::ui {

class RunMoments {
public:
    explicit RunMoments(std::size_t budgetBytes = SnapshotStore::kDefaultBudget,
                        std::uint64_t firstInterval = SnapshotStore::kFirstInterval);

    // A new world and its new observation, `runState` the timer's (0 stopped, 1 running): every
    // moment is forgotten and this one is kept as the first.
    void Reset(World& w, const Observation& o, int runState);
    // Before a tick: keeps this moment when its tick lies on the grid, when the world was changed
    // since the last tick ended, or when the run state was.
    void BeforeTick(World& w, const Observation& o, int runState);
    // After a tick: remembers what the tick left.
    void AfterTick(const World& w, int runState);

    struct Returned {
        std::uint64_t tick = 0;
        int runState = 0;  // the timer's run state at that moment
    };
    // Puts the world and the observation back to the kept moment at or before `tick` and forgets
    // the later moments; none (and nothing changes) when no moment lies at or before `tick`.
    std::optional<Returned> ReturnTo(std::uint64_t tick, World& w, Observation& o);

    std::optional<std::uint64_t> MomentAtOrBefore(std::uint64_t tick) const {
        return store_.MomentAtOrBefore(tick);
    }
    std::vector<std::uint64_t> Ticks() const { return store_.Ticks(); }
    std::size_t Count() const { return store_.Count(); }
    const SnapshotStore& Store() const { return store_; }

private:
    // A moment has been kept at `tick` (in place of any at or after it).
    void Kept(std::uint64_t tick, int runState);

    SnapshotStore store_;
    // The run state of each kept moment, by tick, oldest first; it may still hold moments the
    // store has thinned out, which are dropped from time to time.
    std::vector<std::pair<std::uint64_t, int>> runStates_;
    std::optional<int> afterTick_;  // the run state the last tick left
};

}  // namespace tirhan::ui
