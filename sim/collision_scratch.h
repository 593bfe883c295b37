// The working memory of the collision pass: what the sweep lays out and finds, and what sharing
// its bounces out between threads needs. Holds no state of any world (sim/stepper.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/contact_matrix.h"
#include "sim/numbers.h"

namespace tirhan {

// The unit vector from the higher creature's centre to the lower's of a pair to bounce
// (sim/bounces.h).
struct LineOfCentres {
    Extended nx, ny;
};

// Working memory of applying a collision pass's bounces on several threads (sim/bounces.h).
// Holds no state of the world.
struct BounceScratch {
    std::vector<std::uint32_t> counts;        // pairs by list, then span of rows
    std::vector<std::uint32_t> spanStart;     // where each span begins in keys, and the end
    std::vector<std::uint32_t> keys, sorted;  // every pair: by span, then in pass order
    std::vector<std::uint32_t> rank;          // by sorted pair: which bounce of its higher it is
    std::vector<LineOfCentres> lines;         // by sorted pair: its line of centres
    std::vector<std::uint32_t> done, highs;   // by creature: bounces as the higher, done and all
    std::vector<std::uint32_t> highCount;     // by part of the sorted pairs, then creature
    std::vector<std::uint32_t> rowStart;      // by creature: where its row begins in sorted
    std::vector<std::uint32_t> ready;         // by span: sorted, with its lines (BounceInPassOrder)
    // What each thread works with, a cache line of its own.
    struct alignas(64) Thread {
        std::vector<std::uint32_t> start, at, counts;
        std::vector<std::uint32_t> rows;  // the creatures whose rows it bounces, ascending
    };
    std::vector<Thread> threads;
    std::vector<std::vector<std::uint32_t>> spanCounts;  // SortPairsTogether: by span
};

// Which way a pass's bounces are applied when there are enough of them to share out: on several
// threads at once (ApplyBouncesTogether, sim/bounces.h) or one after another. The threads wait for
// each other, so they pay only while each has a core: on a machine with more work than cores they
// can take longer than one thread alone. So each way is timed as it runs, per bounce, and the
// faster taken; since what the machine has free changes, the slower is tried again after
// kTryAgainFirst passes, and twice as long after each try that finds it slower still, up to
// kTryAgainMost. A try lasts kTryPasses passes and its last counts alone; the way taken is
// judged by the mean of its passes. Either way gives the same bytes.
class BouncePace {
public:
    static constexpr unsigned kTryAgainFirst = 64;
    static constexpr unsigned kTryAgainMost = 1024;
    static constexpr unsigned kTryPasses = 3;  // how many passes a try of the slower way lasts
    // Whether the next pass's bounces go on several threads: each way is tried first once.
    bool Together() const;
    // A pass's bounces took `seconds` for `bounces` bounces, on several threads or not.
    void Took(bool together, std::size_t bounces, double seconds);

private:
    double perBounce_[2] = {0, 0};  // seconds: one after another, together; 0 not yet timed
    unsigned since_ = 0;            // passes since the slower way was last tried
    unsigned every_ = kTryAgainFirst;
    unsigned tries_ = 0;  // passes of the current try
};

// Working memory of the collision pass, kept between ticks so that the pass allocates nothing
// once it has seen the largest population. Holds no state of the world; a Stepper owns it.
struct CollisionScratch {
    // A creature as the sweep holds it: where it is now.
    struct Item {
        std::int32_t x, y, size;
        std::uint32_t index;
    };
    std::vector<std::uint32_t> order;   // creature indices in sweep order
    std::vector<std::uint32_t> slotOf;  // by creature: its place in that order
    std::vector<std::uint32_t> sorted;  // the same half-way through sorting
    std::vector<std::uint32_t> counts;
    std::vector<std::int64_t> bandOf;          // by creature
    std::vector<Item> items;                   // in sweep order
    std::vector<ContactMatrix::Place> before;  // by item, as items
    struct Run {
        std::int64_t band;
        std::uint32_t start;  // its first item
    };
    std::vector<Run> runs;               // the bands that hold creatures, in order, and an end mark
    std::vector<std::uint32_t> close;    // one creature's close partners, by item
    std::vector<std::uint32_t> bounces;  // pairs to bounce, as (i << 16 | ~j)
    // The creatures in sweep order as the packed sweep reads them, several lanes at a time:
    // sixteen-bit offsets in a small box around every centre, now and at the last pass.
    struct Packed {
        std::vector<std::uint32_t> centre, oldCentre;  // x | y << 16, offsets in the box
        std::vector<std::int16_t> size, oldSize;
        std::vector<std::int32_t> index, reach;
    } packed;
    // The same with whole coordinates, for radii or spans beyond sixteen bits.
    struct Wide {
        std::vector<std::int32_t> x, y, size;
        std::vector<std::int32_t> oldX, oldY, oldSize;  // radius -1: no place at the last pass
        std::vector<std::int32_t> index, reach;
    } wide;
    // What each thread of a shared pass works with, a cache line of its own.
    struct alignas(64) Share {
        std::vector<std::uint32_t> close;
        std::vector<std::uint32_t> bounces;
        std::size_t looked = 0;  // candidates
    };
    std::vector<Share> shares;
    std::vector<std::size_t> cut;  // where each share's slots begin, and the end
    std::vector<const std::vector<std::uint32_t>*> lists;  // the lists of pairs to bounce
    BounceScratch apply;
    // By how many binary digits the number of a pass's bounces has: what a bounce costs, and what
    // the threads give, depends on how many there are.
    std::array<BouncePace, 33> paces;
    // How many candidates the last pass looked at, to judge how many threads the next takes.
    std::size_t candidates = 0;
};

}  // namespace tirhan
