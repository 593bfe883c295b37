#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <thread>

#include "sim/simulation.h"

namespace tirhan {

namespace {

using Item = World::CollisionScratch::Item;
using Place = ContactMatrix::Place;

Extended CentreDistance(const Creature& a, const Creature& b) {
    const Extended dx = static_cast<Extended>(a.X) - static_cast<Extended>(b.X);
    const Extended dy = static_cast<Extended>(a.Y) - static_cast<Extended>(b.Y);
    return std::sqrt(dx * dx + dy * dy);
}

// Each of the pair takes over the other's velocity component along the line of centres and keeps
// its own tangential one.
void Bounce(Creature& a, Creature& b, Extended d) {
    if (d == 0) {
        d = 0.1L;
    }
    const Extended nx = (static_cast<Extended>(a.X) - static_cast<Extended>(b.X)) / d;
    const Extended ny = (static_cast<Extended>(a.Y) - static_cast<Extended>(b.Y)) / d;
    const Extended pa = ny * a.VY + nx * a.VX;
    const Extended ta = ny * a.VX - nx * a.VY;
    const Extended pb = ny * b.VY + nx * b.VX;
    const Extended tb = ny * b.VX - nx * b.VY;
    a.VX = nx * pb + ny * ta;
    a.VY = ny * pb - nx * ta;
    b.VX = nx * pa + ny * tb;
    b.VY = ny * pa - nx * tb;
}

void BouncePair(World& w, std::size_t i, std::size_t j) {
    Creature& a = w.Creatures[i];
    Creature& b = w.Creatures[j];
    Bounce(a, b, CentreDistance(a, b));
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

// Bands of rows, each sorted by x, such that two creatures whose bands are more than kReachBands
// apart are farther apart than any contact distance, and so are two creatures whose x differ by
// more than 1.5 × (the radius of one + the largest radius): in the extended test too, whose
// rounding is far below the half pixel of margin. The close pairs are found in any order; only
// the pairs that bounce need the pass order, and they are sorted into it.
class BandSweep {
public:
    BandSweep(World& w, std::size_t n) : w_(w), g_(w.Scratch), n_(n) {}

    void Run() {
        Measure();
        Lay();
        FindBounces();
        std::sort(g_.bounces.begin(), g_.bounces.end());
        for (const std::uint64_t pair : g_.bounces) {
            BouncePair(w_, pair >> 32, 0xFFFFFFFFu - (pair & 0xFFFFFFFFu));
        }
    }

private:
    static constexpr std::int64_t kReachBands = 2;
    // Below this many creatures per thread a thread costs more than it saves.
    static constexpr std::size_t kCreaturesPerThread = 1024;
    static constexpr std::size_t kMostThreads = 8;

    void SweepBands(std::size_t first, std::size_t last, std::vector<std::uint32_t>& close,
                    std::vector<std::uint64_t>& bounces) const {
        bounces.clear();
        if (exact_ && oldExact_) {
            Sweep<true>(first, last, close, bounces);
        } else {
            Sweep<false>(first, last, close, bounces);
        }
    }

    // The bands are shared out between threads in runs of about equal numbers of creatures; each
    // thread only reads the world and collects its own bounces, which are then put together and
    // sorted, so the result does not depend on how the work was shared.
    void FindBounces() {
        const std::size_t bands = g_.runs.size() - 1;
        std::size_t threads = std::min({kMostThreads, n_ / kCreaturesPerThread, bands});
        if (threads >= 2) {
            static const std::size_t cores = std::thread::hardware_concurrency();  // a system call
            threads = std::min(threads, cores);
        }
        if (threads < 2) {
            SweepBands(0, bands, g_.close, g_.bounces);
            return;
        }
        g_.shares.resize(threads);
        std::vector<std::size_t> cut(threads + 1, bands);
        cut[0] = 0;
        std::size_t t = 0;
        for (std::size_t k = 1; k < threads; ++k) {
            while (t < bands && g_.runs[t].start < n_ * k / threads) {
                ++t;
            }
            cut[k] = t;
        }
        {
            std::vector<std::jthread> workers;
            for (std::size_t k = 1; k < threads; ++k) {
                workers.emplace_back([this, &cut, k] {
                    SweepBands(cut[k], cut[k + 1], g_.shares[k].close, g_.shares[k].bounces);
                });
            }
            SweepBands(cut[0], cut[1], g_.shares[0].close, g_.shares[0].bounces);
        }
        g_.bounces.clear();
        for (const auto& share : g_.shares) {
            g_.bounces.insert(g_.bounces.end(), share.bounces.begin(), share.bounces.end());
        }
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
        // kReachBands bands cover the largest contact distance, 3 × the largest radius.
        const std::int64_t reach = std::max<std::int64_t>(1, 3 * maxSize_);
        height_ = (reach + kReachBands - 1) / kReachBands;
    }

    std::int64_t BandOf(const Creature& c) const { return (c.Y - minY_) / height_; }

    // The creatures in band order, by x within a band (ties in index order), with where they are
    // and where they were; and where each band begins.
    void Lay() {
        auto& order = g_.order;
        order.resize(n_);
        for (std::size_t i = 0; i < n_; ++i) {
            order[i] = static_cast<std::uint32_t>(i);
        }
        const std::int64_t bands = (maxY_ - minY_) / height_ + 1;
        const std::int64_t width = maxX_ - minX_ + 1;
        const auto limit = static_cast<std::int64_t>(16 * n_ + 4096);
        const auto& cs = w_.Creatures;
        if (bands <= limit && width <= limit) {
            CountingSort(
                order, g_.sorted, g_.counts, static_cast<std::size_t>(width),
                [&](std::uint32_t i) { return static_cast<std::size_t>(cs[i].X - minX_); });
            CountingSort(g_.sorted, order, g_.counts, static_cast<std::size_t>(bands),
                         [&](std::uint32_t i) { return static_cast<std::size_t>(BandOf(cs[i])); });
        } else {
            std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
                const std::int64_t ba = BandOf(cs[a]);
                const std::int64_t bb = BandOf(cs[b]);
                if (ba != bb) {
                    return ba < bb;
                }
                return cs[a].X != cs[b].X ? cs[a].X < cs[b].X : a < b;
            });
        }
        const std::vector<Place>& places = w_.Contacts.Places();
        g_.items.resize(n_);
        g_.before.resize(n_);
        g_.runs.clear();
        for (std::size_t slot = 0; slot < n_; ++slot) {
            const std::uint32_t i = order[slot];
            const Creature& c = cs[i];
            g_.items[slot] = {c.X, c.Y, c.Size, i};
            g_.before[slot] = places[i];
            const std::int64_t band = BandOf(c);
            if (g_.runs.empty() || g_.runs.back().band != band) {
                g_.runs.push_back({band, static_cast<std::uint32_t>(slot)});
            }
        }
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

    // The bands runs[first..last): for each creature, the candidates in the rest of its band to
    // the right and in the next kReachBands bands either side, within its reach. The close ones
    // are collected without a branch per candidate; those that were not touching bounce.
    template <bool kExact>
    void Sweep(std::size_t first, std::size_t last, std::vector<std::uint32_t>& closeBuffer,
               std::vector<std::uint64_t>& bounces) const {
        const bool hand = w_.Contacts.HasHandMarks();
        const Item* items = g_.items.data();
        const Place* before = g_.before.data();
        const World::CollisionScratch::Run* runs = g_.runs.data();
        closeBuffer.resize(n_ + 1);
        std::uint32_t* close = closeBuffer.data();
        std::size_t low[kReachBands];     // per following band: first item not too far left
        std::size_t lowEnd[kReachBands];  // and the band's end
        for (std::size_t t = first; t < last; ++t) {
            const std::int64_t band = runs[t].band;
            const std::size_t bandEnd = runs[t + 1].start;
            std::size_t following = 0;
            for (std::size_t u = t + 1; u < g_.runs.size() - 1 && following < kReachBands &&
                                        runs[u].band <= band + kReachBands;
                 ++u, ++following) {
                low[following] = runs[u].start;
                lowEnd[following] = runs[u + 1].start;
            }
            for (std::size_t p = runs[t].start; p < bandEnd; ++p) {
                const Item a = items[p];
                // Beyond this x distance no pair of `a` is within contact.
                const std::int64_t reach = 3 * (std::int64_t{a.size} + maxSize_) / 2;
                const std::int64_t left = std::int64_t{a.x} - reach;
                const std::int64_t right = std::int64_t{a.x} + reach;
                std::size_t found = 0;
                for (std::size_t q = p + 1; q < bandEnd && items[q].x <= right; ++q) {
                    close[found] = static_cast<std::uint32_t>(q);
                    found += Near<kExact>(a.x, a.y, a.size, items[q].x, items[q].y, items[q].size);
                }
                for (std::size_t f = 0; f < following; ++f) {
                    // The cursor follows the widest reach, which only moves right.
                    const std::int64_t widest = std::int64_t{a.x} - 3 * maxSize_;
                    while (low[f] < lowEnd[f] && items[low[f]].x < widest) {
                        ++low[f];
                    }
                    std::size_t q = low[f];
                    while (q < lowEnd[f] && items[q].x < left) {
                        ++q;
                    }
                    for (; q < lowEnd[f] && items[q].x <= right; ++q) {
                        close[found] = static_cast<std::uint32_t>(q);
                        found +=
                            Near<kExact>(a.x, a.y, a.size, items[q].x, items[q].y, items[q].size);
                    }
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
                        touching =
                            (pa.reach > items[q].index) | (pb.reach > a.index) |
                            (placed & Near<kExact>(pa.x, pa.y, pa.size, pb.x, pb.y, pb.size));
                    }
                    close[bouncing] = q;
                    bouncing += !touching;
                }
                for (std::size_t k = 0; k < bouncing; ++k) {
                    const std::uint32_t i = std::min(a.index, items[close[k]].index);
                    const std::uint32_t j = std::max(a.index, items[close[k]].index);
                    bounces.push_back(std::uint64_t{i} << 32 | (0xFFFFFFFFu - j));
                }
            }
        }
    }

    World& w_;
    World::CollisionScratch& g_;
    std::size_t n_;
    std::int64_t minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
    std::int64_t maxSize_ = 0;
    std::int64_t height_ = 1;
    bool exact_ = true;
    bool oldExact_ = true;
};

}  // namespace

void CollideCreatures(World& w) {
    if (w.WorldActive == 0 || w.CreatureCount < 2) {
        return;
    }
    // The marks are as many as the creatures (the three population arrays change together).
    const std::size_t n = w.CreatureCount;
    w.Contacts.Settle();
    if (n < kGridMinCount) {
        CollideAllPairs(w, n);
    } else {
        BandSweep(w, n).Run();
    }
    w.Contacts.Record(w.Creatures.data());
}

}  // namespace tirhan
