#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "sim/simulation.h"

namespace tirhan {

namespace {

// Positions within this bound keep every squared distance and contact distance exact in 64-bit
// integers, and the integer test "4·(dx² + dy²) > 9·(sum of radii)²" then decides exactly what
// the extended test "sqrt(dx² + dy²) > 1.5·(sum of radii)" decides: both squares are exact, the
// square root is correctly rounded and the contact distance is representable, and the gap between
// a distance just beyond contact and the contact distance is many orders above one rounding unit.
constexpr std::int32_t kExactBound = 1 << 20;

bool AllWithinExactBound(const World& w, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const Creature& c = w.Creatures[i];
        if (c.X <= -kExactBound || c.X >= kExactBound || c.Y <= -kExactBound ||
            c.Y >= kExactBound) {
            return false;
        }
    }
    return true;
}

Extended CentreDistance(const Creature& a, const Creature& b) {
    const Extended dx = static_cast<Extended>(a.X) - static_cast<Extended>(b.X);
    const Extended dy = static_cast<Extended>(a.Y) - static_cast<Extended>(b.Y);
    return std::sqrt(dx * dx + dy * dy);
}

Extended ContactDistance(const Creature& a, const Creature& b) {
    return 1.5L * static_cast<Extended>(static_cast<int>(a.Size) + static_cast<int>(b.Size));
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

void CollidePair(World& w, std::size_t i, std::size_t j, bool close, std::uint8_t& mark) {
    if (!close) {
        mark = 0;
    } else if (mark == 0) {
        Creature& a = w.Creatures[i];
        Creature& b = w.Creatures[j];
        Bounce(a, b, CentreDistance(a, b));
        mark = 1;
    }
}

bool IsClose(const Creature& a, const Creature& b) {
    const std::int64_t dx = static_cast<std::int64_t>(a.X) - b.X;
    const std::int64_t dy = static_cast<std::int64_t>(a.Y) - b.Y;
    const std::int64_t k = static_cast<std::int64_t>(a.Size) + b.Size;
    return 4 * (dx * dx + dy * dy) <= 9 * k * k;
}

// Every pair in pass order, testing closeness exactly in integers.
void CollideAllPairs(World& w, std::size_t n) {
    for (std::size_t i = 0; i + 1 < n; ++i) {
        std::uint8_t* marks = w.Contacts.Row(i);
        for (std::size_t j = n - 1; j > i; --j) {
            CollidePair(w, i, j, IsClose(w.Creatures[i], w.Creatures[j]), marks[j]);
        }
    }
}

// Populations below this size are faster without the grid.
constexpr std::size_t kGridMinCount = 64;

// The same pass for a large population, finding the close pairs through a uniform grid whose
// cells are at least the largest contact distance wide. Far pairs only ever have their mark
// cleared, and bounces happen only between close pairs, so handling each row's close pairs in
// descending order, then writing the row's marks as "close", gives exactly the all-pairs result.
// Returns false, having changed nothing, when the population is too sparse for a grid.
bool CollideByGrid(World& w, std::size_t n) {
    std::int64_t minX = w.Creatures[0].X, maxX = minX;
    std::int64_t minY = w.Creatures[0].Y, maxY = minY;
    std::int64_t maxSize = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Creature& c = w.Creatures[i];
        minX = std::min<std::int64_t>(minX, c.X);
        maxX = std::max<std::int64_t>(maxX, c.X);
        minY = std::min<std::int64_t>(minY, c.Y);
        maxY = std::max<std::int64_t>(maxY, c.Y);
        maxSize = std::max<std::int64_t>(maxSize, c.Size);
    }
    const std::int64_t cell = std::max<std::int64_t>(1, 3 * maxSize);
    const std::int64_t cols = (maxX - minX) / cell + 1;
    const std::int64_t rows = (maxY - minY) / cell + 1;
    if (cols * rows > static_cast<std::int64_t>(16 * n + 4096)) {
        return false;
    }

    // Bucket the creatures by cell (counting sort, index order kept within a cell) and lay out
    // their positions and radii in that order, so that a row of three neighbouring cells is one
    // contiguous run.
    auto& g = w.Scratch;
    const auto cells = static_cast<std::size_t>(cols * rows);
    g.cellStart.assign(cells + 1, 0);
    g.cellOf.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Creature& c = w.Creatures[i];
        const auto k = static_cast<std::uint32_t>((c.Y - minY) / cell * cols + (c.X - minX) / cell);
        g.cellOf[i] = k;
        ++g.cellStart[k + 1];
    }
    for (std::size_t k = 0; k < cells; ++k) {
        g.cellStart[k + 1] += g.cellStart[k];
    }
    g.close.assign(g.cellStart.begin(), g.cellStart.end() - 1);  // insertion cursors
    g.items.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Creature& c = w.Creatures[i];
        g.items[g.close[g.cellOf[i]]++] = {static_cast<std::uint32_t>(i), c.X, c.Y, c.Size};
    }

    // One slot per creature suffices for a row's close pairs; candidates are written
    // unconditionally and kept by advancing the count, which avoids a branch per candidate.
    std::vector<std::uint32_t>& close = g.close;
    close.resize(n + 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Creature& a = w.Creatures[i];
        const std::int64_t cx = g.cellOf[i] % cols;
        const std::int64_t cy = g.cellOf[i] / cols;
        const std::int64_t x0 = std::max<std::int64_t>(0, cx - 1);
        const std::int64_t x1 = std::min(cols - 1, cx + 1);
        std::size_t count = 0;
        for (std::int64_t y = std::max<std::int64_t>(0, cy - 1); y <= std::min(rows - 1, cy + 1);
             ++y) {
            const std::uint32_t begin = g.cellStart[static_cast<std::size_t>(y * cols + x0)];
            const std::uint32_t end = g.cellStart[static_cast<std::size_t>(y * cols + x1 + 1)];
            for (std::uint32_t p = begin; p < end; ++p) {
                const World::CollisionScratch::Item& b = g.items[p];
                const std::int64_t dx = a.X - b.x;
                const std::int64_t dy = a.Y - b.y;
                const std::int64_t k = a.Size + b.size;
                close[count] = b.index;
                count += (b.index > i) & (4 * (dx * dx + dy * dy) <= 9 * k * k);
            }
        }
        const auto first = close.begin();
        const auto last = first + static_cast<std::ptrdiff_t>(count);
        std::sort(first, last, std::greater<>());
        std::uint8_t* marks = w.Contacts.Row(i);
        for (auto j = first; j != last; ++j) {
            CollidePair(w, i, *j, true, marks[*j]);
        }
        std::memset(marks + i + 1, 0, n - i - 1);
        for (auto j = first; j != last; ++j) {
            marks[*j] = 1;
        }
    }
    return true;
}

}  // namespace

void CollideCreatures(World& w) {
    if (w.WorldActive == 0 || w.CreatureCount < 2) {
        return;
    }
    const std::size_t n = w.CreatureCount;
    if (AllWithinExactBound(w, n)) {
        if (n < kGridMinCount || !CollideByGrid(w, n)) {
            CollideAllPairs(w, n);
        }
        return;
    }
    // Far-flung positions (only a hand-made file brings them): the distances in extended
    // arithmetic, pair by pair.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        for (std::size_t j = n - 1; j > i; --j) {
            const Creature& a = w.Creatures[i];
            const Creature& b = w.Creatures[j];
            const bool close = !(CentreDistance(a, b) > ContactDistance(a, b));
            CollidePair(w, i, j, close, w.Contacts(i, j));
        }
    }
}

}  // namespace tirhan
