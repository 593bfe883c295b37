// The bounces of the collision pass: one bounce of a pair, and a pass's bounces applied on
// several threads with exactly the bytes of applying them one after another in pass order.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "sim/collision_scratch.h"
#include "sim/world.h"

namespace tirhan {

class WorkPool;

// The unit vector from b's centre to a's (LineOfCentres), which a bounce of the two exchanges
// velocities along; centres 0 apart count as 0.1 apart. It depends on the centres alone, which no
// bounce moves, so a pass may find it for every pair before it bounces any.
inline LineOfCentres LineOf(const Creature& a, const Creature& b) {
    const Extended dx = static_cast<Extended>(a.X) - static_cast<Extended>(b.X);
    const Extended dy = static_cast<Extended>(a.Y) - static_cast<Extended>(b.Y);
    Extended d = std::sqrt(dx * dx + dy * dy);
    if (d == 0) {
        d = 0.1L;
    }
    return {(static_cast<Extended>(a.X) - static_cast<Extended>(b.X)) / d,
            (static_cast<Extended>(a.Y) - static_cast<Extended>(b.Y)) / d};
}

// Each of a pair with velocities (aVX, aVY) and (bVX, bVY) takes over the other's velocity
// component along `line` (LineOf(a, b)) and keeps its own tangential one.
inline void BounceAlong(Extended& aVX, Extended& aVY, Extended& bVX, Extended& bVY,
                        LineOfCentres line) {
    const Extended nx = line.nx;
    const Extended ny = line.ny;
    const Extended pa = ny * aVY + nx * aVX;
    const Extended ta = ny * aVX - nx * aVY;
    const Extended pb = ny * bVY + nx * bVX;
    const Extended tb = ny * bVX - nx * bVY;
    aVX = nx * pb + ny * ta;
    aVY = ny * pb - nx * ta;
    bVX = nx * pa + ny * tb;
    bVY = ny * pa - nx * tb;
}
inline void BounceAlong(Creature& a, Creature& b, LineOfCentres line) {
    BounceAlong(a.VX, a.VY, b.VX, b.VY, line);
}

// One bounce of the pair.
inline void BouncePair(Creature& a, Creature& b) {
    BounceAlong(a, b, LineOf(a, b));
}

// Asks for the part of `c` that a bounce reads and writes to be brought into the cache (a record
// may straddle two lines).
inline void PrefetchForBounce(const Creature& c) {
    const auto* at = reinterpret_cast<const char*>(&c);
    __builtin_prefetch(at, 1);
    __builtin_prefetch(at + offsetof(Creature, VY) + sizeof(Extended) - 1, 1);
}

// A pair i < j to bounce as one number that sorts in pass order: i upwards, then j downwards.
// The population is counted in 16 bits, so both fit.
inline std::uint32_t PairKey(std::uint32_t i, std::uint32_t j) {
    return i << 16 | (0xFFFFu - j);
}
inline std::uint32_t LowOf(std::uint32_t key) {
    return key >> 16;
}
inline std::uint32_t HighOf(std::uint32_t key) {
    return 0xFFFFu - (key & 0xFFFFu);
}

// Applies the pairs of every list in `lists` (PairKey, in any order, each pair once) to
// `creatures`, on `threads` threads of `pool` at once, with exactly the bytes of bouncing them one
// after another in pass order. Returns false, having changed nothing, when the pool is taken.
//
// Why the bytes are the same. A bounce reads and writes its two creatures alone, so a creature's
// velocities depend only on its own bounces, taken in pass order, and on its partners' velocities
// at each one. Pass order is row after row, the rows upwards, so a creature's bounces are first
// those where it is the higher of the pair, in the order of their rows, then its own row. Before
// the bouncing starts, every pair learns which of its higher creature's bounces it is (its rank),
// and every creature how many such bounces it has; each creature counts those done. Each thread
// takes its rows in pass order, a batch at a time, keeps the rows of a few batches open and
// bounces each row in pass order: it begins row i once all of creature i's bounces as the higher
// are done, and bounces the pair (i, j) once exactly `rank` of j's are, then counts it (a release
// that the next one's wait acquires); a row that has to wait lets the thread's other open rows
// on. So every bounce sees its two creatures exactly as the plain order leaves them, and no later
// bounce of either begins before it ends. Nobody waits for ever: the lowest row not yet done is
// its thread's lowest, so it is open (each thread opens its rows in order), its thread keeps
// trying it, and it waits only for bounces in rows below it, which are done.
bool ApplyBouncesTogether(Creature* creatures, std::size_t n,
                          std::span<const std::vector<std::uint32_t>* const> lists,
                          std::size_t threads, BounceScratch& scratch, WorkPool& pool,
                          std::span<const std::uint32_t> places = {});

// The pairs of every list in `lists` (PairKey, each pair once, `n` creatures) in pass order, into
// `keys`: spread by rows over a few spans a thread, and the spans sorted, on up to `threads`
// threads of `pool`, as each comes free (on the calling thread alone while the pool is taken).
void SortPairsTogether(std::span<const std::vector<std::uint32_t>* const> lists, std::size_t n,
                       std::size_t threads, std::vector<std::uint32_t>& keys,
                       BounceScratch& scratch, WorkPool& pool);

// Bounces `pairs` (PairKey, in pass order) one after another, along their lines of centres
// `lines` (one a pair) or, when null, each found as it goes.
void BounceSorted(Creature* creatures, std::span<const std::uint32_t> pairs,
                  const LineOfCentres* lines = nullptr);

// Bounces the pairs of every list in `lists` (PairKey, in any order, each pair once) one after
// another in pass order on the calling thread, while `threads` - 1 threads of `pool` at once sort
// spans of rows ahead of it and find the pairs' lines of centres (so the calling thread only
// exchanges velocities); where they fall behind, or the pool is taken, it prepares the spans
// itself. The bytes are those of BounceSorted on the pairs in pass order.
void BounceInPassOrder(Creature* creatures, std::size_t n,
                       std::span<const std::vector<std::uint32_t>* const> lists,
                       std::size_t threads, BounceScratch& scratch, WorkPool& pool);

// Sorts pair keys ascending (pass order) with `spare` and `counts` as working memory.
void SortPairs(std::vector<std::uint32_t>& keys, std::vector<std::uint32_t>& spare,
               std::vector<std::uint32_t>& counts);

}  // namespace tirhan
