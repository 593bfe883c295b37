/*
 * Checks the contact marks between creatures, the world as the program starts it, and the random
 * generator. The matrix tests fill a ContactMatrix with a pattern computed from the indices,
 * change it, and compute the same pattern again to know what each pair should hold. One long
 * random test applies the same operations to a ContactMatrix and to a plain byte matrix and
 * compares them after every step. The generator tests use fixed outputs, or a second generator
 * with the same seed that is advanced by hand to show how many outputs a call takes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "sim/random.h"
#include "sim/simulation.h"
#include "sim/world.h"
#include "tests/test_support.h"

namespace tirhan {
namespace {

// An irregular pattern of marks above the diagonal, named by the pair.
bool Named(std::size_t r, std::size_t c) {
    // Among three creatures only (0,2) is marked: 6 % 5 = 1, while (0,1) gives 3 and (1,2) gives
    // 13 % 5 = 3. Being a formula, it can still be asked about a pair's old indices after the
    // matrix has changed.
    return (r * 7 + c * 3) % 5 < 2;
}

// Writes only above the diagonal, because the matrix ignores writes elsewhere.
ContactMatrix NamedMatrix(std::size_t n) {
    ContactMatrix m;
    m.Resize(n);
    for (std::size_t r = 0; r < n; ++r) {
        for (std::size_t c = r + 1; c < n; ++c) {
            m(r, c) = Named(r, c) ? 1 : 0;
        }
    }
    return m;
}

TEST(ContactMatrixTest, GrowingKeepsOldMarksAndNewcomersTouchNobody) {
    ContactMatrix m = NamedMatrix(3);
    m.Resize(5);
    ASSERT_EQ(m.Size(), 5u);
    for (std::size_t r = 0; r < 5; ++r) {
        for (std::size_t c = r + 1; c < 5; ++c) {
            // Since r < c, a column below 3 means both creatures were there before the growth.
            // Every other pair has a newcomer in it and must be free.
            EXPECT_EQ(m(r, c), c < 3 && Named(r, c) ? 1 : 0) << r << "," << c;
        }
    }
}

TEST(ContactMatrixTest, ShrinkingKeepsTheTopLeftBlock) {
    ContactMatrix m = NamedMatrix(6);
    m.Resize(3);
    ASSERT_EQ(m.Size(), 3u);
    for (std::size_t r = 0; r < 3; ++r) {
        for (std::size_t c = r + 1; c < 3; ++c) {
            EXPECT_EQ(m(r, c), Named(r, c) ? 1 : 0) << r << "," << c;
        }
    }
    // Growing again brings free pairs, not the marks dropped before.
    m.Fill(1);
    // One creature has no pairs, so every mark set by Fill is dropped here. Marks left behind in
    // the storage would show up as ones after the next Resize.
    m.Resize(1);
    m.Resize(3);
    EXPECT_EQ(m(0, 1), 0);
    EXPECT_EQ(m(0, 2), 0);
    EXPECT_EQ(m(1, 2), 0);
}

TEST(ContactMatrixTest, ResizeFromEmptyAndToEmpty) {
    ContactMatrix m;
    EXPECT_EQ(m.Size(), 0u);
    m.Resize(4);
    for (std::size_t r = 0; r < 4; ++r) {
        for (std::size_t c = r + 1; c < 4; ++c) {
            EXPECT_EQ(m(r, c), 0);
        }
    }
    m.Resize(0);
    EXPECT_EQ(m.Size(), 0u);
    // A matrix emptied by Resize must equal one that never held anything.
    EXPECT_TRUE(m == ContactMatrix());
    EXPECT_TRUE(m.Consistent());
}

TEST(ContactMatrixTest, ResizeToTheSameSizeChangesNothing) {
    ContactMatrix m = NamedMatrix(4);
    m.Resize(4);
    EXPECT_TRUE(m == NamedMatrix(4));
}

TEST(ContactMatrixTest, FillSetsEveryPair) {
    ContactMatrix m = NamedMatrix(4);
    m.Fill(1);
    for (std::size_t r = 0; r < 4; ++r) {
        // Here the whole square is read, since entries on and below the diagonal are 1 too. After
        // Fill(0) they still read 1, so the second check keeps above the diagonal.
        for (std::size_t c = 0; c < 4; ++c) {
            EXPECT_EQ(m(r, c), 1) << r << "," << c;
        }
    }
    m.Fill(0);
    for (std::size_t r = 0; r < 4; ++r) {
        for (std::size_t c = r + 1; c < 4; ++c) {
            EXPECT_EQ(m(r, c), 0) << r << "," << c;
        }
    }
}

TEST(ContactMatrixTest, EntriesOnAndBelowTheDiagonalReadOneAndIgnoreWrites) {
    // Nothing ever clears them and nothing reads them: they are 1 in every state the rules reach.
    ContactMatrix m = NamedMatrix(3);
    m(1, 1) = 0;
    // (2,0) mirrors (0,2), which is marked, and (2,1) mirrors (1,2), which is free. A write that
    // reached the mirrored pair would change a mark and fail the comparison with a fresh matrix.
    m(2, 0) = 0;
    m(2, 1) = 1;
    EXPECT_EQ(m(1, 1), 1);
    EXPECT_EQ(m(2, 0), 1);
    EXPECT_TRUE(m == NamedMatrix(3));
}

// Tries every position, first and last included, and the step from one creature to none, where no
// pair is left to compare and only the size and the consistency count.
TEST(ContactMatrixTest, RemoveKeepsEveryOtherPairUnderItsNewIndices) {
    for (std::size_t n : {1u, 2u, 5u, 7u}) {
        for (std::size_t removed = 0; removed < n; ++removed) {
            ContactMatrix m = NamedMatrix(n);
            m.Remove(removed);
            ASSERT_EQ(m.Size(), n - 1);
            ASSERT_TRUE(m.Consistent());
            for (std::size_t r = 0; r + 1 < n; ++r) {
                for (std::size_t c = r + 1; c + 1 < n; ++c) {
                    // Indices from the removed one on have moved down by one, so the old index is
                    // one higher. With 5 creatures and number 2 removed, the new pair (1,2) was
                    // (1,3), which is marked because 16 % 5 = 1.
                    const std::size_t oldR = r < removed ? r : r + 1;
                    const std::size_t oldC = c < removed ? c : c + 1;
                    EXPECT_EQ(m(r, c), Named(oldR, oldC) ? 1 : 0)
                        << "n " << n << " removed " << removed << " at " << r << "," << c;
                }
            }
        }
    }
}

TEST(ContactMatrixTest, TouchEverybodySetsOnlyThatRowAndColumn) {
    for (std::size_t k = 0; k < 4; ++k) {
        ContactMatrix m = NamedMatrix(4);
        m.TouchEverybody(k);
        for (std::size_t r = 0; r < 4; ++r) {
            for (std::size_t c = r + 1; c < 4; ++c) {
                // The condition joins all three parts before the choice of 1 or 0: a pair is
                // marked if k is in it, and otherwise keeps what the pattern gave it.
                EXPECT_EQ(m(r, c), r == k || c == k || Named(r, c) ? 1 : 0)
                    << k << ": " << r << "," << c;
            }
        }
        // A creature that joins later is not among them.
        m.Resize(5);
        EXPECT_EQ(m(k, 4), 0);
    }
}

// The marks against a plain byte matrix, through long random sequences of every operation; the
// collision pass's write is "every pair above the diagonal := whether it is close".
class PlainMarks {
public:
    std::size_t Size() const { return n_; }
    // Row by row in one array, with no range check. Cells on and below the diagonal can be written
    // here, unlike in ContactMatrix, so their values may differ from its ones. The reference is
    // good only until the next Resize or Remove, which replace the array.
    std::uint8_t& At(std::size_t r, std::size_t c) { return cells_[r * n_ + c]; }
    // The cells are copied one by one because the row length changes: going from 3 to 5, cell
    // (1,2) moves from index 5 to index 7. New cells start at 0.
    void Resize(std::size_t n) {
        std::vector<std::uint8_t> cells(n * n, 0);
        for (std::size_t r = 0; r < std::min(n, n_); ++r) {
            for (std::size_t c = 0; c < std::min(n, n_); ++c) {
                cells[r * n + c] = cells_[r * n_ + c];
            }
        }
        cells_ = std::move(cells);
        // Set last, since the copying above still needs the old row length.
        n_ = n;
    }
    // Keeping the remaining cells in row order packs them for the new row length. The index must
    // be below n_, or nothing would be dropped while n_ still went down.
    void Remove(std::size_t k) {
        std::vector<std::uint8_t> cells;
        for (std::size_t r = 0; r < n_; ++r) {
            for (std::size_t c = 0; c < n_; ++c) {
                if (r != k && c != k) {
                    cells.push_back(cells_[r * n_ + c]);
                }
            }
        }
        cells_ = std::move(cells);
        --n_;
    }

private:
    std::size_t n_ = 0;
    std::vector<std::uint8_t> cells_;
};

// The seed is fixed, so a failure's run and step numbers lead to the same operations every time.
TEST(ContactMatrixTest, EveryOperationAgreesWithAPlainByteMatrix) {
    std::mt19937_64 gen(31337);
    for (int run = 0; run < 60; ++run) {
        ContactMatrix m;
        PlainMarks plain;
        std::vector<Creature> places;  // where each creature stands for the next record
        for (int step = 0; step < 150; ++step) {
            const std::size_t n = plain.Size();
            // The bounds below share out a hundred: 10 grow, 4 shrink, 26 remove, 12 touch
            // everybody, 4 fill, 20 write one mark, 20 record and 4 settle.
            const int op = static_cast<int>(gen() % 100);
            std::string what;
            // Fewer than two creatures always grow, by 1 to 6. This gives every other branch at
            // least one pair and keeps gen() % n from dividing by zero.
            if (op < 10 || n < 2) {
                const std::size_t to = n + 1 + gen() % 6;
                m.Resize(to);
                plain.Resize(to);
                places.resize(to);
                what = "grow";
            } else if (op < 14) {
                // The new size lies between 0 and n - 1, so this always drops somebody and may
                // empty the matrix.
                const std::size_t to = gen() % n;
                m.Resize(to);
                plain.Resize(to);
                places.resize(to);
                what = "shrink";
            } else if (op < 40) {
                const std::size_t k = gen() % n;
                m.Remove(k);
                plain.Remove(k);
                places.erase(places.begin() + static_cast<std::ptrdiff_t>(k));
                what = "remove";
            } else if (op < 52) {
                const std::size_t k = gen() % n;
                m.TouchEverybody(k);
                for (std::size_t j = 0; j < n; ++j) {
                    // This also sets the diagonal and the lower half, which the comparison at the
                    // end of the step does not read.
                    plain.At(k, j) = plain.At(j, k) = 1;
                }
                what = "touch everybody";
            } else if (op < 56) {
                const auto value = static_cast<std::uint8_t>(gen() % 2);
                m.Fill(value);
                for (std::size_t r = 0; r < n; ++r) {
                    for (std::size_t c = 0; c < n; ++c) {
                        plain.At(r, c) = value;
                    }
                }
                what = "fill";
            } else if (op < 76) {
                const std::size_t r = gen() % n;
                const std::size_t c = gen() % n;
                const auto value = static_cast<std::uint8_t>(gen() % 2);
                m(r, c) = value;
                // Only a write above the diagonal is repeated in the plain matrix; for any other
                // pair ContactMatrix must leave its marks alone.
                if (r < c) {
                    plain.At(r, c) = value;
                }
                what = "one mark";
            } else if (op < 96) {
                // A pass: new places close together, a few far out of the integer-exact range.
                for (Creature& c : places) {
                    c.X = static_cast<std::int32_t>(gen() % 40);
                    c.Y = static_cast<std::int32_t>(gen() % 40);
                    c.Size = static_cast<Word>(gen() % 8);
                    if (gen() % 12 == 0) {
                        // Two such places can lie 4000000000 apart, more than a signed 32-bit
                        // number holds, so Record has to agree with WithinContact even where a
                        // plain 32-bit difference would overflow.
                        c.X = gen() % 2 == 0 ? -2000000000 : 2000000000;
                    }
                }
                m.Settle();
                // Record gets a bare pointer with no length, so places must hold one creature for
                // each row. That is why every change of size above is made to places as well.
                m.Record(places.data());
                for (std::size_t r = 0; r < n; ++r) {
                    for (std::size_t c = r + 1; c < n; ++c) {
                        const Creature& a = places[r];
                        const Creature& b = places[c];
                        // Every pair is overwritten, so marks left by earlier fills, touches or
                        // single writes must not survive a record.
                        plain.At(r, c) = WithinContact(a.X, a.Y, a.Size, b.X, b.Y, b.Size);
                    }
                }
                what = "record";
            } else {
                // The copy is taken first, to show that Settle on its own changes no mark.
                const ContactMatrix copy = m;
                m.Settle();
                ASSERT_TRUE(m == copy);
                what = "settle";
            }
            ASSERT_TRUE(m.Consistent()) << "run " << run << " step " << step << " " << what;
            // The sizes are compared before the marks, since the loops below read m by the plain
            // matrix's size.
            ASSERT_EQ(m.Size(), plain.Size());
            for (std::size_t r = 0; r < plain.Size(); ++r) {
                for (std::size_t c = r + 1; c < plain.Size(); ++c) {
                    ASSERT_EQ(m(r, c), plain.At(r, c)) << "run " << run << " step " << step << " "
                                                       << what << " at " << r << "," << c;
                }
            }
        }
    }
}

// Reaches the same full set of marks in three ways: one fill, four rows touched, and the six pairs
// written singly. Equality must not depend on the way taken.
TEST(ContactMatrixTest, EqualityComparesTheMarksNotHowTheyAreHeld) {
    ContactMatrix all;
    all.Resize(4);
    all.Fill(1);
    ContactMatrix byRows;
    byRows.Resize(4);
    for (std::size_t k = 0; k < 4; ++k) {
        byRows.TouchEverybody(k);
    }
    ContactMatrix oneByOne;
    oneByOne.Resize(4);
    for (std::size_t r = 0; r < 4; ++r) {
        for (std::size_t c = r + 1; c < 4; ++c) {
            oneByOne(r, c) = 1;
        }
    }
    EXPECT_TRUE(all == byRows);
    EXPECT_TRUE(all == oneByOne);
    // One mark out of six is enough to make them differ.
    oneByOne(1, 3) = 0;
    EXPECT_FALSE(all == oneByOne);
    ContactMatrix larger = all;
    // The newcomer's pairs are free and the size is 5, so this is no longer equal although the old
    // marks are all still there.
    larger.Resize(5);
    EXPECT_FALSE(all == larger);
}

// Lists the values one by one, so a changed starting value fails on its own line. The menu marks
// are the exception to the zeros: some of them start ticked.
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
    EXPECT_EQ(w.Rng.State(), 0u);

    EXPECT_FALSE(w.Menu.N21);  // "Корм не растёт"
    EXPECT_TRUE(w.Menu.N22);   // "Менять сутки автоматически"
    EXPECT_FALSE(w.Menu.N19);  // "Ночь" is ticked, not "День"
    EXPECT_TRUE(w.Menu.N20());
    EXPECT_FALSE(w.Menu.N40);  // "Ничего не рисовать"
    EXPECT_FALSE(w.Menu.N5);   // "Показывать подводный мир"
    EXPECT_TRUE(w.Menu.N30);   // "Показывать Чудищ"
}

// A zero state is a usable start and gives a nonzero first output.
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
    // An output is taken before reseeding to show that Reseed replaces the state entirely and
    // leaves no trace of earlier use.
    r.Next();
    r.Reseed(1234567);
    EXPECT_EQ(r.State(), 1234567u);
    EXPECT_EQ(r.Next(), 6457827717110365317ULL);
    EXPECT_EQ(r.Next(), 3203168211198807973ULL);
    EXPECT_EQ(r.Next(), 9817491932198370423ULL);

    // Constructing with a seed must start the same sequence as reseeding with it.
    Random constructed(1234567);
    EXPECT_EQ(constructed.Next(), 6457827717110365317ULL);
}

TEST(RandomTest, BelowScalesTheHighHalfOfExactlyOneOutput) {
    // Takes in 0, 1, powers of two, and the largest 32-bit value, where the product below comes
    // closest to overflowing.
    const std::uint32_t ns[] = {0u, 1u, 2u, 3u, 48u, 590u, 609u, 1000u, 0x80000000u, 0xFFFFFFFFu};
    Random r(42);
    Random replay(42);
    for (int round = 0; round < 50; ++round) {
        for (std::uint32_t n : ns) {
            const std::uint64_t x = replay.Next();
            // The top 32 bits of the output, as a fraction of 2^32, are scaled to n: for a high
            // half of 0x80000000 and n = 1000 the result is 500. The product of two 32-bit values
            // fits in 64 bits, so nothing is lost.
            const std::uint32_t want = static_cast<std::uint32_t>(((x >> 32) * n) >> 32);
            EXPECT_EQ(r.Below(n), want) << "n " << n;
            // Equal states after a single Next on the replay prove that Below took exactly one
            // output, whatever n was.
            EXPECT_EQ(r.State(), replay.State());
        }
    }
}

// Because a call with 0 still advances the generator, the numbers that follow do not depend on
// whether n happened to be 0.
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
        // Every value seen is below n, so n different values mean that each one came up, 0 and n -
        // 1 included. Even for 48 that is about 41 draws a value, and the fixed seed keeps the
        // outcome the same on each run.
        EXPECT_EQ(seen.size(), n) << "n " << n;
    }
}

}  // namespace
}  // namespace tirhan
