#include <cmath>
#include <cstdlib>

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

}  // namespace

void CollideCreatures(World& w) {
    if (w.WorldActive == 0 || w.CreatureCount < 2) {
        return;
    }
    const std::size_t n = w.CreatureCount;
    if (AllWithinExactBound(w, n)) {
        for (std::size_t i = 0; i + 1 < n; ++i) {
            std::uint8_t* marks = w.Contacts.Row(i);
            const std::int64_t xi = w.Creatures[i].X;
            const std::int64_t yi = w.Creatures[i].Y;
            const std::int64_t si = w.Creatures[i].Size;
            for (std::size_t j = n - 1; j > i; --j) {
                const Creature& b = w.Creatures[j];
                const std::int64_t dx = xi - b.X;
                const std::int64_t dy = yi - b.Y;
                const std::int64_t k = si + b.Size;
                const bool close = 4 * (dx * dx + dy * dy) <= 9 * k * k;
                CollidePair(w, i, j, close, marks[j]);
            }
        }
        return;
    }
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
