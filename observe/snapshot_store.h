// Kept moments of a run, so that the run can go back to one of them exactly: the whole world (its
// generator, its contact marks and the drawing state with it) and the observation (its creature
// accounts and its history as they stood). The program keeps a moment every so many ticks and
// whenever something changed the world between two ticks (a command of the user: a feeding, a new
// curve, a setting), within a memory budget.
//
// Thinning. The periodic moments lie on a grid of Interval() ticks from tick 0. When the moments
// hold more than the budget, the interval doubles and of the moments in each stretch of the new
// interval only the earliest stays (the one on the grid, when there is one), so the moments keep
// spreading over the whole run as it grows; the first moment of the run and the latest are always
// kept.
//
// The history's samples are kept apart and shared: between two thinnings of the history its
// samples only grow at the end, so a moment keeps how many of them it had and the store keeps one
// copy of each such stretch.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "observe/observation.h"
#include "sim/world.h"

namespace tirhan {

class SnapshotStore {
public:
    static constexpr std::size_t kDefaultBudget = std::size_t{64} << 20;
    static constexpr std::uint64_t kFirstInterval = 256;

    explicit SnapshotStore(std::size_t budgetBytes = kDefaultBudget,
                           std::uint64_t firstInterval = kFirstInterval);

    // A new world (seeded or loaded) and its new observation: every moment is forgotten and this
    // one is kept as the first.
    void Reset(const World& w, const Observation& o);
    // Before a tick: keeps this moment when its tick lies on the grid or when the world was changed
    // since the last tick ended. Returns whether it kept one.
    bool BeforeTick(const World& w, const Observation& o);
    // After a tick: remembers what the tick left, to tell a command from it.
    void AfterTick(const World& w);
    // Keeps this moment now, in place of one kept earlier at the same tick.
    void Keep(const World& w, const Observation& o);

    // The tick of the kept moment at or before `tick`; none when `tick` lies before the first.
    std::optional<std::uint64_t> MomentAtOrBefore(std::uint64_t tick) const;
    // Puts the world and the observation back to the kept moment at or before `tick`, exactly, and
    // forgets the moments after it (the branch left behind).
    // Returns the tick of that moment, or none (and nothing changes) when no moment is kept at or
    // before `tick`.
    std::optional<std::uint64_t> ReturnTo(std::uint64_t tick, World& w, Observation& o);

    // The ticks of the kept moments, oldest first.
    std::vector<std::uint64_t> Ticks() const;
    std::size_t Count() const { return moments_.size(); }
    // What the kept moments hold in memory, the shared samples counted once; at most the budget
    // after every keep, unless two moments alone hold more.
    std::size_t Bytes() const { return bytes_; }
    std::size_t Budget() const { return budget_; }
    std::uint64_t Interval() const { return interval_; }

    // What the user can change between two ticks, as numbers: every field of the world but the
    // creatures' records, with the generator's state (a command that touches the records draws on
    // it) and the length of the arrays. A tick changes these too; a command is a change between
    // ticks.
    using Dials = std::array<std::uint64_t, 30>;
    static Dials DialsOf(const World& w);

private:
    // A stretch of the history between two of its thinnings.
    struct Stretch {
        std::uint64_t interval = 0;  // of the history's grid
        std::uint64_t early = 0;
        std::vector<Sample> grid;  // the samples on the grid, oldest first
    };
    struct Moment {
        std::uint64_t tick = 0;
        World world;
        Observation observation;  // without samples
        std::shared_ptr<Stretch> stretch;
        std::size_t gridSamples = 0;  // of the stretch
        std::optional<Sample> last;   // the sample of this tick when it lies off the grid
        std::size_t bytes = 0;        // its own, the stretch aside
    };

    Moment Take(const World& w, const Observation& o);
    void Thin();
    void Recount();

    std::size_t budget_;
    std::uint64_t firstInterval_;
    std::uint64_t interval_;
    std::vector<Moment> moments_;
    std::shared_ptr<Stretch> stretch_;  // the one the history is growing now
    std::optional<Dials> afterTick_;    // what the last tick left
    std::size_t bytes_ = 0;
};

}  // namespace tirhan
