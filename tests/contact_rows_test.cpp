// The contact marks in row form: the rows list exactly the touching pairs, in the one form
// (longest prefixes), and marks restored from them are the same marks.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "sim/contact_matrix.h"
#include "sim/world.h"
#include "tests/test_support.h"

namespace tirhan {
namespace {

using testing::MakeCreature;

using PairSet = std::set<std::pair<std::size_t, std::size_t>>;

// Holds ContactMatrix to its two written forms, ContactRows and ContactPlaces. MarkedPairs and
// RowPairs turn marks and rows into sets of (low, high) pairs that can be compared directly, while
// ExpectFaithfulRows and ExpectFaithfulPlaces add the rules of order and the way back through
// Restore. Both checkers run over the hand-built matrices of kRowsCases and after each step of a
// random walk through passes, births, removals and single edits. The remaining tests fix the
// budget of RowsWithin, the place form of a crowd and the rows of a filled matrix.
PairSet MarkedPairs(const ContactMatrix& m) {
    PairSet pairs;
    for (std::size_t j = 0; j < m.Size(); ++j) {
        for (std::size_t i = 0; i < j; ++i) {
            if (m.Touching(i, j)) {
                pairs.emplace(i, j);
            }
        }
    }
    return pairs;
}

// A prefix stands for the pairs of its creature with the creatures numbered under `below`:
// creature 4 with below 3 gives (0,4), (1,4) and (2,4). The set swallows repeats, so
// ExpectFaithfulRows checks the order of the lists separately.
PairSet RowPairs(const ContactRows& rows) {
    PairSet pairs;
    for (const ContactRows::Prefix& p : rows.prefixes) {
        for (std::size_t i = 0; i < p.below; ++i) {
            pairs.emplace(i, p.creature);
        }
    }
    for (const ContactRows::Pair& p : rows.pairs) {
        pairs.emplace(p.low, p.high);
    }
    return pairs;
}

// The rows say what the marks say, in their one form, and come back as the same marks.
void ExpectFaithfulRows(const ContactMatrix& m, const std::string& what) {
    SCOPED_TRACE(what);
    const ContactRows rows = m.Rows(m.Size());
    EXPECT_EQ(RowPairs(rows), MarkedPairs(m));
    for (const ContactRows::Prefix& p : rows.prefixes) {
        // An empty prefix is never listed, and creature j has only j creatures before it, so
        // `below` can be at most j.
        EXPECT_TRUE(p.below > 0 && p.below <= p.creature);
        // Longest: the next creature down the row does not touch.
        if (p.below < p.creature) {
            EXPECT_FALSE(m.Touching(p.below, p.creature)) << p.creature;
        }
    }
    for (std::size_t k = 1; k < rows.prefixes.size(); ++k) {
        // Strictly ascending, which also means no creature has two prefixes.
        EXPECT_LT(rows.prefixes[k - 1].creature, rows.prefixes[k].creature);
    }
    for (std::size_t k = 1; k < rows.pairs.size(); ++k) {
        const auto& a = rows.pairs[k - 1];
        const auto& b = rows.pairs[k];
        // Ordered by low, then by high, and strictly, so a repeated pair fails here too.
        EXPECT_TRUE(a.low < b.low || (a.low == b.low && a.high < b.high));
    }
    ContactMatrix restored;
    restored.Restore(m.Size(), rows);
    EXPECT_TRUE(restored == m);
    EXPECT_TRUE(restored.Consistent());
    // Writing the restored marks must give the same rows again, or saving, loading and saving
    // would change a file.
    EXPECT_EQ(restored.Rows(restored.Size()), rows);
}

// The place form lists each pair once, ascending, only where the places and reaches say the
// opposite; it comes back as the same marks and is written again the same.
void ExpectFaithfulPlaces(const ContactMatrix& m, const std::string& what) {
    SCOPED_TRACE(what);
    const ContactPlaces form = m.PlaceForm(m.Size());
    // An assertion that stops the check, because the loops below index `places` by creature
    // number.
    ASSERT_EQ(form.places.size(), m.Size());
    // Both exception lists obey the same rules; only the expected mark differs, set for `touching`
    // and clear for `apart`.
    for (const bool touching : {true, false}) {
        const std::vector<ContactRows::Pair>& pairs = touching ? form.touching : form.apart;
        for (std::size_t k = 0; k < pairs.size(); ++k) {
            const ContactRows::Pair& p = pairs[k];
            // This and the next line stop the check before a bad number is used as an index.
            ASSERT_LT(p.low, p.high);
            ASSERT_LT(p.high, m.Size());
            EXPECT_EQ(m.Touching(p.low, p.high), touching);
            // A listed pair must be a real exception: what the two places and reaches say has to
            // be the opposite of the mark.
            EXPECT_NE(
                ContactMatrix::PlacesTouch(form.places[p.low], form.places[p.high], p.low, p.high),
                touching);
            if (k > 0) {
                const ContactRows::Pair& q = pairs[k - 1];
                EXPECT_TRUE(q.low < p.low || (q.low == p.low && q.high < p.high));
            }
        }
    }
    ContactMatrix restored;
    restored.Restore(form);
    EXPECT_TRUE(restored == m);
    EXPECT_TRUE(restored.Consistent());
    EXPECT_EQ(restored.PlaceForm(restored.Size()), form);
    // Either form, read back, gives the other as it was.
    EXPECT_EQ(restored.Rows(restored.Size()), m.Rows(m.Size()));
}

// Scatters n creatures over a square around (300, 200), up to `spread` away on each axis, with
// sizes 1 to 9. A small spread crowds them so that many touch, a large one leaves gaps. The
// generator is taken by reference, so successive calls give different clusters.
std::vector<Creature> Cluster(std::size_t n, std::mt19937& rng, std::int32_t spread) {
    std::vector<Creature> creatures;
    std::uniform_int_distribution<std::int32_t> at(-spread, spread);
    std::uniform_int_distribution<int> size(1, 9);
    for (std::size_t k = 0; k < n; ++k) {
        creatures.push_back(
            MakeCreature(300 + at(rng), 200 + at(rng), 1, 1, static_cast<Word>(size(rng))));
    }
    return creatures;
}

// The name becomes part of the test's name, so it may hold only letters and digits. `make` builds
// a new matrix on each call, so the tests do not share one.
struct RowsCase {
    const char* name;
    std::function<ContactMatrix()> make;
};

class ContactRowsCases : public ::testing::TestWithParam<RowsCase> {};

TEST_P(ContactRowsCases, ListExactlyTheTouchingPairs) {
    ExpectFaithfulRows(GetParam().make(), GetParam().name);
}

TEST_P(ContactRowsCases, ComeBackFromThePlaceForm) {
    ExpectFaithfulPlaces(GetParam().make(), GetParam().name);
}

TEST_P(ContactRowsCases, WithinABudgetAreTheRowsOrNothing) {
    const ContactMatrix m = GetParam().make();
    const ContactRows rows = m.Rows(m.Size());
    // With no practical limit the rows must be there; an empty optional would compare unequal to
    // them.
    EXPECT_EQ(m.RowsWithin(m.Size(), std::numeric_limits<std::size_t>::max()), rows);
    // The pairs gathered are at least the pairs listed; any budget gives the rows or nothing.
    for (std::size_t budget = 0; budget <= rows.pairs.size() + 40; ++budget) {
        const std::optional<ContactRows> within = m.RowsWithin(m.Size(), budget);
        // A budget under the number of listed pairs can never be enough. From that number on both
        // answers are allowed, because pairs later taken into a prefix use up budget too; but rows
        // that do come must be the full ones.
        if (budget < rows.pairs.size()) {
            EXPECT_FALSE(within) << budget;
        } else if (within) {
            EXPECT_EQ(*within, rows) << budget;
        }
    }
}

const RowsCase kRowsCases[] = {
    {"EverybodyAfterAFill",
     [] {
         ContactMatrix m;
         m.Resize(7);
         m.Fill(1);
         return m;
     }},
    {"NobodyAfterAResize",
     [] {
         ContactMatrix m;
         m.Resize(5);
         return m;
     }},
    {"PlacesOfAPass",
     [] {
         std::mt19937 rng(3);
         const std::vector<Creature> creatures = Cluster(40, rng, 40);
         ContactMatrix m;
         // Record is handed only a pointer, so the size must be set beforehand to say how many
         // creatures to read.
         m.Resize(creatures.size());
         m.Record(creatures.data());
         return m;
     }},
    {"NewbornAfterAPass",
     [] {
         std::mt19937 rng(4);
         const std::vector<Creature> creatures = Cluster(20, rng, 60);
         ContactMatrix m;
         m.Resize(creatures.size());
         m.Record(creatures.data());
         // One more creature after the pass, number 20: it has no place from that pass and touches
         // the others only through TouchEverybody.
         m.Resize(21);
         m.TouchEverybody(20);
         return m;
     }},
    {"GapsOfRemovals",
     [] {
         ContactMatrix m;
         m.Resize(6);
         m.Fill(1);
         // Removals between growths, one from the middle and one from the front, so that numbers
         // shift after marks were set; the last Resize then adds creatures that are given no
         // touch.
         m.Remove(2);
         m.Resize(6);
         m.TouchEverybody(5);
         m.Remove(0);
         m.Resize(7);
         return m;
     }},
    {"HandClearedInsideAPrefix",
     [] {
         ContactMatrix m;
         m.Resize(6);
         m.Fill(1);
         // Three holes in a full matrix. Creature 4 keeps a prefix of 1 and the pairs (2,4) and
         // (3,4); creature 3 loses its very first touch, so it has no prefix, only (1,3) and
         // (2,3); creature 5 keeps a prefix of 2 and the pairs (3,5) and (4,5).
         m.SetEntry(1, 4, 0);
         m.SetEntry(0, 3, 0);
         m.SetEntry(2, 5, 0);
         return m;
     }},
    {"OlderCreatureTouchesEverybody",
     [] {
         std::mt19937 rng(5);
         const std::vector<Creature> creatures = Cluster(12, rng, 200);
         ContactMatrix m;
         m.Resize(creatures.size());
         m.Record(creatures.data());
         // Creature 3 of 12 has others both before and after it, unlike a newborn, which is last.
         m.TouchEverybody(3);
         return m;
     }},
    {"FarFlungAndHugePlaces",
     [] {
         // The x values lie up to 4000000000 apart, more than 32 bits with a sign can hold, and
         // the two big creatures differ by 100000 and 50000, whose squares overflow 32 bits as
         // well. The last two share one point with size 0, the limit case of distance against
         // size.
         std::vector<Creature> creatures = {MakeCreature(-2000000000, 5, 1, 1, 3),
                                            MakeCreature(-1999999995, 5, 1, 1, 2),
                                            MakeCreature(2000000000, -2000000000, 1, 1, 60000),
                                            MakeCreature(1999900000, -1999950000, 1, 1, 60000),
                                            MakeCreature(0, 0, 1, 1, 0),
                                            MakeCreature(0, 0, 1, 1, 0)};
         ContactMatrix m;
         m.Resize(creatures.size());
         m.Record(creatures.data());
         return m;
     }},
};

INSTANTIATE_TEST_SUITE_P(Marks, ContactRowsCases, ::testing::ValuesIn(kRowsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Whatever a population goes through, between passes and across them, `check` holds after every
// step.
void WalkThePopulation(const std::function<void(const ContactMatrix&, const std::string&)>& check) {
    // With a fixed seed the same build repeats the same walk, so the run and step in the trace are
    // enough to find a failure again.
    std::mt19937 rng(11);
    for (int run = 0; run < 60; ++run) {
        ContactMatrix m;
        std::vector<Creature> creatures = Cluster(1 + rng() % 12, rng, 30);
        m.Resize(creatures.size());
        // Starts with either everybody touching or nobody.
        m.Fill(rng() % 2);
        for (int step = 0; step < 12; ++step) {
            switch (rng() % 5) {
                case 0:
                    // A new pass: as many fresh places as the matrix now counts, since Record
                    // reads that many from the pointer.
                    creatures = Cluster(m.Size(), rng, 30);
                    m.Settle();
                    m.Record(creatures.data());
                    break;
                case 1:
                    m.Resize(m.Size() + 1);
                    // A birth: the newcomer is the last number and touches all before it.
                    m.TouchEverybody(m.Size() - 1);
                    break;
                case 2:
                    // Keeps at least one creature, so the matrix never becomes empty during the
                    // walk.
                    if (m.Size() > 1) {
                        m.Remove(rng() % m.Size());
                    }
                    break;
                case 3:
                    if (m.Size() > 1) {
                        // A pair needs two creatures. j runs from 1 to Size() - 1 and the other
                        // number from 0 to j - 1, so the low one comes first and neither remainder
                        // divides by zero.
                        const std::size_t j = 1 + rng() % (m.Size() - 1);
                        m.SetEntry(rng() % j, j, rng() % 2);
                    }
                    break;
                default:
                    // Grows without a touch, which leaves a creature with neither place nor reach.
                    m.Resize(m.Size() + 1);
                    break;
            }
            check(m, "run " + std::to_string(run) + " step " + std::to_string(step));
            // An ASSERT inside `check` leaves only `check`, so the walk looks for failures itself
            // and stops at the first.
            if (::testing::Test::HasFailure()) {
                return;
            }
        }
    }
}

TEST(ContactRows, FollowEveryChangeOfThePopulation) {
    WalkThePopulation(ExpectFaithfulRows);
}

TEST(ContactPlaces, FollowEveryChangeOfThePopulation) {
    WalkThePopulation(ExpectFaithfulPlaces);
}

// The budget counts every pair the rows gather, those a prefix then takes in as well.
TEST(ContactRows, WithinABudgetCountEveryPairGathered) {
    const std::vector<Creature> together = {MakeCreature(50, 50, 1, 1, 5),
                                            MakeCreature(51, 50, 1, 1, 5),
                                            MakeCreature(50, 52, 1, 1, 5)};
    ContactMatrix m;
    m.Resize(together.size());
    m.Record(together.data());
    ASSERT_TRUE(m.RowsWithin(3, 3));
    // Creature 1 gathers one pair and creature 2 gathers two, 3 in all. Each row is then a full
    // prefix, so no pair stays listed, yet a budget of 2 is still too small.
    EXPECT_TRUE(m.RowsWithin(3, 3)->pairs.empty());  // two prefixes
    EXPECT_FALSE(m.RowsWithin(3, 2));
}

// A crowd after a pass: nothing but places, however many pairs touch, and the marks beyond the
// counted creatures are left out.
TEST(ContactPlaces, OfACrowdAreItsPlacesAlone) {
    std::mt19937 rng(9);
    const std::vector<Creature> crowd = Cluster(300, rng, 10);
    ContactMatrix m;
    m.Resize(crowd.size());
    m.Record(crowd.data());
    // Only the first 200 of the 300 creatures are counted, so the form must hold 200 places and no
    // exception about the others.
    const ContactPlaces form = m.PlaceForm(200);
    ASSERT_EQ(form.places.size(), 200u);
    EXPECT_TRUE(form.touching.empty() && form.apart.empty());
    EXPECT_EQ(form.places[7].x, crowd[7].X);
    EXPECT_EQ(form.places[7].size, crowd[7].Size);
    // The same marks in row form need over 10000 separate pairs, out of 300 × 299 / 2 = 44850
    // possible ones.
    EXPECT_GT(m.Rows(300).pairs.size(), 10000u);
    // A newborn touches everybody: its reach covers the counted creatures only.
    m.Resize(301);
    m.TouchEverybody(300);
    // A reach is a bound on creature numbers: 301 takes in the numbers 0 to 300. With 250 counted,
    // the newborn is left out and must leave no trace in the reach of creature 249.
    EXPECT_EQ(m.PlaceForm(301).places[300].reach, 301u);
    EXPECT_EQ(m.PlaceForm(250).places[249].reach, 0u);
}

TEST(ContactRows, OfAFreshlySeededWorldAreOnePrefixPerCreature) {
    ContactMatrix m;
    m.Resize(480);
    m.Fill(1);
    const ContactRows rows = m.Rows(480);
    // Creature 0 has nobody before it and so no prefix, which makes 479 for 480 creatures.
    EXPECT_EQ(rows.prefixes.size(), 479u);
    EXPECT_TRUE(rows.pairs.empty());
}

}  // namespace
}  // namespace tirhan
