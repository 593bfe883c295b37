// What an experiment file keeps of the observation of its world (observe/observation.h): the
// history the charts draw and the ancestry known so far, in whole numbers only, so that a loaded
// experiment shows its charts and family lines from where they were. Written and read as an
// optional section of the continuation (persist/continuation.h); the observation turns itself
// into a record and back.
//
// The section's lines, each ending in CR LF, numbers one space apart:
//
//   +E-E+E-E                      the section's marker
//   1 or 2                        its version
//   S                             the world's tick (TicksSinceSeeding) when the observation began
//   T I                           ticks observed; the interval of the kept samples (a power of 2);
//   T I R                         in version 2, with the early ticks' resolution R (SampleGrid)
//   B E D L                       births, deaths by the monster, by hunger since the last sample
//                                 on the grid; whether the last creature's death was seen (0, 1)
//   K                             then K lines, one per sample, oldest first:
//                                 "tick creatures food born eaten starved" followed by a pair
//                                 "colour count" for each colour class with creatures, ascending
//   A                             then A lines, one per creature account, ascending by id:
//                                 "id parent born died generation children meals colour
//                                 line-colour end" (parent 0: of the first generation; end 0:
//                                 alive, 1: eaten, 2: starved)
//   N                             then N lines: the account of each living creature, by index
//   X Q                           the next account's id; the selected account (0: none)
//
// The samples lie on the grid 0, I, 2I, ... up to T (in version 2 with the early ticks of
// SampleGrid among them), followed by one of tick T when T is not on it. A history whose early
// ticks add none to the interval's (R 0, or I 1) is written as version 1, which the programs
// before version 2 read too; version 2 has I 2 or more and R 1 or more. The mean and spread of the
// colours are not kept: they follow from the counts. The reader refuses a section that breaks any
// of this, an account whose parent is not an earlier account or whose generation is not one more
// than its parent's, an account nobody holds (neither alive nor an ancestor of a kept account nor
// the selected one), and living lists that do not name each living account once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sim/host.h"
#include "sim/world.h"

namespace tirhan {

inline constexpr std::string_view kObservationMarker = "+E-E+E-E";
inline constexpr std::uint64_t kObservationVersion = 2;
inline constexpr std::size_t kRecordedColours = 48;
// The most samples a section may hold: far more than the observation keeps (it thins itself).
inline constexpr std::uint64_t kMostRecordedSamples = std::uint64_t{1} << 20;

// The ticks of a history that keep a sample: every `interval`-th tick from 0 (a power of two)
// and, with an early resolution R (a power of two; 0 for none), the early ticks spaced by their
// octave: every tick below 2R, then in each stretch [pR, 2pR) of p = 2, 4, 8, ... every p-th.
// So every doubling of the run's length keeps about R samples of its own, and the start stays
// fine however long the run grows; from I·R on the early ticks are all on the interval. Doubling
// the interval or halving R keeps a part of the ticks kept before.
struct SampleGrid {
    std::uint64_t interval = 1;
    std::uint64_t early = 0;

    bool OnInterval(std::uint64_t tick) const { return tick % interval == 0; }
    bool Keeps(std::uint64_t tick) const;
    // The least tick after `tick` that keeps a sample (the largest tick when none is left).
    std::uint64_t NextAfter(std::uint64_t tick) const;
    // Whether the early ticks add none to those of the interval.
    bool Uniform() const { return early == 0 || interval == 1; }

    friend bool operator==(const SampleGrid&, const SampleGrid&) = default;
};

struct RecordedSample {
    std::uint64_t tick = 0;
    std::uint32_t creatures = 0;
    std::uint32_t food = 0;
    std::uint32_t born = 0;
    std::uint32_t eaten = 0;
    std::uint32_t starved = 0;
    std::array<std::uint32_t, kRecordedColours> counts{};

    friend bool operator==(const RecordedSample&, const RecordedSample&) = default;
};

struct RecordedAccount {
    std::uint64_t id = 0;
    std::uint64_t parent = 0;  // 0: of the first generation
    std::uint64_t bornTick = 0;
    std::uint64_t deathTick = 0;  // 0 while alive
    std::uint32_t generation = 0;
    std::uint32_t children = 0;
    std::uint32_t meals = 0;
    Word colour = 0;      // its colour as last seen
    Word lineColour = 0;  // its parent's colour at the division that bore it
    bool alive = true;
    DeathCause cause = DeathCause::Starved;  // once dead

    friend bool operator==(const RecordedAccount&, const RecordedAccount&) = default;
};

struct ObservationRecord {
    std::uint64_t startTick = 0;
    std::uint64_t tick = 0;
    std::uint64_t interval = 1;
    std::uint64_t early = 0;  // SampleGrid::early; 0 where it adds no ticks (and in version 1)
    std::uint32_t born = 0;
    std::uint32_t eaten = 0;
    std::uint32_t starved = 0;
    bool lastDeathTold = false;
    std::vector<RecordedSample> samples;
    std::vector<RecordedAccount> accounts;
    std::vector<std::uint64_t> living;  // the account of each living creature, by index
    std::uint64_t nextId = 1;
    std::uint64_t selected = 0;

    friend bool operator==(const ObservationRecord&, const ObservationRecord&) = default;
};

// Appends the section for `record` to `out`.
void AppendObservationRecord(std::string& out, const ObservationRecord& record);

}  // namespace tirhan
