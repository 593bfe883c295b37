#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>

#include "sim/bounces.h"
#include "sim/collision_lanes.h"
#include "sim/simulation.h"
#include "sim/stepper.h"
#include "sim/work_pool.h"

namespace tirhan {

namespace {

using Item = CollisionScratch::Item;
using Place = ContactMatrix::Place;

void BouncePair(World& w, std::size_t i, std::size_t j) {
    BouncePair(w.Creatures[i], w.Creatures[j]);
}

// Every pair in pass order. A pair changes velocities only when it is close and was not touching;
// every other pair only has its mark written, and the marks are recorded after the pass.
void CollideAllPairs(World& w, std::size_t n) {
    const ContactMatrix& marks = w.Contacts;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        for (std::size_t j = n - 1; j > i; --j) {
            const Creature& a = w.Creatures[i];
            const Creature& b = w.Creatures[j];
            if (WithinContact(a.X, a.Y, a.Size, b.X, b.Y, b.Size) && !marks.SettledTouching(i, j)) {
                BouncePair(w, i, j);
            }
        }
    }
}

// Populations below this size are faster without the grid.
constexpr std::size_t kGridMinCount = 64;

// Stable counting sort of the slots in `from` by key(slot), keys in 0..range-1, into `to`.
template <class Key>
void CountingSort(const std::vector<std::uint32_t>& from, std::vector<std::uint32_t>& to,
                  std::vector<std::uint32_t>& counts, std::size_t range, Key key) {
    counts.assign(range + 1, 0);
    for (const std::uint32_t slot : from) {
        ++counts[key(slot) + 1];
    }
    for (std::size_t k = 0; k < range; ++k) {
        counts[k + 1] += counts[k];
    }
    to.resize(from.size());
    for (const std::uint32_t slot : from) {
        to[counts[key(slot)]++] = slot;
    }
}

std::atomic<SweepLanes> gSweepLanes{SweepLanes::kWidest};

// Bands of rows, each sorted by x, such that two creatures whose bands are more than kReachBands
// apart are farther apart than any contact distance, and so are two creatures whose x differ by
// more than 1.5 × (the radius of one + the largest radius): in the extended test too, whose
// rounding is far below the half pixel of margin. The close pairs are found in any order; only
// the pairs that bounce need the pass order, and they are sorted into it.
class BandSweep {
public:
    BandSweep(World& w, CollisionScratch& scratch, WorkPool& pool, std::size_t n)
        : w_(w), g_(scratch), pool_(pool), n_(n) {}

    void Run() {
        Measure();
        Lay();
        ApplyBounces(FindBounces());
    }

private:
    static constexpr std::int64_t kReachBands = 2;
    // Below this many creatures, or candidates, per thread a thread costs more than it saves;
    // and a thread takes at least this many slots.
    // The packed lanes test a candidate several times faster than the wide or single ones.
    static constexpr std::size_t kCreaturesPerThread = 1024;
    static constexpr std::size_t kCandidatesPerThread = 32768;
    static constexpr std::size_t kPackedCandidatesPerThread = 131072;
    // The wide lanes settle most candidates of a crowd by their places alone: the crowd of some
    // 640 giants (about 200000 candidates) runs slower on six threads than on one.
    static constexpr std::size_t kWideCandidatesPerThread = 262144;
    static constexpr std::size_t kLeastSlotsPerThread = 64;
    static constexpr std::size_t kSharesPerThread = 4;
    // Below this many creatures per thread laying them out is faster on one thread.
    static constexpr std::size_t kLaidPerThread = 2048;
    // Below this many bounces per thread they are faster one after another.
    static constexpr std::size_t kBouncesPerThread = 2048;
    // Below this many bounces preparing them on other threads for the one that bounces them
    // gains too little to pay for the threads that the system is slow to give a core to: on a
    // busy machine the bounces of the spread world of 10000 (some 35000) took twice as long.
    static constexpr std::size_t kPreparedAheadFrom = 65536;

    // The creatures in slots [first, last) with their candidates; gives how many candidates
    // were looked at.
    std::size_t SweepSlots(std::size_t first, std::size_t last, std::vector<std::uint32_t>& close,
                           std::vector<std::uint32_t>& bounces) const {
        bounces.clear();
#if defined(__SSE2__)
        const SweepLanes lanes = gSweepLanes.load(std::memory_order_relaxed);
        if (packed_) {
            const auto xOf = [centre = g_.packed.centre.data()](std::size_t slot) {
                return static_cast<std::int64_t>(centre[slot] & 0xFFFF);
            };
            return SweepLaid(g_.packed, lanes::ChoosePacked(lanes), xOf, first, last, bounces);
        }
        if (wide_) {
            const auto xOf = [x = g_.wide.x.data()](std::size_t slot) {
                return std::int64_t{x[slot]};
            };
            return SweepLaid(g_.wide, lanes::ChooseWide(lanes), xOf, first, last, bounces);
        }
#endif
        if (exact_ && oldExact_) {
            return Sweep<true>(first, last, close, bounces);
        }
        return Sweep<false>(first, last, close, bounces);
    }

    // The band that holds `slot`.
    std::size_t BandAt(std::size_t slot) const {
        const auto after = std::upper_bound(
            g_.runs.begin(), g_.runs.end(), slot,
            [](std::size_t s, const CollisionScratch::Run& run) { return s < run.start; });
        return static_cast<std::size_t>(after - g_.runs.begin()) - 1;
    }

    // How many candidates the creature in `slot` of band `t` can have at most: the rest of its
    // band and the following bands within reach, whatever their x.
    std::size_t Bound(std::size_t t, std::size_t slot) const {
        const auto& runs = g_.runs;
        std::size_t bound = runs[t + 1].start - slot - 1;
        for (std::size_t u = t + 1; u + 1 < runs.size() && u <= t + kReachBands &&
                                    runs[u].band <= runs[t].band + kReachBands;
             ++u) {
            bound += runs[u + 1].start - runs[u].start;
        }
        return bound;
    }

    // The slots are shared out between threads in runs of about equal numbers of candidates; each
    // thread only reads the world and collects its own bounces, which are then put together and
    // sorted, so the result does not depend on how the work was shared. How many threads is
    // judged by the population and by the candidates the last pass looked at: a world of a few
    // hundred huge creatures, all within reach of each other, is as much work as a spread one
    // of many thousands.
    // Gives how many of the shares' lists hold the pairs to bounce; 0: g_.bounces holds them.
    std::size_t FindBounces() {
        const std::size_t perThread = packed_ ? kPackedCandidatesPerThread
                                      : wide_ ? kWideCandidatesPerThread
                                              : kCandidatesPerThread;
        const std::size_t wanted =
            std::min(std::max(n_ / kCreaturesPerThread, g_.candidates / perThread),
                     n_ / kLeastSlotsPerThread);
        const std::size_t threads = ThreadsFor(wanted, 1);
        if (threads < 2) {
            g_.candidates = SweepSlots(0, n_, g_.close, g_.bounces);
            return 0;
        }
        // A few shares per thread, taken by whichever thread is free: the shares even out, and a
        // thread that the system keeps waiting holds up little.
        const std::size_t shares = std::min(threads * kSharesPerThread, n_ / kLeastSlotsPerThread);
        // Cut where the running bound of candidates reaches each share's part of it.
        const std::size_t bands = g_.runs.size() - 1;
        std::size_t total = 0;
        for (std::size_t t = 0; t < bands; ++t) {
            const std::size_t size = g_.runs[t + 1].start - g_.runs[t].start;
            total += size * Bound(t, g_.runs[t].start) - size * (size - 1) / 2;
        }
        std::vector<std::size_t>& cut = g_.cut;
        cut.assign(shares + 1, n_);
        cut[0] = 0;
        std::size_t sum = 0;
        std::size_t k = 1;
        for (std::size_t t = 0; t < bands && k < shares; ++t) {
            for (std::size_t slot = g_.runs[t].start; slot < g_.runs[t + 1].start && k < shares;
                 ++slot) {
                sum += Bound(t, slot) + 1;
                while (k < shares && sum * shares >= (total + n_) * k) {
                    cut[k++] = slot + 1;
                }
            }
        }
        if (g_.shares.size() < shares) {
            g_.shares.resize(shares);
        }
        pool_.Run(
            shares,
            [this, &cut](std::size_t w) {
                CollisionScratch::Share& share = g_.shares[w];
                share.looked = SweepSlots(cut[w], cut[w + 1], share.close, share.bounces);
            },
            threads);
        g_.candidates = 0;
        for (std::size_t w = 0; w < shares; ++w) {
            g_.candidates += g_.shares[w].looked;
        }
        return shares;
    }

    // The pairs found, in pass order: on several threads at once where there are enough of them,
    // the pool is free and that has lately been the faster way (BouncePace), else one after
    // another.
    void ApplyBounces(std::size_t shares) {
        std::vector<const std::vector<std::uint32_t>*>& lists = g_.lists;
        lists.clear();
        std::size_t total = 0;
        if (shares == 0) {
            lists.push_back(&g_.bounces);
        }
        for (std::size_t k = 0; k < shares; ++k) {
            lists.push_back(&g_.shares[k].bounces);
        }
        for (const auto* list : lists) {
            total += list->size();
        }
        const std::size_t threads = ThreadsFor(total, kBouncesPerThread);
        if (threads < 2) {
            ApplyOneAfterAnother(shares, 1);
            return;
        }
        BouncePace& pace = g_.paces[std::bit_width(total)];
        const auto start = std::chrono::steady_clock::now();
        const bool together =
            pace.Together() && ApplyBouncesTogether(w_.Creatures.data(), n_, lists, threads,
                                                    g_.apply, pool_, g_.slotOf);
        if (!together) {
            ApplyOneAfterAnother(shares, threads);
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        pace.Took(together, total, took.count());
    }

    // The pairs of g_.lists one after another in pass order; many of them with the calling thread
    // bouncing while up to `threads` - 1 others sort and prepare the pairs ahead of it.
    void ApplyOneAfterAnother(std::size_t shares, std::size_t threads) {
        const std::vector<const std::vector<std::uint32_t>*>& lists = g_.lists;
        Creature* const cs = w_.Creatures.data();
        std::size_t total = 0;
        for (const auto* list : lists) {
            total += list->size();
        }
        if (threads >= 2 && total >= kPreparedAheadFrom) {
            BounceInPassOrder(cs, n_, lists, threads, g_.apply, pool_);
            return;
        }
        if (shares > 0) {
            g_.bounces.clear();
            for (const auto* list : lists) {
                g_.bounces.insert(g_.bounces.end(), list->begin(), list->end());
            }
        }
        SortPairs(g_.bounces, g_.sorted, g_.counts);
        BounceSorted(cs, g_.bounces);
    }

    void Measure() {
        const Creature& first = w_.Creatures[0];
        minX_ = maxX_ = first.X;
        minY_ = maxY_ = first.Y;
        maxSize_ = 0;
        exact_ = true;
        for (std::size_t i = 0; i < n_; ++i) {
            const Creature& c = w_.Creatures[i];
            minX_ = std::min<std::int64_t>(minX_, c.X);
            maxX_ = std::max<std::int64_t>(maxX_, c.X);
            minY_ = std::min<std::int64_t>(minY_, c.Y);
            maxY_ = std::max<std::int64_t>(maxY_, c.Y);
            maxSize_ = std::max<std::int64_t>(maxSize_, c.Size);
            exact_ = exact_ && WithinExactBound(c.X, c.Y);
        }
        const std::vector<Place>& places = w_.Contacts.Places();
        oldExact_ = std::all_of(places.begin(), places.begin() + static_cast<std::ptrdiff_t>(n_),
                                [](const Place& p) { return WithinExactBound(p.x, p.y); });
        // Sixteen-bit coordinates relative to the corner of the box around every centre, now
        // and at the last pass, keep every test below of 32 bits.
        packed_ = n_ >= kPackedFrom && !w_.Contacts.HasHandMarks() && maxSize_ <= kPackedMostSize &&
                  gSweepLanes.load(std::memory_order_relaxed) != SweepLanes::kOne;
        if (packed_) {
            std::int64_t lowX = minX_, highX = maxX_, lowY = minY_, highY = maxY_;
            for (std::size_t i = 0; i < n_; ++i) {
                if (places[i].size >= 0) {
                    lowX = std::min<std::int64_t>(lowX, places[i].x);
                    highX = std::max<std::int64_t>(highX, places[i].x);
                    lowY = std::min<std::int64_t>(lowY, places[i].y);
                    highY = std::max<std::int64_t>(highY, places[i].y);
                    packed_ = packed_ && places[i].size <= kPackedMostSize;
                }
            }
            packed_ = packed_ && highX - lowX <= kPackedSpan && highY - lowY <= kPackedSpan;
            originX_ = lowX;
            originY_ = lowY;
        }
        // Every centre, now and at the last pass, within the exact bound: the wide lanes.
        wide_ = !packed_ && n_ >= kPackedFrom && exact_ && oldExact_ &&
                !w_.Contacts.HasHandMarks() &&
                gSweepLanes.load(std::memory_order_relaxed) != SweepLanes::kOne;
        // kReachBands bands cover the largest contact distance, 3 × the largest radius.
        const std::int64_t reach = std::max<std::int64_t>(1, 3 * maxSize_);
        height_ = (reach + kReachBands - 1) / kReachBands;
    }

    std::int64_t BandOf(const Creature& c) const {
        return (c.Y - minY_) / height_;
    }

    // The creatures in band order, by x within a band (ties in index order), with where they are
    // and where they were; and where each band begins.
    void Lay() {
        auto& order = g_.order;
        auto& bandOf = g_.bandOf;
        order.resize(n_);
        bandOf.resize(n_);
        const auto& cs = w_.Creatures;
        for (std::size_t i = 0; i < n_; ++i) {
            order[i] = static_cast<std::uint32_t>(i);
            bandOf[i] = BandOf(cs[i]);
        }
        const std::int64_t bands = (maxY_ - minY_) / height_ + 1;
        const std::int64_t width = maxX_ - minX_ + 1;
        const auto limit = static_cast<std::int64_t>(16 * n_ + 4096);
        // Below this many creatures a table as wide as the world costs more than sorting each
        // band, which then holds a handful, by insertion.
        constexpr std::size_t kCountingByX = 512;
        const auto byBand = [&](std::uint32_t i) { return static_cast<std::size_t>(bandOf[i]); };
        if (bands <= limit && width <= limit && n_ >= kCountingByX) {
            CountingSort(
                order, g_.sorted, g_.counts, static_cast<std::size_t>(width),
                [&](std::uint32_t i) { return static_cast<std::size_t>(cs[i].X - minX_); });
            CountingSort(g_.sorted, order, g_.counts, static_cast<std::size_t>(bands), byBand);
        } else if (bands <= limit) {
            CountingSort(order, g_.sorted, g_.counts, static_cast<std::size_t>(bands), byBand);
            order.swap(g_.sorted);
            // Within a band by x, ties keeping index order: a band of a handful by insertion,
            // a crowded one (few bands of huge creatures) by comparison.
            constexpr std::size_t kInsertionMost = 32;
            const auto byX = [&](std::uint32_t a, std::uint32_t b) {
                return cs[a].X != cs[b].X ? cs[a].X < cs[b].X : a < b;
            };
            for (std::size_t start = 0; start < n_;) {
                std::size_t end = start + 1;
                while (end < n_ && bandOf[order[end]] == bandOf[order[start]]) {
                    ++end;
                }
                if (end - start > kInsertionMost) {
                    std::sort(order.begin() + static_cast<std::ptrdiff_t>(start),
                              order.begin() + static_cast<std::ptrdiff_t>(end), byX);
                } else {
                    for (std::size_t k = start + 1; k < end; ++k) {
                        const std::uint32_t moving = order[k];
                        std::size_t j = k;
                        for (; j > start && byX(moving, order[j - 1]); --j) {
                            order[j] = order[j - 1];
                        }
                        order[j] = moving;
                    }
                }
                start = end;
            }
        } else {
            std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
                if (bandOf[a] != bandOf[b]) {
                    return bandOf[a] < bandOf[b];
                }
                return cs[a].X != cs[b].X ? cs[a].X < cs[b].X : a < b;
            });
        }
        g_.runs.clear();
        for (std::size_t slot = 0; slot < n_; ++slot) {
            const std::int64_t band = bandOf[order[slot]];
            if (g_.runs.empty() || g_.runs.back().band != band) {
                g_.runs.push_back({band, static_cast<std::uint32_t>(slot)});
            }
        }
        // Each slot's entries depend on its creature alone: shared out in runs of slots.
        g_.items.resize(n_);
        g_.before.resize(n_);
        g_.slotOf.resize(n_);
        if (packed_) {
            PadPacked();
        } else if (wide_) {
            PadWide();
        }
        const std::size_t threads = ThreadsFor(n_, kLaidPerThread);
        const std::size_t shares = threads < 2 ? 1 : threads * kSharesPerThread;
        pool_.Run(
            shares,
            [this, shares](std::size_t k) { LaySlots(n_ * k / shares, n_ * (k + 1) / shares); },
            threads);
        g_.runs.push_back(
            {std::numeric_limits<std::int64_t>::max(), static_cast<std::uint32_t>(n_)});  // the end
    }

    template <bool kExact>
    static bool Near(std::int32_t ax, std::int32_t ay, std::int32_t aSize, std::int32_t bx,
                     std::int32_t by, std::int32_t bSize) {
        if constexpr (kExact) {
            const std::int64_t dx = std::int64_t{ax} - bx;
            const std::int64_t dy = std::int64_t{ay} - by;
            const std::int64_t k = std::int64_t{aSize} + bSize;
            return 4 * (dx * dx + dy * dy) <= 9 * k * k;
        } else {
            return WithinContact(ax, ay, aSize, bx, by, bSize);
        }
    }

    // The slots [first, last): for each creature, the candidates in the rest of its band to the
    // right and in the next kReachBands bands either side, within its reach. The close ones are
    // collected without a branch per candidate; those that were not touching bounce. Gives how
    // many candidates it looked at.
    template <bool kExact>
    std::size_t Sweep(std::size_t first, std::size_t last, std::vector<std::uint32_t>& closeBuffer,
                      std::vector<std::uint32_t>& bounces) const {
        const bool hand = w_.Contacts.HasHandMarks();
        const Item* items = g_.items.data();
        const Place* before = g_.before.data();
        closeBuffer.resize(n_ + 1);
        std::uint32_t* close = closeBuffer.data();
        const auto xOf = [items](std::size_t slot) { return std::int64_t{items[slot].x}; };
        std::size_t looked = 0;
        WalkBands(first, last, [&](std::size_t p, std::size_t bandEnd, Following& following) {
            const Item a = items[p];
            // Beyond this x distance no pair of `a` is within contact.
            const std::int64_t reach = 3 * (std::int64_t{a.size} + maxSize_) / 2;
            const std::int64_t left = std::int64_t{a.x} - reach;
            const std::int64_t right = std::int64_t{a.x} + reach;
            std::size_t found = 0;
            std::size_t next = p + 1;
            for (; next < bandEnd && items[next].x <= right; ++next) {
                close[found] = static_cast<std::uint32_t>(next);
                found +=
                    Near<kExact>(a.x, a.y, a.size, items[next].x, items[next].y, items[next].size);
            }
            looked += next - p - 1;
            for (std::size_t f = 0; f < following.count; ++f) {
                std::size_t q = following.Skip(f, std::int64_t{a.x} - 3 * maxSize_, xOf);
                const std::size_t lowEnd = following.end[f];
                while (q < lowEnd && items[q].x < left) {
                    ++q;
                }
                const std::size_t from = q;
                for (; q < lowEnd && items[q].x <= right; ++q) {
                    close[found] = static_cast<std::uint32_t>(q);
                    found += Near<kExact>(a.x, a.y, a.size, items[q].x, items[q].y, items[q].size);
                }
                looked += q - from;
            }
            // Of the close ones, those that were not touching bounce.
            const Place pa = before[p];
            std::size_t bouncing = 0;
            for (std::size_t k = 0; k < found; ++k) {
                const std::uint32_t q = close[k];
                bool touching;
                if (hand) {
                    touching = w_.Contacts.SettledTouching(std::min(a.index, items[q].index),
                                                           std::max(a.index, items[q].index));
                } else {
                    const Place& pb = before[q];
                    const bool placed = (pa.size | pb.size) >= 0;  // neither is kNoPlace
                    touching = (pa.reach > items[q].index) | (pb.reach > a.index) |
                               (placed & Near<kExact>(pa.x, pa.y, pa.size, pb.x, pb.y, pb.size));
                }
                close[bouncing] = q;
                bouncing += !touching;
            }
            for (std::size_t k = 0; k < bouncing; ++k) {
                const std::uint32_t i = std::min(a.index, items[close[k]].index);
                const std::uint32_t j = std::max(a.index, items[close[k]].index);
                bounces.push_back(PairKey(i, j));
            }
        });
        return looked;
    }

    // The packed sweep: coordinates within kPackedSpan of each other and radii up to
    // kPackedMostSize, so that dx² + dy² of two centres is one sixteen-bit multiply-add and
    // 4·(dx² + dy²) and 9·(sum of radii)² stay below 2^31.
    static constexpr std::int64_t kPackedSpan = 16383;
    static constexpr std::int64_t kPackedMostSize = 4095;
    // Below this many creatures setting up the lanes costs more than they save.
    static constexpr std::size_t kPackedFrom = 256;

    // The slots [first, last): where each creature is and was, and the same in the lanes' layout.
    void LaySlots(std::size_t first, std::size_t last) {
        const std::vector<Place>& places = w_.Contacts.Places();
        const auto& cs = w_.Creatures;
        for (std::size_t slot = first; slot < last; ++slot) {
            const std::uint32_t i = g_.order[slot];
            const Creature& c = cs[i];
            g_.items[slot] = {c.X, c.Y, c.Size, i};
            g_.before[slot] = places[i];
            g_.slotOf[i] = static_cast<std::uint32_t>(slot);
        }
        if (packed_) {
            LayPacked(first, last);
        } else if (wide_) {
            LayWide(first, last);
        }
    }

    // By slot, padded so that a whole group of lanes can always be read: the centre as two
    // sixteen-bit offsets (x low, y high), the same at the last pass, the radius and the radius
    // then (-1 without a place), the creature's index and its reach. The padding first.
    void PadPacked() {
        auto& p = g_.packed;
        const std::size_t padded = n_ + lanes::kPad;
        for (auto* v : {&p.centre, &p.oldCentre}) {
            v->resize(padded);
            std::fill(v->begin() + static_cast<std::ptrdiff_t>(n_), v->end(), 0);
        }
        for (auto* v : {&p.size, &p.oldSize}) {
            v->resize(padded);
            std::fill(v->begin() + static_cast<std::ptrdiff_t>(n_), v->end(),
                      v == &p.size ? 0 : -1);
        }
        for (auto* v : {&p.index, &p.reach}) {
            v->resize(padded);
            std::fill(v->begin() + static_cast<std::ptrdiff_t>(n_), v->end(), 0);
        }
    }

    void LayPacked(std::size_t first, std::size_t last) {
        auto& p = g_.packed;
        const auto offsets = [this](std::int64_t x, std::int64_t y) {
            return static_cast<std::uint32_t>(x - originX_) |
                   static_cast<std::uint32_t>(y - originY_) << 16;
        };
        for (std::size_t slot = first; slot < last; ++slot) {
            const Item& a = g_.items[slot];
            const Place& before = g_.before[slot];
            const bool placed = before.size >= 0;
            p.centre[slot] = offsets(a.x, a.y);
            p.size[slot] = static_cast<std::int16_t>(a.size);
            p.oldCentre[slot] = placed ? offsets(before.x, before.y) : 0;
            p.oldSize[slot] = placed ? static_cast<std::int16_t>(before.size) : std::int16_t{-1};
            p.index[slot] = static_cast<std::int32_t>(a.index);
            p.reach[slot] = static_cast<std::int32_t>(before.reach);
        }
    }

    // The wide layout: whole coordinates, for radii or a box beyond sixteen bits.
    void PadWide() {
        auto& p = g_.wide;
        const std::size_t padded = n_ + lanes::kPad;
        for (auto* v : {&p.x, &p.y, &p.size, &p.oldX, &p.oldY, &p.oldSize, &p.index, &p.reach}) {
            v->resize(padded);
            std::fill(v->begin() + static_cast<std::ptrdiff_t>(n_), v->end(),
                      v == &p.oldSize ? ContactMatrix::kNoPlace : 0);
        }
    }

    void LayWide(std::size_t first, std::size_t last) {
        auto& p = g_.wide;
        for (std::size_t slot = first; slot < last; ++slot) {
            const Item& a = g_.items[slot];
            const Place& before = g_.before[slot];
            const bool placed = before.size >= 0;
            p.x[slot] = a.x;
            p.y[slot] = a.y;
            p.size[slot] = a.size;
            p.oldX[slot] = placed ? before.x : 0;
            p.oldY[slot] = placed ? before.y : 0;
            p.oldSize[slot] = placed ? before.size : ContactMatrix::kNoPlace;
            p.index[slot] = static_cast<std::int32_t>(a.index);
            p.reach[slot] = static_cast<std::int32_t>(before.reach);
        }
    }

    // The sweep over a layout, `visit` testing the candidates several at a time; xOf(slot) is the
    // x of the creature in `slot` as the layout holds it.
    template <class Layout, class XOf>
    std::size_t SweepLaid(const Layout& p, lanes::Visit<Layout> visit, XOf xOf, std::size_t first,
                          std::size_t last, std::vector<std::uint32_t>& bounces) const {
        std::size_t looked = 0;
        const auto* const sizes = p.size.data();
        WalkBands(first, last, [&](std::size_t slot, std::size_t bandEnd, Following& following) {
            const std::int64_t x = xOf(slot);
            const std::int64_t right = x + 3 * (std::int64_t{sizes[slot]} + maxSize_) / 2;
            looked += visit(p, slot, slot + 1, bandEnd, right, bounces);
            for (std::size_t f = 0; f < following.count; ++f) {
                const std::size_t from = following.Skip(f, x - 3 * maxSize_, xOf);
                looked += visit(p, slot, from, following.end[f], right, bounces);
            }
        });
        return looked;
    }

    // The bands within reach below the band being walked: for each, a cursor at the first slot
    // not too far left, and the band's end.
    struct Following {
        std::size_t count = 0;
        std::size_t low[kReachBands];
        std::size_t end[kReachBands];
        // Moves the cursor of band f past the slots left of `widest` and gives it. The cursor
        // follows the widest reach, which only moves right; xOf(slot) is the x of a slot.
        template <class XOf>
        std::size_t Skip(std::size_t f, std::int64_t widest, XOf xOf) {
            while (low[f] < end[f] && xOf(low[f]) < widest) {
                ++low[f];
            }
            return low[f];
        }
    };

    // Calls visit(slot, end of its band, the bands within reach below) for every slot in
    // [first, last), band after band.
    template <class VisitSlot>
    void WalkBands(std::size_t first, std::size_t last, VisitSlot visitSlot) const {
        const CollisionScratch::Run* runs = g_.runs.data();
        Following following;
        for (std::size_t t = BandAt(first); runs[t].start < last; ++t) {
            const std::int64_t band = runs[t].band;
            const std::size_t bandEnd = runs[t + 1].start;
            following.count = 0;
            for (std::size_t u = t + 1; u < g_.runs.size() - 1 && following.count < kReachBands &&
                                        runs[u].band <= band + kReachBands;
                 ++u, ++following.count) {
                following.low[following.count] = runs[u].start;
                following.end[following.count] = runs[u + 1].start;
            }
            const std::size_t slotEnd = std::min(bandEnd, last);
            for (std::size_t slot = std::max<std::size_t>(runs[t].start, first); slot < slotEnd;
                 ++slot) {
                visitSlot(slot, bandEnd, following);
            }
        }
    }

    World& w_;
    CollisionScratch& g_;
    WorkPool& pool_;
    std::size_t n_;
    std::int64_t minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
    std::int64_t maxSize_ = 0;
    std::int64_t height_ = 1;
    bool exact_ = true;
    bool oldExact_ = true;
    bool packed_ = false;
    bool wide_ = false;
    std::int64_t originX_ = 0, originY_ = 0;
};

}  // namespace

void SetSweepLanes(SweepLanes lanes) {
    gSweepLanes.store(lanes, std::memory_order_relaxed);
}

void CollideCreatures(World& w) {
    Stepper::OfThisThread().Collide(w);
}

void Stepper::Collide(World& w) {
    if (w.WorldActive == 0 || w.CreatureCount < 2) {
        return;
    }
    // The marks are as many as the creatures (the three population arrays change together).
    const std::size_t n = w.CreatureCount;
    w.Contacts.Settle();
    if (n < kGridMinCount) {
        CollideAllPairs(w, n);
    } else {
        BandSweep(w, scratch_, pool_, n).Run();
    }
    w.Contacts.Record(w.Creatures.data());
}

}  // namespace tirhan
