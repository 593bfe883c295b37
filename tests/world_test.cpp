#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "sim/random.h"
#include "sim/simulation.h"
#include "sim/world.h"
#include "tests/test_support.h"

namespace tirhan {
namespace {

// A matrix whose entry (r, c) holds a value that names the pair: r * 16 + c + 1.
ContactMatrix NamedMatrix(std::size_t n) {
    ContactMatrix m;
    m.Resize(n);
    for (std::size_t r = 0; r < n; ++r) {
        for (std::size_t c = 0; c < n; ++c) {
            m(r, c) = static_cast<std::uint8_t>(r * 16 + c + 1);
        }
    }
    return m;
}

TEST(ContactMatrixTest, GrowingKeepsOldEntriesAndZeroesEveryNewOne) {
    ContactMatrix m = NamedMatrix(3);
    m.Resize(5);
    ASSERT_EQ(m.Size(), 5u);
    for (std::size_t r = 0; r < 5; ++r) {
        for (std::size_t c = 0; c < 5; ++c) {
            const std::uint8_t want = (r < 3 && c < 3) ? r * 16 + c + 1 : 0;
            EXPECT_EQ(m(r, c), want) << r << "," << c;
        }
    }
}

TEST(ContactMatrixTest, ShrinkingKeepsTheTopLeftBlock) {
    ContactMatrix m = NamedMatrix(5);
    m.Resize(2);
    ASSERT_EQ(m.Size(), 2u);
    EXPECT_EQ(m(0, 0), 1);
    EXPECT_EQ(m(0, 1), 2);
    EXPECT_EQ(m(1, 0), 17);
    EXPECT_EQ(m(1, 1), 18);
    // Growing again brings zeros, not the entries dropped before.
    m.Resize(3);
    EXPECT_EQ(m(0, 2), 0);
    EXPECT_EQ(m(2, 0), 0);
    EXPECT_EQ(m(2, 2), 0);
    EXPECT_EQ(m(1, 1), 18);
}

TEST(ContactMatrixTest, ResizeFromEmptyAndToEmpty) {
    ContactMatrix m;
    EXPECT_EQ(m.Size(), 0u);
    m.Resize(4);
    for (std::size_t r = 0; r < 4; ++r) {
        for (std::size_t c = 0; c < 4; ++c) {
            EXPECT_EQ(m(r, c), 0);
        }
    }
    m.Resize(0);
    EXPECT_EQ(m.Size(), 0u);
    EXPECT_TRUE(m == ContactMatrix());
}

TEST(ContactMatrixTest, ResizeToTheSameSizeChangesNothing) {
    ContactMatrix m = NamedMatrix(4);
    m.Resize(4);
    EXPECT_TRUE(m == NamedMatrix(4));
}

TEST(ContactMatrixTest, FillSetsEveryEntryDiagonalIncluded) {
    ContactMatrix m = NamedMatrix(4);
    m.Fill(1);
    for (std::size_t r = 0; r < 4; ++r) {
        for (std::size_t c = 0; c < 4; ++c) {
            EXPECT_EQ(m(r, c), 1);
        }
    }
}

TEST(ContactMatrixTest, RemoveKeepsEveryOtherPairUnderItsNewIndices) {
    for (std::size_t n : {1u, 2u, 5u, 7u}) {
        for (std::size_t removed = 0; removed < n; ++removed) {
            ContactMatrix m = NamedMatrix(n);
            m.Remove(removed);
            ASSERT_EQ(m.Size(), n - 1);
            for (std::size_t r = 0; r + 1 < n; ++r) {
                for (std::size_t c = 0; c + 1 < n; ++c) {
                    const std::size_t oldR = r < removed ? r : r + 1;
                    const std::size_t oldC = c < removed ? c : c + 1;
                    EXPECT_EQ(m(r, c), oldR * 16 + oldC + 1)
                        << "n " << n << " removed " << removed << " at " << r << "," << c;
                }
            }
        }
    }
}

TEST(ContactMatrixTest, RowsAreContiguousEntriesOfOneRow) {
    ContactMatrix m = NamedMatrix(3);
    const std::uint8_t* row = m.Row(2);
    EXPECT_EQ(row[0], 33);
    EXPECT_EQ(row[1], 34);
    EXPECT_EQ(row[2], 35);
    m.Row(1)[2] = 99;
    EXPECT_EQ(m(1, 2), 99);
}

TEST(ContactMatrixTest, SetRowAndColumnTouchesOnlyThatRowAndColumn) {
    ContactMatrix m = NamedMatrix(4);
    m.SetRowAndColumn(3, 1);
    for (std::size_t r = 0; r < 4; ++r) {
        for (std::size_t c = 0; c < 4; ++c) {
            const std::uint8_t want = (r == 3 || c == 3) ? 1 : r * 16 + c + 1;
            EXPECT_EQ(m(r, c), want) << r << "," << c;
        }
    }
}

TEST(ProgramStartWorldTest, EverythingZeroAndTheMenuAtItsStartMarks) {
    const World w = ProgramStartWorld();
    EXPECT_TRUE(w.Creatures.empty());
    EXPECT_TRUE(w.DangerFlags.empty());
    EXPECT_EQ(w.Contacts.Size(), 0u);
    EXPECT_EQ(w.CreatureCount, 0);
    EXPECT_EQ(w.WorldActive, 0);
    EXPECT_EQ(w.MaxSize, 0);
    EXPECT_EQ(w.FoodStock, 0);
    EXPECT_EQ(w.FoodCountdown, 0);
    EXPECT_EQ(w.FoodPeriod, 0);
    EXPECT_EQ(w.FoodGrowth, 0);
    EXPECT_EQ(w.CreaturesFeed, 0);
    EXPECT_EQ(w.CreatureAppetite, 0);
    EXPECT_EQ(w.StarveTime, 0);
    EXPECT_EQ(w.StrictHalving, 0);
    EXPECT_EQ(w.MutationAmplitude, 0);
    EXPECT_EQ(w.MonstersFeed, 0);
    EXPECT_EQ(w.MonsterAppetite, 0);
    EXPECT_EQ(w.MonsterAppetiteNow, 0);
    EXPECT_EQ(w.CurveLeft, 0);
    EXPECT_EQ(w.CurvePeak, 0);
    EXPECT_EQ(w.CurveRight, 0);
    EXPECT_EQ(w.CurveBreak, 0);
    EXPECT_EQ(w.SlopeLeft, 0);
    EXPECT_EQ(w.BaseLeft, 0);
    EXPECT_EQ(w.SlopeRight, 0);
    EXPECT_EQ(w.BaseRight, 0);
    EXPECT_EQ(w.DeathCount, 0);
    EXPECT_EQ(w.DayClock, 0);
    EXPECT_EQ(w.MonsterClock, 0);
    EXPECT_EQ(w.MonsterX, 0);
    EXPECT_EQ(w.SoundOn, 0);
    EXPECT_EQ(w.ShowPalette, 0);
    EXPECT_EQ(w.Timer1Interval, 0);
    EXPECT_EQ(w.Rng.State(), 0u);

    EXPECT_FALSE(w.Menu.N21);  // "Корм не растёт"
    EXPECT_TRUE(w.Menu.N22);   // "Менять сутки автоматически"
    EXPECT_FALSE(w.Menu.N19);  // "Ночь" is ticked, not "День"
    EXPECT_TRUE(w.Menu.N20());
    EXPECT_FALSE(w.Menu.N40);  // "Ничего не рисовать"
    EXPECT_FALSE(w.Menu.N5);   // "Показывать подводный мир"
    EXPECT_TRUE(w.Menu.N30);   // "Показывать Чудищ"
}

TEST(RandomTest, StartsFromStateZero) {
    Random r;
    EXPECT_EQ(r.State(), 0u);
    EXPECT_EQ(r.Next(), 0xE220A8397B1DCDAFULL);
    // The world's generator starts there as well.
    World w = ProgramStartWorld();
    EXPECT_EQ(w.Rng.Next(), 0xE220A8397B1DCDAFULL);
}

TEST(RandomTest, KnownOutputsAfterReseeding) {
    Random r;
    r.Next();
    r.Reseed(1234567);
    EXPECT_EQ(r.State(), 1234567u);
    EXPECT_EQ(r.Next(), 6457827717110365317ULL);
    EXPECT_EQ(r.Next(), 3203168211198807973ULL);
    EXPECT_EQ(r.Next(), 9817491932198370423ULL);

    Random constructed(1234567);
    EXPECT_EQ(constructed.Next(), 6457827717110365317ULL);
}

TEST(RandomTest, BelowScalesTheHighHalfOfExactlyOneOutput) {
    const std::uint32_t ns[] = {0u, 1u, 2u, 3u, 48u, 590u, 609u, 1000u, 0x80000000u, 0xFFFFFFFFu};
    Random r(42);
    Random replay(42);
    for (int round = 0; round < 50; ++round) {
        for (std::uint32_t n : ns) {
            const std::uint64_t x = replay.Next();
            const std::uint32_t want = static_cast<std::uint32_t>(((x >> 32) * n) >> 32);
            EXPECT_EQ(r.Below(n), want) << "n " << n;
            EXPECT_EQ(r.State(), replay.State());
        }
    }
}

TEST(RandomTest, BelowZeroIsZeroAndStillTakesAnOutput) {
    Random r(7);
    Random replay(7);
    EXPECT_EQ(r.Below(0), 0u);
    replay.Next();
    EXPECT_EQ(r.State(), replay.State());
    EXPECT_EQ(r.Next(), replay.Next());
}

TEST(RandomTest, BelowStaysInRangeAndReachesBothEnds) {
    for (std::uint32_t n : {1u, 2u, 5u, 48u}) {
        Random r(99);
        std::set<std::uint32_t> seen;
        for (int k = 0; k < 2000; ++k) {
            const std::uint32_t v = r.Below(n);
            ASSERT_LT(v, n);
            seen.insert(v);
        }
        EXPECT_EQ(seen.size(), n) << "n " << n;
    }
}

}  // namespace
}  // namespace tirhan
