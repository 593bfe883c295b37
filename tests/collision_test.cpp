#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "persist/planet_file.h"
#include "sim/simulation.h"
#include "tests/seeded_world.h"
#include "tests/test_support.h"

namespace tirhan {
namespace {

using testing::MakeCreature;
using testing::MakeWorld;
using testing::SameBits;
using testing::SameWorld;

TEST(CollisionTest, NoCreatureOrASingleOneChangesNothing) {
    World empty = MakeWorld({});
    const World emptyBefore = empty;
    CollideCreatures(empty);
    EXPECT_TRUE(SameWorld(empty, emptyBefore));

    World one = MakeWorld({MakeCreature(100, 100, 1, -2, 5)});
    const World oneBefore = one;
    CollideCreatures(one);
    EXPECT_TRUE(SameWorld(one, oneBefore));
}

TEST(CollisionTest, InactiveWorldChangesNothing) {
    World w = MakeWorld({MakeCreature(100, 100, 1, 0, 2), MakeCreature(105, 100, -2, 0, 2)});
    w.WorldActive = 0;
    const World before = w;
    CollideCreatures(w);
    EXPECT_TRUE(SameWorld(w, before));
}

TEST(CollisionTest, ContactDistanceCountsEquality) {
    // Two radii of 2: contact distance 1.5 * 4 = 6.
    World close = MakeWorld({MakeCreature(100, 100, 1, 0, 2), MakeCreature(106, 100, -2, 0, 2)});
    CollideCreatures(close);
    EXPECT_EQ(close.Contacts(0, 1), 1);
    EXPECT_EQ(close.Creatures[0].VX, -2);
    EXPECT_EQ(close.Creatures[1].VX, 1);

    World apart = MakeWorld({MakeCreature(100, 100, 1, 0, 2), MakeCreature(107, 100, -2, 0, 2)});
    apart.Contacts(0, 1) = 1;
    CollideCreatures(apart);
    EXPECT_EQ(apart.Contacts(0, 1), 0);
    EXPECT_EQ(apart.Creatures[0].VX, 1);
    EXPECT_EQ(apart.Creatures[1].VX, -2);
}

TEST(CollisionTest, HeadOnPairExchangesVelocitiesAndIsMarked) {
    World w = MakeWorld({MakeCreature(100, 100, 1, 0, 2), MakeCreature(105, 100, -2, 0, 2)});
    CollideCreatures(w);
    EXPECT_EQ(w.Creatures[0].VX, -2);
    EXPECT_EQ(w.Creatures[0].VY, 0);
    EXPECT_EQ(w.Creatures[1].VX, 1);
    EXPECT_EQ(w.Creatures[1].VY, 0);
    EXPECT_EQ(w.Contacts(0, 1), 1);
    EXPECT_EQ(w.Creatures[0].X, 100);
    EXPECT_EQ(w.Creatures[0].Y, 100);
    EXPECT_EQ(w.Creatures[1].X, 105);
    EXPECT_EQ(w.Creatures[1].Y, 100);
}

TEST(CollisionTest, MotionAlongTheTangentIsKept) {
    World w = MakeWorld({MakeCreature(100, 100, 0, 1, 2), MakeCreature(104, 100, 0, -2, 2)});
    CollideCreatures(w);
    EXPECT_EQ(w.Creatures[0].VX, 0);
    EXPECT_EQ(w.Creatures[0].VY, 1);
    EXPECT_EQ(w.Creatures[1].VX, 0);
    EXPECT_EQ(w.Creatures[1].VY, -2);
    EXPECT_EQ(w.Contacts(0, 1), 1);
}

TEST(CollisionTest, MarkedPairKeepsItsVelocitiesUntilItHasMovedApart) {
    World w = MakeWorld({MakeCreature(100, 100, 1, 0, 2), MakeCreature(105, 100, -2, 0, 2)});
    w.Contacts(0, 1) = 1;
    CollideCreatures(w);
    EXPECT_EQ(w.Creatures[0].VX, 1);
    EXPECT_EQ(w.Creatures[1].VX, -2);
    EXPECT_EQ(w.Contacts(0, 1), 1);

    w.Creatures[1].X = 107;
    CollideCreatures(w);
    EXPECT_EQ(w.Contacts(0, 1), 0);
    EXPECT_EQ(w.Creatures[0].VX, 1);
    EXPECT_EQ(w.Creatures[1].VX, -2);

    // Close again: the pair bounces on this meeting.
    w.Creatures[1].X = 105;
    CollideCreatures(w);
    EXPECT_EQ(w.Contacts(0, 1), 1);
    EXPECT_EQ(w.Creatures[0].VX, -2);
    EXPECT_EQ(w.Creatures[1].VX, 1);
}

TEST(CollisionTest, OnlyTheEntriesAboveTheDiagonalAreReadAndWritten) {
    World w = MakeWorld({MakeCreature(100, 100, 1, 0, 2), MakeCreature(105, 100, -2, 0, 2),
                         MakeCreature(300, 300, 0, 0, 2)});
    w.Contacts.Fill(1);
    w.Contacts(0, 1) = 0;
    w.Contacts(0, 2) = 0;
    w.Contacts(1, 2) = 0;
    CollideCreatures(w);
    EXPECT_EQ(w.Creatures[0].VX, -2);  // bounced although [1][0] is 1
    EXPECT_EQ(w.Contacts(0, 1), 1);
    EXPECT_EQ(w.Contacts(0, 2), 0);
    EXPECT_EQ(w.Contacts(1, 2), 0);
    for (std::size_t r = 0; r < 3; ++r) {
        for (std::size_t c = 0; c <= r; ++c) {
            EXPECT_EQ(w.Contacts(r, c), 1) << r << "," << c;
        }
    }
}

TEST(CollisionTest, ACreatureBouncesTwiceInPairOrder) {
    // Creature 0 sits between 1 (right) and 2 (left); 1 and 2 are 10 apart, not close. The pairs
    // come as (0, 2) and then (0, 1): 0 takes 2's velocity 3, hands over 1, then takes 1's -2
    // and hands over 3. The other order would leave 0 with 3, 1 with 1 and 2 with -2.
    World w = MakeWorld({MakeCreature(100, 100, 1, 0, 2), MakeCreature(105, 100, -2, 0, 2),
                         MakeCreature(95, 100, 3, 0, 2)});
    w.Contacts(1, 2) = 1;
    CollideCreatures(w);
    EXPECT_EQ(w.Creatures[0].VX, -2);
    EXPECT_EQ(w.Creatures[1].VX, 3);
    EXPECT_EQ(w.Creatures[2].VX, 1);
    EXPECT_EQ(w.Contacts(0, 1), 1);
    EXPECT_EQ(w.Contacts(0, 2), 1);
    EXPECT_EQ(w.Contacts(1, 2), 0);
}

TEST(CollisionTest, CoincidentCentresBringBothToRest) {
    World w = MakeWorld({MakeCreature(50, 50, 1, -2, 3), MakeCreature(50, 50, -2, 1.5L, 3)});
    CollideCreatures(w);
    EXPECT_EQ(w.Creatures[0].VX, 0);
    EXPECT_EQ(w.Creatures[0].VY, 0);
    EXPECT_EQ(w.Creatures[1].VX, 0);
    EXPECT_EQ(w.Creatures[1].VY, 0);
    EXPECT_EQ(w.Contacts(0, 1), 1);
}

TEST(CollisionTest, CreaturesBeingEatenTakePart) {
    World w = MakeWorld({MakeCreature(100, 100, 1, 0, 2), MakeCreature(105, 100, -2, 0, 2)});
    w.Creatures[1].EatenFrame = 9;
    CollideCreatures(w);
    EXPECT_EQ(w.Creatures[0].VX, -2);
    EXPECT_EQ(w.Creatures[1].VX, 1);
    EXPECT_EQ(w.Creatures[1].EatenFrame, 9);
}

TEST(CollisionTest, SizesDoNotWeighTheExchange) {
    // Radii 1 and 20 along a 3-4-5 line: the velocity along the normal is swapped whole.
    World w = MakeWorld({MakeCreature(0, 0, 3, 4, 1), MakeCreature(3, 4, 0, 0, 20)});
    CollideCreatures(w);
    const Extended speed0 =
        std::sqrt(w.Creatures[0].VX * w.Creatures[0].VX + w.Creatures[0].VY * w.Creatures[0].VY);
    const Extended speed1 =
        std::sqrt(w.Creatures[1].VX * w.Creatures[1].VX + w.Creatures[1].VY * w.Creatures[1].VY);
    EXPECT_NEAR(static_cast<double>(speed0), 0, 1e-15);
    EXPECT_NEAR(static_cast<double>(speed1), 5, 1e-15);
}

// ------------------------------------------------------------------------------------------------
// A deliberately plain collision pass, straight from the rule: every pair in the stated order, a
// byte matrix of its own, the distance with sqrtl, and the bounce in the order it is written.
// The production pass must agree with it to the last bit, whatever it does to be fast.

using Marks = std::vector<std::vector<std::uint8_t>>;

void ReferenceCollide(std::vector<Creature>& cs, Marks& marks, int count, bool active,
                      int& bounces) {
    if (!active || count < 2) {
        return;
    }
    const int n = count;
    for (int i = 0; i <= n - 2; ++i) {
        for (int j = n - 1; j >= i + 1; --j) {
            Creature& a = cs[i];
            Creature& b = cs[j];
            const std::int64_t dxWhole = static_cast<std::int64_t>(a.X) - b.X;
            const std::int64_t dyWhole = static_cast<std::int64_t>(a.Y) - b.Y;
            const long double dx = static_cast<long double>(dxWhole);
            const long double dy = static_cast<long double>(dyWhole);
            const long double dx2 = dx * dx;
            const long double dy2 = dy * dy;
            long double d = sqrtl(dx2 + dy2);
            const int radii = static_cast<int>(a.Size) + static_cast<int>(b.Size);
            const long double contact = 1.5L * static_cast<long double>(radii);
            if (d > contact) {
                marks[i][j] = 0;
                continue;
            }
            if (marks[i][j] == 1) {
                continue;
            }
            const long double vxi = a.VX;
            const long double vyi = a.VY;
            const long double vxj = b.VX;
            const long double vyj = b.VY;
            if (d == 0) {
                d = 0.1L;
            }
            const long double nx = dx / d;
            const long double ny = dy / d;
            const long double pi = ny * vyi + nx * vxi;
            const long double ti = ny * vxi - nx * vyi;
            const long double pj = ny * vyj + nx * vxj;
            const long double tj = ny * vxj - nx * vyj;
            const long double newVxi = nx * pj + ny * ti;
            const long double newVyi = ny * pj - nx * ti;
            const long double newVxj = nx * pi + ny * tj;
            const long double newVyj = ny * pi - nx * tj;
            a.VX = newVxi;
            a.VY = newVyi;
            b.VX = newVxj;
            b.VY = newVyj;
            marks[i][j] = 1;
            ++bounces;
        }
    }
}

constexpr std::int32_t kLowest = -(1 << 30);
constexpr std::int32_t kHighest = (1 << 30) - 1;

std::int32_t Clamp(std::int64_t v) {
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(std::max<std::int64_t>(v, kLowest), kHighest));
}

long double RandomVelocity(std::mt19937_64& gen) {
    switch (gen() % 4) {
        case 0:
            return static_cast<long double>(static_cast<int>(gen() % 7) - 3);
        case 1:
            return static_cast<long double>(static_cast<int>(gen() % 25) - 12) / 4.0L;
        case 2: {
            // A value with a full 64-bit significand.
            const long double unit =
                static_cast<long double>(gen()) / 18446744073709551616.0L;  // [0, 1)
            return (unit - 0.5L) * 6.0L;
        }
        default:
            return gen() % 2 == 0 ? 1.0L : -2.0L;
    }
}

// How a random world is laid out.
struct Layout {
    int minCount = 2;
    int maxCount = 60;
    std::int64_t spread = 0;  // side of the square the centres fall in; 0: crowded by count
    std::int64_t baseX = 0;   // its top-left corner
    std::int64_t baseY = 0;
    int maxSize = 20;
    int largeSizeOneIn = 0;  // now and then a radius of 1000..32767
    int outlierOneIn = 0;    // now and then a centre at a corner of the whole coordinate range
};

World RandomWorld(std::mt19937_64& gen, const Layout& layout) {
    const int n =
        layout.minCount +
        static_cast<int>(gen() % static_cast<std::uint64_t>(layout.maxCount - layout.minCount + 1));
    // Crowded: about one radius of room per creature, so many pairs lie within reach.
    const std::int64_t box = layout.spread > 0 ? layout.spread : 10 + 2 * n;
    std::vector<Creature> cs;
    for (int k = 0; k < n; ++k) {
        Creature c;
        if (k > 0 && gen() % 8 == 0) {
            const Creature& other = cs[gen() % cs.size()];  // coincident centres now and then
            c.X = other.X;
            c.Y = other.Y;
        } else {
            c.X = Clamp(layout.baseX + static_cast<std::int64_t>(gen() % box));
            c.Y = Clamp(layout.baseY + static_cast<std::int64_t>(gen() % box));
        }
        if (layout.outlierOneIn > 0 && gen() % layout.outlierOneIn == 0) {
            // Differences near 2^31 and squares near 2^62.
            c.X = gen() % 2 == 0 ? kLowest : kHighest;
            c.Y = gen() % 2 == 0 ? kLowest : kHighest;
        }
        c.VX = RandomVelocity(gen);
        c.VY = RandomVelocity(gen);
        c.Size = static_cast<Word>(gen() % static_cast<std::uint64_t>(layout.maxSize + 1));
        if (layout.largeSizeOneIn > 0 && gen() % layout.largeSizeOneIn == 0) {
            c.Size = static_cast<Word>(1000 + gen() % 31768);
        }
        c.Color = static_cast<Word>(gen() % 48);
        c.HungerClock = static_cast<Word>(gen() % 2001);
        c.EatenFrame = gen() % 10 == 0 ? 7 + gen() % 7 : 0;
        cs.push_back(c);
    }
    World w = MakeWorld(cs);
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            w.Contacts(r, c) = static_cast<std::uint8_t>(gen() % 2);
        }
    }
    return w;
}

// Runs the production pass and the reference side by side for a few ticks, nudging every centre
// a little between ticks, and demands the same bytes throughout.
void ExpectSameAsReference(World w, std::mt19937_64& gen, int ticks, int label, int& bounces) {
    const int n = w.CreatureCount;
    std::vector<Creature> ref = w.Creatures;
    Marks marks(n, std::vector<std::uint8_t>(n));
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            marks[r][c] = w.Contacts(r, c);
        }
    }
    for (int tick = 0; tick < ticks; ++tick) {
        CollideCreatures(w);
        ReferenceCollide(ref, marks, n, true, bounces);
        ASSERT_EQ(w.CreatureCount, n);
        ASSERT_EQ(w.Contacts.Size(), static_cast<std::size_t>(n));
        for (int k = 0; k < n; ++k) {
            const Creature& got = w.Creatures[k];
            const Creature& want = ref[k];
            ASSERT_TRUE(std::memcmp(&got.VX, &want.VX, 10) == 0)
                << "world " << label << " tick " << tick << " creature " << k << " VX "
                << static_cast<double>(got.VX) << " vs " << static_cast<double>(want.VX);
            ASSERT_TRUE(std::memcmp(&got.VY, &want.VY, 10) == 0)
                << "world " << label << " tick " << tick << " creature " << k << " VY "
                << static_cast<double>(got.VY) << " vs " << static_cast<double>(want.VY);
            ASSERT_TRUE(testing::SameCreature(got, want))
                << "world " << label << " tick " << tick << " creature " << k;
        }
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) {
                ASSERT_EQ(w.Contacts(r, c), marks[r][c])
                    << "world " << label << " tick " << tick << " mark " << r << "," << c;
            }
        }
        for (int k = 0; k < n; ++k) {
            const std::int64_t ddx = static_cast<std::int64_t>(gen() % 7) - 3;
            const std::int64_t ddy = static_cast<std::int64_t>(gen() % 7) - 3;
            w.Creatures[k].X = Clamp(w.Creatures[k].X + ddx);
            w.Creatures[k].Y = Clamp(w.Creatures[k].Y + ddy);
            ref[k].X = w.Creatures[k].X;
            ref[k].Y = w.Creatures[k].Y;
        }
    }
}

TEST(CollisionDifferentialTest, SmallCrowdedWorldsAgreeBitForBitWithThePlainReference) {
    std::mt19937_64 gen(20240601);
    int bounces = 0;
    for (int worldIndex = 0; worldIndex < 400; ++worldIndex) {
        Layout layout;
        if (worldIndex % 7 == 3) {
            layout.largeSizeOneIn = 6;
        }
        if (worldIndex % 10 == 9) {
            // Huge coordinates: a crowd in a corner of the range, and a few at its corners.
            layout.baseX = gen() % 2 == 0 ? kLowest : kHighest - 200;
            layout.baseY = gen() % 2 == 0 ? kLowest : kHighest - 200;
            layout.outlierOneIn = 10;
        }
        ExpectSameAsReference(RandomWorld(gen, layout), gen, 6, worldIndex, bounces);
        if (HasFatalFailure()) {
            return;
        }
    }
    EXPECT_GT(bounces, 5000);  // crowded enough to exercise the bounce a great deal
}

TEST(CollisionDifferentialTest, LargeAndSparseWorldsAgreeBitForBitWithThePlainReference) {
    std::mt19937_64 gen(777);
    int bounces = 0;
    const Layout layouts[] = {
        // Crowded populations in the scene.
        {64, 300, 0, 100, 100, 20, 0, 0},
        {64, 300, 400, 0, 0, 15, 0, 0},
        // Radius 0 everywhere: only coincident centres touch.
        {64, 200, 12, 0, 0, 0, 0, 0},
        // A few very large creatures among small ones.
        {64, 200, 600, 0, 0, 10, 25, 0},
        // Scattered far and wide, a crowd here and there by chance.
        {64, 200, 100000, -50000, -50000, 20, 0, 0},
        // Around the edge of a million pixels, and beyond.
        {64, 200, 300, (1 << 20) - 150, -(1 << 20) - 150, 20, 0, 0},
        {64, 160, 300, 0, 0, 20, 0, 40},
        // Negative coordinates.
        {64, 250, 350, -2000, -1000, 20, 0, 0},
    };
    int label = 0;
    for (const Layout& layout : layouts) {
        for (int k = 0; k < 5; ++k, ++label) {
            ExpectSameAsReference(RandomWorld(gen, layout), gen, 4, label, bounces);
            if (HasFatalFailure()) {
                return;
            }
        }
    }
    EXPECT_GT(bounces, 5000);
}

// ------------------------------------------------------------------------------------------------
// Large worlds against the same plain rule. One bit per pair keeps the marks of 65535 creatures in
// 268 MB. A pair whose x (or y) differ by more than its contact distance is far without the square
// root: the square root of the correctly rounded dx² + dy² is never below |dx|, both being exact.

class PlainPairs {
public:
    explicit PlainPairs(std::size_t n) : rows_(n) {
        for (std::size_t i = 0; i < n; ++i) {
            rows_[i].assign(Words(n - i - 1), ~std::uint64_t{0});  // all touching
        }
    }
    std::size_t Size() const { return rows_.size(); }
    bool Get(std::size_t i, std::size_t j) const {
        const std::size_t b = j - i - 1;
        return (rows_[i][b / 64] >> (b % 64)) & 1;
    }
    void Set(std::size_t i, std::size_t j, bool v) {
        const std::size_t b = j - i - 1;
        const std::uint64_t bit = std::uint64_t{1} << (b % 64);
        rows_[i][b / 64] = v ? rows_[i][b / 64] | bit : rows_[i][b / 64] & ~bit;
    }
    // Creature k leaves: its row and its column go.
    void Remove(std::size_t k) {
        const std::size_t n = rows_.size();
        for (std::size_t i = 0; i < k; ++i) {
            // Row i holds columns i+1..n-1: drop column k's bit and close up the bits above it.
            std::vector<std::uint64_t>& row = rows_[i];
            const std::size_t b = k - i - 1;
            const std::size_t w = b / 64;
            const std::uint64_t below = (std::uint64_t{1} << (b % 64)) - 1;
            row[w] = (row[w] & below) | ((row[w] >> 1) & ~below);
            for (std::size_t v = w; v + 1 < row.size(); ++v) {
                row[v] |= row[v + 1] << 63;
                row[v + 1] >>= 1;
            }
            row.resize(Words(n - i - 2));
        }
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(k));
    }
    // A creature joins touching everybody.
    void AppendTouching() {
        const std::size_t n = rows_.size();
        for (std::size_t i = 0; i < n; ++i) {
            rows_[i].resize(Words(n - i));
            Set(i, n, true);
        }
        rows_.emplace_back();
    }

private:
    static std::size_t Words(std::size_t bits) { return (bits + 63) / 64; }
    std::vector<std::vector<std::uint64_t>> rows_;
};

void PlainPass(std::vector<Creature>& cs, PlainPairs& marks, int& bounces) {
    const int n = static_cast<int>(cs.size());
    // Positions and radii do not change during the pass; a compact copy keeps the far pairs
    // quick.
    std::vector<std::int64_t> xs(cs.size()), ys(cs.size()), radius(cs.size());
    for (std::size_t k = 0; k < cs.size(); ++k) {
        xs[k] = cs[k].X;
        ys[k] = cs[k].Y;
        radius[k] = cs[k].Size;
    }
    for (int i = 0; i <= n - 2; ++i) {
        for (int j = n - 1; j >= i + 1; --j) {
            const std::int64_t dxWhole = xs[i] - xs[j];
            const std::int64_t dyWhole = ys[i] - ys[j];
            const std::int64_t radii = radius[i] + radius[j];
            if (2 * std::max(std::llabs(dxWhole), std::llabs(dyWhole)) > 3 * radii) {
                marks.Set(i, j, false);
                continue;
            }
            Creature& a = cs[i];
            Creature& b = cs[j];
            const long double dx = static_cast<long double>(dxWhole);
            const long double dy = static_cast<long double>(dyWhole);
            long double d = sqrtl(dx * dx + dy * dy);
            const long double contact = 1.5L * static_cast<long double>(radii);
            if (d > contact) {
                marks.Set(i, j, false);
                continue;
            }
            if (marks.Get(i, j)) {
                continue;
            }
            if (d == 0) {
                d = 0.1L;
            }
            const long double nx = dx / d;
            const long double ny = dy / d;
            const long double pi = ny * a.VY + nx * a.VX;
            const long double ti = ny * a.VX - nx * a.VY;
            const long double pj = ny * b.VY + nx * b.VX;
            const long double tj = ny * b.VX - nx * b.VY;
            a.VX = nx * pj + ny * ti;
            a.VY = ny * pj - nx * ti;
            b.VX = nx * pi + ny * tj;
            b.VY = ny * pi - nx * tj;
            marks.Set(i, j, true);
            ++bounces;
        }
    }
}

enum class LargeShape {
    kSpread,  // over the seeding area, radii 7..14
    kPacked,  // in a square where each creature has a few hundred within reach, radii 1..4
    // Over a square of 3000 with a few giants (radii up to 65535) among small creatures: beyond
    // sixteen bits, one band, every pair a candidate.
    kGiants,
    // The same with the square's corner at (2^20 - 1500, 0): some centres beyond the bound of
    // exact integer tests, now or after a move.
    kGiantsAtTheBound,
    // Small creatures along a row 54000 long and 20 high: beyond sixteen bits, too wide for the
    // counting sort by x, one crowded band sorted by comparison, each creature with a few
    // neighbours within reach.
    kLongRow,
};

// A seeded world of `total` creatures laid out as `shape` says, every pair touching as seeding
// leaves it.
World LargeWorld(int total, LargeShape shape, std::uint64_t seed) {
    World w = testing::SeededWorld({.total = total, .seed = seed});
    if (shape == LargeShape::kGiants || shape == LargeShape::kGiantsAtTheBound) {
        std::mt19937_64 gen(seed);
        const std::int32_t left = shape == LargeShape::kGiants ? 0 : kExactBound - 1500;
        for (std::size_t k = 0; k < w.Creatures.size(); ++k) {
            Creature& c = w.Creatures[k];
            c.X = left + static_cast<std::int32_t>(gen() % 3000);
            c.Y = static_cast<std::int32_t>(gen() % 3000);
            c.Size = static_cast<Word>(k % 97 == 0 ? 5000 + gen() % 60536 : 1 + gen() % 40);
            c.VX = RandomVelocity(gen);
            c.VY = RandomVelocity(gen);
        }
    }
    if (shape == LargeShape::kLongRow) {
        std::mt19937_64 gen(seed);
        // Places along the row in an order that has nothing to do with the index.
        std::vector<std::size_t> place(w.Creatures.size());
        std::iota(place.begin(), place.end(), 0);
        std::shuffle(place.begin(), place.end(), gen);
        for (std::size_t k = 0; k < w.Creatures.size(); ++k) {
            Creature& c = w.Creatures[k];
            c.X = static_cast<std::int32_t>(place[k] * 90 + gen() % 60);
            c.Y = static_cast<std::int32_t>(gen() % 20);
            c.Size = static_cast<Word>(1 + gen() % 40);
            c.VX = RandomVelocity(gen);
            c.VY = RandomVelocity(gen);
        }
    }
    if (shape == LargeShape::kPacked) {
        std::mt19937_64 gen(seed);
        const auto side = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(total)) * 1.5);
        for (Creature& c : w.Creatures) {
            c.X = static_cast<std::int32_t>(100 + gen() % side);
            c.Y = static_cast<std::int32_t>(100 + gen() % side);
            c.Size = static_cast<Word>(1 + gen() % 4);
            c.VX = RandomVelocity(gen);
            c.VY = RandomVelocity(gen);
        }
    }
    return w;
}

// Moves every centre by up to `step` pixels each way, the same in both worlds.
void Nudge(World& w, std::vector<Creature>& ref, std::mt19937_64& gen, int step) {
    for (std::size_t k = 0; k < ref.size(); ++k) {
        w.Creatures[k].X += static_cast<std::int32_t>(gen() % (2 * step + 1)) - step;
        w.Creatures[k].Y += static_cast<std::int32_t>(gen() % (2 * step + 1)) - step;
        ref[k].X = w.Creatures[k].X;
        ref[k].Y = w.Creatures[k].Y;
    }
}

// The velocities bit for bit; the marks of every pair up to `allPairsUpTo` creatures, of a
// sample of pairs beyond.
void ExpectSameAsPlain(const World& w, const std::vector<Creature>& ref, const PlainPairs& marks,
                       std::mt19937_64& gen, const std::string& label) {
    const std::size_t n = ref.size();
    ASSERT_EQ(w.CreatureCount, n) << label;
    ASSERT_EQ(w.Contacts.Size(), n) << label;
    for (std::size_t k = 0; k < n; ++k) {
        ASSERT_TRUE(testing::SameCreature(w.Creatures[k], ref[k])) << label << " creature " << k;
    }
    ASSERT_TRUE(w.Contacts.Consistent()) << label;
    constexpr std::size_t allPairsUpTo = 2500;
    if (n <= allPairsUpTo) {
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = i + 1; j < n; ++j) {
                ASSERT_EQ(w.Contacts(i, j), marks.Get(i, j)) << label << " pair " << i << "," << j;
            }
        }
        return;
    }
    for (int k = 0; k < 200000; ++k) {
        // Mostly near neighbours in index order, where touching pairs are likely in a seeded
        // world; the rest anywhere.
        const std::size_t i = gen() % (n - 1);
        const std::size_t j = k % 2 == 0 ? i + 1 + gen() % std::min<std::size_t>(n - 1 - i, 50)
                                         : i + 1 + gen() % (n - 1 - i);
        ASSERT_EQ(w.Contacts(i, j), marks.Get(i, j)) << label << " pair " << i << "," << j;
    }
}

struct LargeCase {
    const char* name;
    int total;
    LargeShape shape;
    bool throughAFile;  // saved and loaded first: every pair touching, velocities as read back
    int ticks;
    int step = 3;  // the most pixels a centre moves each way between passes
};
void PrintTo(const LargeCase& c, std::ostream* os) {
    *os << c.name;
}

class CollisionLargeWorldTest : public ::testing::TestWithParam<LargeCase> {};

// Runs the collision pass with the given number of lanes until destroyed.
class Lanes {
public:
    explicit Lanes(SweepLanes lanes) { SetSweepLanes(lanes); }
    ~Lanes() { SetSweepLanes(SweepLanes::kWidest); }
    Lanes(const Lanes&) = delete;
    Lanes& operator=(const Lanes&) = delete;
};

const char* NameOf(SweepLanes lanes) {
    return lanes == SweepLanes::kWidest ? "widest" : lanes == SweepLanes::kFour ? "four" : "one";
}

// Every width of the pass up to 10000 creatures; the widest alone beyond, where the plain pass
// takes long.
std::vector<SweepLanes> LanesFor(int total) {
    if (total > 10000) {
        return {SweepLanes::kWidest};
    }
    return {SweepLanes::kWidest, SweepLanes::kFour, SweepLanes::kOne};
}

TEST_P(CollisionLargeWorldTest, AgreesBitForBitWithThePlainPass) {
    const LargeCase& c = GetParam();
    World start = LargeWorld(c.total, c.shape, 1000 + c.total);
    if (c.throughAFile) {
        const auto path =
            std::filesystem::temp_directory_path() /
            ("tirhan-collision-" + std::string(c.name) + "-" +
             std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".yelt");
        ASSERT_FALSE(SaveWorld(start, path.string()).has_value());
        start = ProgramStartWorld();
        ASSERT_FALSE(LoadWorld(start, path.string()).has_value());
        std::filesystem::remove(path);
        start.WorldActive = 1;
    }
    for (const SweepLanes width : LanesFor(c.total)) {
        const Lanes lanes(width);
        World w = start;
        std::vector<Creature> ref = w.Creatures;
        PlainPairs marks(ref.size());  // after seeding or loading every pair touches
        std::mt19937_64 gen(c.total);
        int bounces = 0;
        for (int tick = 0; tick < c.ticks; ++tick) {
            CollideCreatures(w);
            PlainPass(ref, marks, bounces);
            ExpectSameAsPlain(
                w, ref, marks, gen,
                std::string(c.name) + " " + NameOf(width) + " tick " + std::to_string(tick));
            if (HasFatalFailure()) {
                return;
            }
            Nudge(w, ref, gen, c.step);
        }
        EXPECT_GT(bounces, c.total / 10);  // the worlds move into new contacts
    }
}

INSTANTIATE_TEST_SUITE_P(
    Worlds, CollisionLargeWorldTest,
    ::testing::Values(LargeCase{"Spread2000", 2000, LargeShape::kSpread, true, 4},
                      LargeCase{"Packed2000", 2000, LargeShape::kPacked, false, 4},
                      LargeCase{"Spread10000", 10000, LargeShape::kSpread, true, 3},
                      LargeCase{"Packed10000", 10000, LargeShape::kPacked, false, 3},
                      LargeCase{"Spread65535", 65535, LargeShape::kSpread, false, 2},
                      LargeCase{"Packed65535", 65535, LargeShape::kPacked, false, 2},
                      // Every pair a candidate: from the second pass on, the candidates
                      // of the first share the work out between threads.
                      LargeCase{"Giants1500", 1500, LargeShape::kGiants, false, 5, 12},
                      LargeCase{"Giants1500Loaded", 1500, LargeShape::kGiants, true, 5, 12},
                      LargeCase{"GiantsAtTheBound", 1500, LargeShape::kGiantsAtTheBound, false, 5,
                                12},
                      LargeCase{"LongRow", 600, LargeShape::kLongRow, false, 6, 12}),
    [](const auto& info) { return std::string(info.param.name); });

// Two worlds whose passes share their work out, collided at the same time on two threads: one
// finds the threads taken and works alone. Each ends exactly as when collided by itself.
TEST(CollisionDifferentialTest, WorldsCollidedAtOnceOnTwoThreadsEndAsAlone) {
    const World giants = LargeWorld(1500, LargeShape::kGiants, 7);
    const World spread = LargeWorld(10000, LargeShape::kSpread, 8);
    const auto run = [](World& w) {
        std::mt19937_64 gen(9);
        std::vector<Creature> ignored = w.Creatures;
        for (int pass = 0; pass < 6; ++pass) {
            CollideCreatures(w);
            Nudge(w, ignored, gen, 12);
        }
    };
    World giantsAlone = giants;
    World spreadAlone = spread;
    run(giantsAlone);
    run(spreadAlone);
    for (int attempt = 0; attempt < 3; ++attempt) {
        World a = giants;
        World b = spread;
        {
            std::jthread first([&] { run(a); });
            std::jthread second([&] { run(b); });
        }
        EXPECT_TRUE(testing::SameWorld(a, giantsAlone)) << "attempt " << attempt;
        EXPECT_TRUE(testing::SameWorld(b, spreadAlone)) << "attempt " << attempt;
    }
}

// Between two passes many creatures die and many divide, as in a tick of mass starvation and
// mass division; then the passes must still agree.
TEST(CollisionDifferentialTest, ManyDeathsAndDivisionsBetweenPassesAgreeWithThePlainPass) {
    for (const SweepLanes width : LanesFor(2000)) {
        const Lanes lanes(width);
        World w = LargeWorld(2000, LargeShape::kSpread, 99);
        std::vector<Creature> ref = w.Creatures;
        PlainPairs marks(ref.size());
        std::mt19937_64 gen(4242);
        testing::RecordingHost host(&w);
        int bounces = 0;
        for (int tick = 0; tick < 5; ++tick) {
            CollideCreatures(w);
            PlainPass(ref, marks, bounces);
            ExpectSameAsPlain(w, ref, marks, gen, "tick " + std::to_string(tick));
            if (HasFatalFailure()) {
                return;
            }
            Nudge(w, ref, gen, 3);
            for (int event = 0; event < 600; ++event) {
                const std::size_t n = ref.size();
                if (gen() % 2 == 0) {
                    // Deaths come in runs at one index, as when neighbours starve one after
                    // another.
                    const auto k = static_cast<Word>(gen() % n);
                    for (int run = 1 + static_cast<int>(gen() % 3); run > 0 && k < ref.size();
                         --run) {
                        KillCreature(w, host, k, 0);
                        ref.erase(ref.begin() + k);
                        marks.Remove(k);
                    }
                } else {
                    const auto p = static_cast<Word>(gen() % n);
                    w.Creatures[p].Size = 15;
                    ref[p].Size = 15;
                    DivideCreature(w, host, p);
                    ref[p] = w.Creatures[p];
                    ref.push_back(w.Creatures.back());
                    marks.AppendTouching();
                }
            }
        }
        EXPECT_GT(bounces, 200) << NameOf(width);
    }
}

}  // namespace
}  // namespace tirhan
