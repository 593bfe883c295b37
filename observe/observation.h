// What the observation window and the runner show of a world beyond its state: the population's
// colour make-up over the whole run, in bounded memory, and the life of single creatures (their
// ancestry, children, age and end). Kept outside the world from what the core reports through the
// host's creature hooks (sim/host.h); nothing here changes the world.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "persist/observation_record.h"
#include "sim/host.h"
#include "sim/world.h"

namespace tirhan {

inline constexpr int kObservedColors = 48;

// The history the program keeps of its world: 8192 samples, 2048 of them for the early ticks
// (Observation's `earlySamples`), so that the first ten thousand ticks of a run of any length
// keep several hundred samples.
inline constexpr std::size_t kProgramHistorySamples = 8192;
inline constexpr std::size_t kProgramEarlySamples = 2048;

// One kept moment of the history.
struct Sample {
    std::uint64_t tick = 0;  // ticks since the observation began (the world's seeding or loading)
    // Creatures per colour class. A colour above 47, which only a hand-made file brings, counts
    // as 47 here and in the mean and spread.
    std::array<std::uint32_t, kObservedColors> counts{};
    std::uint32_t creatures = 0;  // the living population; 0 once the last one has died
    std::uint32_t food = 0;       // FoodStock
    // Events since the previous kept sample (for the first sample: none).
    std::uint32_t born = 0;
    std::uint32_t eaten = 0;
    std::uint32_t starved = 0;
    // Mean and standard deviation (of the population, not a sample estimate) of the colour
    // classes; 0 when nobody lives.
    double meanColour = 0;
    double sdColour = 0;

    friend bool operator==(const Sample&, const Sample&) = default;
};

// The make-up of the first `living` creatures of the world at this moment: the counts, the
// population, the food, the mean and spread; the tick and the events are left 0.
Sample PopulationSample(const World& w, Word living);

// The living population: CreatureCount, except after the last death, while the world is over
// (WorldActive 0) but still holds the last record: then 0. `lastDeathTold` says whether the death
// of the last creature has been seen through the host's hooks.
Word LivingCreatures(const World& w, bool lastDeathTold);

// What the host's creature hooks tell of a world's population between two kept moments (the
// births and the deaths by cause), and whether the death of its last creature has been told:
// the one account of both that the Observation and the runner's Series (observe/series.h) keep.
class PopulationEvents {
public:
    void Born() { ++born_; }
    void Died(const World& w, DeathCause cause);
    // A moment was kept: the births and deaths start again from none; the last death stays told.
    void StartAfresh() { born_ = eaten_ = starved_ = 0; }
    // Events of a moment that is no longer kept, which count towards the next one.
    void Add(std::uint32_t born, std::uint32_t eaten, std::uint32_t starved) {
        born_ += born;
        eaten_ += eaten;
        starved_ += starved;
    }

    // LivingCreatures, with whether the last death has been told.
    Word Living(const World& w) const { return LivingCreatures(w, lastDeathTold_); }
    // The make-up of the living at this moment, `tick`, with the births and deaths since the
    // last kept moment.
    Sample Now(const World& w, std::uint64_t tick) const;

    // What it holds, for a file (persist/observation_record.h), and the way back.
    void Into(ObservationRecord& r) const;
    static PopulationEvents From(const ObservationRecord& r);

private:
    std::uint32_t born_ = 0;
    std::uint32_t eaten_ = 0;
    std::uint32_t starved_ = 0;
    bool lastDeathTold_ = false;
};

// One creature's life as the observation saw it.
struct CreatureInfo {
    std::uint64_t id = 0;        // unique for the life of the Observation, from 1
    std::uint64_t bornTick = 0;  // 0 for the creatures the observation began with
    // Divisions back to the creatures the observation began with: 0 for those, 1 for their
    // children, and so on. Equals ancestorColours.size().
    std::uint32_t generation = 0;
    std::uint32_t children = 0;  // divisions of this creature
    // The colour of each ancestor at the division that led to this creature (the colour it had
    // just before the division mutated it), oldest first, back to the first generation.
    std::vector<Word> ancestorColours;
    bool alive = true;
    std::optional<DeathCause> cause;  // once dead
    std::uint64_t deathTick = 0;      // the tick in which it died, once dead
    std::uint32_t meals = 0;          // meals at the bottom
};

// Keeps the history and the creature accounts of one world at a time. Feed it the host's creature
// hooks as they come (ObservingHost, observe/observing_host.h, does that) and OnTickEnd after each
// tick that ran. A world it has not seen from its start is taken up at first use as if Reset had
// been called then; so is a world that no longer matches its account (another world put in place
// without a Reset).
//
// Cost: OnTickEnd counts the population's colours, once over the creatures; a birth or a meal is
// O(1), a death O(CreatureCount).
class Observation {
public:
    // `sampleBudget`: how many samples the history keeps at most before thinning; of them, up to
    // `earlySamples` (at most half) may be early ticks off the interval (SampleGrid): the rest
    // is taken as at least 2 and rounded up to an even number.
    explicit Observation(std::size_t sampleBudget = 8192, std::size_t earlySamples = 0);

    // A new world (seeded or loaded): a new history whose first sample is this moment, tick 0,
    // every creature of the first generation, no selection.
    void Reset(const World& w);

    // The creature hooks of the host, forwarded as they come.
    void OnBorn(const World& w, Word parent, Word child);
    void OnDied(const World& w, Word index, DeathCause cause);
    void OnAte(const World& w, Word index);

    // After each tick that ran: the tick count grows by one and the history gains this moment.
    void OnTickEnd(const World& w);

    // Ticks since the observation began.
    std::uint64_t Tick() const { return tick_; }
    // The world's tick (TicksSinceSeeding) when the observation began: where the history and
    // the ancestry start.
    std::uint64_t StartTick() const { return startTick_; }
    // The world's tick at a tick of the observation (the clock the window shows throughout).
    std::uint64_t WorldTick(std::uint64_t tick) const { return startTick_ + tick; }

    // The kept samples, oldest first. Holds a sample at each tick of its grid (SampleGrid): every
    // SampleInterval() ticks from tick 0 and, with early samples, the early ticks at the
    // resolution EarlyResolution(); followed, when the last tick is not on that grid, by a sample
    // of the last tick; so the first and the latest moments are always there. At most the budget
    // plus that last one. One sample per tick until the budget is full. Then, when the samples on
    // the interval are more than their share, every second of them is dropped and the interval
    // doubles; when the early ticks off the interval are more than theirs, the resolution halves
    // and the early ticks it no longer keeps are dropped. A dropped sample's events pass to the
    // next kept one.
    const std::vector<Sample>& History() const { return history_; }
    std::uint64_t SampleInterval() const { return grid_.interval; }
    std::uint64_t EarlyResolution() const { return grid_.early; }
    // Whether the latest sample lies off the grid (a sample of the last tick only).
    bool LatestOffGrid() const { return lastOffGrid_; }
    // How many kept samples are early ticks off the interval.
    std::size_t EarlySamples() const { return extras_; }

    // The population at this moment; its events are those since the last sample on the grid.
    Sample Now(const World& w) const;

    // One creature, followed through the removal of others until it dies. Select with an index
    // that no living creature has clears the selection.
    void Select(const World& w, Word index);
    void ClearSelection();
    std::optional<Word> SelectedIndex() const;     // while it lives
    std::optional<CreatureInfo> Selected() const;  // also after it died
    // The index of the living creature with this id (CreatureInfo::id), if one lives.
    std::optional<Word> IndexOf(std::uint64_t id) const;
    // The living creature at `index`; throws std::out_of_range when there is none.
    CreatureInfo InfoAt(Word index) const;

    // For a store of moments that keeps the samples apart (observe/snapshot_store.h): a copy of
    // everything but the kept samples, and the way back from such a copy and the samples that were
    // kept at the same moment.
    Observation WithoutSamples() const;
    void Restore(const Observation& withoutSamples, std::vector<Sample> history);

    // For an experiment file (persist/observation_record.h): everything the observation holds,
    // and the way back from such a record of world `w`, which the file's reader has checked.
    // Adopt takes up the record only when it is of this world (a living account for each living
    // creature) and its history fits the budget; otherwise it begins afresh as Reset does, and
    // says so (false).
    ObservationRecord Record() const;
    // Whether the observation has begun and its accounts are those of `w`'s living creatures:
    // a record of it then fits the world.
    bool Follows(const World& w) const { return started_ && ids_.size() == events_.Living(w); }
    // How many living creatures it keeps accounts of (InfoAt takes the indices below).
    std::size_t LivingCount() const { return ids_.size(); }
    bool Adopt(const ObservationRecord& r, const World& w);

    // How many creature accounts are kept: the living, the ancestors a living creature descends
    // from, and the selected one. The accounts of dead lines are let go.
    std::size_t AccountCount() const { return accounts_.size(); }
    // Roughly what the observation holds in memory, in bytes.
    std::size_t Bytes() const;

private:
    struct Account {
        std::uint64_t parent = 0;  // 0: of the first generation
        std::uint64_t bornTick = 0;
        std::uint64_t deathTick = 0;
        std::uint32_t generation = 0;
        std::uint32_t children = 0;
        std::uint32_t meals = 0;
        std::uint32_t holders = 0;  // itself while alive, its kept children, the selection
        Word colour = 0;            // its colour as last seen (colours change only at divisions)
        Word lineColour = 0;        // the parent's colour at the division that bore it
        bool alive = true;
        DeathCause cause = DeathCause::Starved;
    };

    // Reset when the world does not match the account (or was never seen).
    void Follow(const World& w);
    std::uint64_t NewAccount(const Account& a);
    void Release(std::uint64_t id);
    CreatureInfo Info(std::uint64_t id) const;

    void Record(const World& w);
    void ThinToBudget();
    void Thin();

    std::size_t earlyBudget_;
    std::size_t intervalBudget_;
    std::size_t budget_;        // both
    std::uint64_t firstEarly_;  // the early resolution a history begins with
    bool started_ = false;
    std::uint64_t startTick_ = 0;
    std::uint64_t tick_ = 0;
    SampleGrid grid_;
    std::vector<Sample> history_;
    std::size_t extras_ = 0;    // samples of early ticks off the interval
    bool lastOffGrid_ = false;  // history_.back() is the latest tick, not a grid sample
    PopulationEvents events_;   // since the last grid sample

    std::vector<std::uint64_t> ids_;  // by creature index, in step with the world's arrays
    std::unordered_map<std::uint64_t, Account> accounts_;
    std::uint64_t nextId_ = 1;
    std::uint64_t selected_ = 0;  // 0: none
    std::optional<Word> selectedIndex_;
};

}  // namespace tirhan
