/*
 * Keeps copies of a running world and its observation within a memory budget and puts one back on
 * request. The caller brackets each tick with BeforeTick and AfterTick: dials that differ between
 * the end of one tick and the start of the next reveal a command. Keep builds a moment through
 * Take, recounts the memory and calls Thin when the budget is exceeded. Moments share their
 * history samples in stretches, each using a prefix, and moments_ stays in ascending tick order,
 * which the searches and the thinning rely on.
 */
#include "observe/snapshot_store.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace tirhan {

namespace {

// Vectors are counted by capacity, the memory they hold, and not by the elements in use.
std::size_t WorldBytes(const World& w) {
    const std::vector<ContactMatrix::Place>& places = w.Contacts.Places();
    return sizeof(World) + w.Creatures.capacity() * sizeof(Creature) +
           w.DangerFlags.capacity() * sizeof(Flag) +
           places.capacity() * sizeof(ContactMatrix::Place) +
           (places.size() + 1) * sizeof(std::uint32_t) + w.SourceDir.capacity();
}

std::size_t StretchBytes(const std::vector<Sample>& grid) {
    return grid.capacity() * sizeof(Sample);
}

// The samples of a history that lie on its grid; the rest is the latest sample, off the grid.
std::size_t GridSamples(const Observation& o) {
    const std::vector<Sample>& h = o.History();
    return !h.empty() && o.LatestOffGrid() ? h.size() - 1 : h.size();
}

// Thin doubles only below this limit, so the interval never wraps to 0, which would break the
// divisions by it.
constexpr std::uint64_t kLargestInterval = std::uint64_t{1} << 62;

}  // namespace

// An interval of 0 becomes 1, because BeforeTick takes the tick modulo the interval.
SnapshotStore::SnapshotStore(std::size_t budgetBytes, std::uint64_t firstInterval)
    : budget_(budgetBytes),
      firstInterval_(std::max<std::uint64_t>(firstInterval, 1)),
      interval_(firstInterval_) {}

// BeforeTick notices a command only through the values listed here, so a new setting needs an
// entry and a larger Dials.
SnapshotStore::Dials SnapshotStore::DialsOf(const World& w) {
    const MenuMarks& m = w.Menu;
    // Packs the marks into one number, the first listed in the highest bit: N5 lands in bit 10 and
    // N41 in bit 0.
    std::uint64_t marks = 0;
    for (const bool mark :
         {m.N5, m.N15, m.N19, m.N21, m.N22, m.N23, m.N28, m.N30, m.N34, m.N40, m.N41}) {
        marks = marks << 1 | (mark ? 1 : 0);
    }
    return {w.CreatureCount,
            w.Creatures.size(),
            w.DangerFlags.size(),
            w.Contacts.Size(),
            w.WorldActive,
            w.MaxSize,
            w.FoodStock,
            w.FoodCountdown,
            w.FoodPeriod,
            w.FoodGrowth,
            w.CreaturesFeed,
            w.CreatureAppetite,
            w.StarveTime,
            w.StrictHalving,
            w.MutationAmplitude,
            w.MonstersFeed,
            w.MonsterAppetite,
            w.MonsterAppetiteNow,
            w.CurveLeft,
            w.CurvePeak,
            w.CurveRight,
            w.CurveBreak,
            w.DeathCount,
            w.DayClock,
            w.MonsterClock,
            w.MonsterX,
            w.SoundOn,
            w.ShowPalette,
            marks,
            w.Rng.State()};
}

void SnapshotStore::Reset(const World& w, const Observation& o) {
    moments_.clear();
    stretch_.reset();
    interval_ = firstInterval_;
    bytes_ = 0;
    Keep(w, o);
}

bool SnapshotStore::BeforeTick(const World& w, const Observation& o) {
    const std::uint64_t tick = o.Tick();
    // A grid tick already kept, as after ReturnTo, is not kept again. A command at that tick still
    // passes the second test, and Keep replaces the moment.
    const bool onGrid = tick % interval_ == 0 && (moments_.empty() || moments_.back().tick != tick);
    if (onGrid || (afterTick_ && *afterTick_ != DialsOf(w))) {
        Keep(w, o);
        return true;
    }
    return false;
}

void SnapshotStore::AfterTick(const World& w) {
    afterTick_ = DialsOf(w);
}

SnapshotStore::Moment SnapshotStore::Take(const World& w, const Observation& o) {
    Moment m;
    m.tick = o.Tick();
    m.world = w;
    m.observation = o.WithoutSamples();
    const std::vector<Sample>& h = o.History();
    const std::size_t grid = GridSamples(o);
    if (grid < h.size()) {
        m.last = h.back();
    }
    // The stretch the history grows goes on while its samples are those of the history.
    const bool sameStretch =
        stretch_ && stretch_->interval == o.SampleInterval() &&
        stretch_->early == o.EarlyResolution() && stretch_->grid.size() <= grid &&
        (stretch_->grid.empty() || (stretch_->grid.front() == h.front() &&
                                    stretch_->grid.back() == h[stretch_->grid.size() - 1]));
    // Only the first and last held samples were compared, which relies on the history growing at
    // its end until it is thinned. Older moments keep their former stretch through their shared
    // pointers.
    if (!sameStretch) {
        stretch_ = std::make_shared<Stretch>();
        stretch_->interval = o.SampleInterval();
        stretch_->early = o.EarlyResolution();
    }
    // Appends just what the stretch lacks: with 40 samples held and 43 on the grid, three are
    // copied.
    stretch_->grid.insert(stretch_->grid.end(),
                          h.begin() + static_cast<std::ptrdiff_t>(stretch_->grid.size()),
                          h.begin() + static_cast<std::ptrdiff_t>(grid));
    m.stretch = stretch_;
    m.gridSamples = grid;
    m.bytes = sizeof(Moment) + WorldBytes(m.world) + m.observation.Bytes();
    return m;
}

void SnapshotStore::Keep(const World& w, const Observation& o) {
    const std::uint64_t tick = o.Tick();
    while (!moments_.empty() && moments_.back().tick >= tick) {
        moments_.pop_back();  // kept at this tick before the command, or a run that began anew
    }
    moments_.push_back(Take(w, o));
    afterTick_ = DialsOf(w);
    Recount();
    if (bytes_ > budget_) {
        Thin();
    }
}

// Doubles the interval until the moments fit: of each stretch of the interval the earliest
// moment stays, and the latest moment of all.
void SnapshotStore::Thin() {
    // The first and the latest moment are not dropped, so with two left the loop ends even over
    // budget.
    while (bytes_ > budget_ && moments_.size() > 2 && interval_ < kLargestInterval) {
        interval_ *= 2;
        std::vector<Moment> kept;
        kept.reserve(moments_.size());
        for (std::size_t k = 0; k < moments_.size(); ++k) {
            const bool latest = k + 1 == moments_.size();
            // Moments at 0, 256, 512 and 768 under a new interval of 512 give quotients 0, 0, 1
            // and 1: 256 goes, 0 and 512 stay as the earliest, 768 as the latest.
            if (kept.empty() || latest ||
                moments_[k].tick / interval_ != kept.back().tick / interval_) {
                kept.push_back(std::move(moments_[k]));
            }
        }
        moments_ = std::move(kept);
        // A stretch left behind needs no more samples than its latest moment had.
        const Stretch* seen = nullptr;
        // Going backwards meets each stretch first at its latest moment, whose prefix covers those
        // of the earlier ones.
        for (auto it = moments_.rbegin(); it != moments_.rend(); ++it) {
            Stretch& s = *it->stretch;
            if (&s == seen) {
                continue;  // an earlier moment of a stretch already cut to its latest
            }
            seen = &s;
            if (it->stretch != stretch_ && s.grid.size() > it->gridSamples) {
                s.grid.resize(it->gridSamples);
                // StretchBytes counts capacity, so resizing alone would not lower the total.
                s.grid.shrink_to_fit();
            }
        }
        Recount();
    }
}

void SnapshotStore::Recount() {
    bytes_ = 0;
    const Stretch* counted = nullptr;
    for (const Moment& m : moments_) {
        bytes_ += m.bytes;
        // A moment's stretch is that of the moment before it or one not seen yet.
        if (m.stretch.get() != counted) {
            counted = m.stretch.get();
            bytes_ += sizeof(Stretch) + StretchBytes(counted->grid);
        }
    }
}

std::optional<std::uint64_t> SnapshotStore::MomentAtOrBefore(std::uint64_t tick) const {
    // Finds the first moment later than `tick`; the one before it is the answer. With moments at
    // 0, 256 and 512, tick 300 gives 256.
    const auto after =
        std::upper_bound(moments_.begin(), moments_.end(), tick,
                         [](std::uint64_t t, const Moment& m) { return t < m.tick; });
    if (after == moments_.begin()) {
        return std::nullopt;
    }
    return std::prev(after)->tick;
}

std::optional<std::uint64_t> SnapshotStore::ReturnTo(std::uint64_t tick, World& w, Observation& o) {
    auto after = std::upper_bound(moments_.begin(), moments_.end(), tick,
                                  [](std::uint64_t t, const Moment& m) { return t < m.tick; });
    if (after == moments_.begin()) {
        return std::nullopt;
    }
    moments_.erase(after, moments_.end());
    const Moment& m = moments_.back();
    w = m.world;

    // The history grows on from this moment's stretch; the samples of the branch left behind go.
    stretch_ = m.stretch;
    // The moments left have prefixes no longer than this one, so cutting the shared stretch takes
    // nothing from them.
    stretch_->grid.resize(m.gridSamples);
    std::vector<Sample> history(stretch_->grid.begin(), stretch_->grid.end());
    if (m.last) {
        history.push_back(*m.last);
    }
    o.Restore(m.observation, std::move(history));
    // Without this, BeforeTick would take the jump back for a command.
    afterTick_ = DialsOf(w);
    Recount();
    return m.tick;
}

std::vector<std::uint64_t> SnapshotStore::Ticks() const {
    std::vector<std::uint64_t> ticks;
    ticks.reserve(moments_.size());
    for (const Moment& m : moments_) {
        ticks.push_back(m.tick);
    }
    return ticks;
}

}  // namespace tirhan
