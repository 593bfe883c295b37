/*
 * Checks one division of a creature in a small world built by hand: what parent and newborn
 * receive, how the contact table and danger flags grow, when the cue sounds, and how later passes
 * treat the pair. The generator's state is fixed before the call, so a test can replay the same
 * draws on a second generator and compare both the values and the end state. Where a range is at
 * stake, many seeds are run and the distinct results collected. The parent keeps its index and the
 * newborn is appended after the last creature.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "sim/simulation.h"
#include "tests/test_support.h"

namespace tirhan {
namespace {

using testing::kDivCue;
using testing::MakeCreature;
using testing::MakeWorld;
using testing::RecordingHost;
using testing::SameBits;

Creature Parent(Word size = 15, Word color = 20) {
    Creature c = MakeCreature(320, 300, 0.5L, -1.25L, size, color, 1234);
    return c;
}

// Three creatures, the parent in the middle, with an irregular pattern of marks and flags.
World ThreeCreatureWorld(const Creature& parent) {
    World w = MakeWorld(
        {MakeCreature(100, 100, 1, 1, 5, 3), parent, MakeCreature(500, 100, -2, 1, 6, 40)});
    w.DangerFlags = {1, 0, 1};
    const std::uint8_t marks[3][3] = {{1, 0, 1}, {0, 0, 1}, {1, 1, 0}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            w.Contacts(r, c) = marks[r][c];
        }
    }
    return w;
}

struct Expected {
    Extended newbornVX = 0;
    Extended newbornVY = 0;
    Word newbornSize = 0;
    Word parentSize = 0;
    Word parentColor = 0;
    Word newbornColor = 0;
    std::uint64_t stateAfter = 0;
};

// Works out a mutated colour from c and amplitude a with a single draw, in one of three ranges.
// For an amplitude above 23 no colour can meet the first condition, since a would exceed 47 - a.
Word Mutate(Random& r, int c, int a) {
    int v;
    if (c >= a && c <= 47 - a) {
        // Below(n) yields 0 to n - 1, so colour 20 with amplitude 1 gives 21 minus 0, 1 or 2, that
        // is 19 to 21.
        v = c + a - static_cast<int>(r.Below(2 * a + 1));
    } else if (c < a) {
        // Near the low edge the range no longer depends on c and is one value wider: amplitude 10
        // gives 0 to 21 for colour 0 and colour 9 alike.
        v = static_cast<int>(r.Below(2 * a + 2));
    } else {
        v = 47 - static_cast<int>(r.Below(2 * a + 2));
    }
    // Up to amplitude 23 the clamp changes nothing, as 2 * 23 + 1 is 47. v is a signed int because
    // 47 - 61 = -14 must survive until it is clamped to 0.
    return static_cast<Word>(std::clamp(v, 0, 47));
}

// The draws of a division replayed from the generator's state: newborn VX, newborn VY, the
// newborn's radius (without strict halving), the parent's colour, the newborn's colour.
Expected Replay(std::uint64_t state, const Creature& parent, Word maxSize, bool strict,
                Word amplitude) {
    // This generator is separate from the world's, so a replay leaves the world's state alone. The
    // Below calls must keep their order, as a result depends on how many draws came before it.
    Random r(state);
    Expected e;
    e.newbornVX = r.Below(2) == 0 ? 1.0L : -2.0L;
    e.newbornVY = r.Below(2) == 0 ? 1.0L : -2.0L;
    if (strict) {
        // Integer halving comes before the factor: 15 gives 7, then 9.8, rounded to 10, the same
        // as for 14. No draw is made here, so the colours take the third and fourth draws; without
        // strict halving they take the fourth and fifth.
        const Word h = parent.Size / 2;
        e.newbornSize = static_cast<Word>(RoundToInt(static_cast<Extended>(h) * 1.4L));
        e.parentSize = e.newbornSize;
    } else {
        // With maxSize 15 this is 1 to 14. The parent gets the remainder, which stays at least 1
        // as long as its radius is not below maxSize.
        e.newbornSize = static_cast<Word>(r.Below(maxSize - 1) + 1);
        e.parentSize = static_cast<Word>(parent.Size - e.newbornSize);
    }
    // Both colours start from the parent's old colour; the newborn's does not build on the
    // parent's new one.
    e.parentColor = Mutate(r, parent.Color, amplitude);
    e.newbornColor = Mutate(r, parent.Color, amplitude);
    e.stateAfter = r.State();
    return e;
}

// Neighbouring radii share a result: 8 and 9 both halve to 4, times 1.4 is 5.6, rounded to 6.
TEST(DivisionTest, StrictHalvingTable) {
    const Word want[] = {3, 3, 4, 4, 6, 6, 7, 7, 8, 8, 10, 10};
    for (Word size = 4; size <= 15; ++size) {
        World w = MakeWorld({Parent(size)});
        w.StrictHalving = 1;
        w.MaxSize = 4;
        RecordingHost host(&w);
        DivideCreature(w, host, 0);
        ASSERT_EQ(w.CreatureCount, 2);
        EXPECT_EQ(w.Creatures[0].Size, want[size - 4]) << "parent size " << size;
        EXPECT_EQ(w.Creatures[1].Size, want[size - 4]) << "parent size " << size;
    }
}

TEST(DivisionTest, WithoutStrictHalvingTheRadiiAddUp) {
    // Radius 19 lies above MaxSize 15 and still expects newborns of 1 to 14: the range follows
    // MaxSize, and the parent keeps the rest, 5 to 18.
    for (Word parentSize : {Word{15}, Word{19}}) {
        std::set<Word> newborns;
        for (std::uint64_t seed = 1; seed <= 300; ++seed) {
            World w = MakeWorld({Parent(parentSize)});
            w.StrictHalving = 0;
            w.MaxSize = 15;
            w.Rng.Reseed(seed);
            RecordingHost host(&w);
            DivideCreature(w, host, 0);
            const Word newborn = w.Creatures[1].Size;
            ASSERT_GE(newborn, 1);
            ASSERT_LE(newborn, 14);
            EXPECT_EQ(w.Creatures[0].Size + newborn, parentSize);
            newborns.insert(newborn);
        }
        EXPECT_EQ(newborns.size(), 14u) << "parent size " << parentSize;
    }
}

TEST(DivisionTest, ParentGivesUpTheNewbornsVelocity) {
    World w = MakeWorld({Parent()});
    w.Rng.Reseed(testing::StateForCoins({0, 1}));  // newborn (1, -2)
    RecordingHost host(&w);
    DivideCreature(w, host, 0);
    EXPECT_EQ(w.Creatures[1].VX, 1);
    EXPECT_EQ(w.Creatures[1].VY, -2);
    // The parent keeps its old velocity minus the newborn's: 0.5 - 1 = -0.5 and -1.25 - (-2) =
    // 0.75.
    EXPECT_EQ(w.Creatures[0].VX, -0.5L);
    EXPECT_EQ(w.Creatures[0].VY, 0.75L);
}

TEST(DivisionTest, FreshVelocityComponentsAreOneOrMinusTwo) {
    std::set<long double> vxs;
    std::set<long double> vys;
    for (std::uint64_t seed = 1; seed <= 64; ++seed) {
        World w = MakeWorld({MakeCreature(320, 300, 0.1L, 0.3L, 15, 20)});
        w.Rng.Reseed(seed);
        RecordingHost host(&w);
        DivideCreature(w, host, 0);
        const Creature& nb = w.Creatures[1];
        EXPECT_TRUE(nb.VX == 1 || nb.VX == -2);
        EXPECT_TRUE(nb.VY == 1 || nb.VY == -2);
        EXPECT_TRUE(SameBits(w.Creatures[0].VX, 0.1L - nb.VX));
        EXPECT_TRUE(SameBits(w.Creatures[0].VY, 0.3L - nb.VY));
        vxs.insert(nb.VX);
        vys.insert(nb.VY);
    }
    EXPECT_EQ(vxs.size(), 2u);
    EXPECT_EQ(vys.size(), 2u);
}

TEST(DivisionTest, DrawsComeInTheStatedOrder) {
    struct Case {
        bool strict;
        Word amplitude;
        Word color;
    };
    const Case cases[] = {{true, 1, 20},   {false, 1, 20}, {false, 10, 20}, {true, 10, 3},
                          {false, 10, 44}, {false, 1, 0},  {true, 1, 47}};
    for (const Case& cs : cases) {
        for (std::uint64_t seed = 1; seed <= 40; ++seed) {
            const Creature parent = Parent(15, cs.color);
            World w = MakeWorld({parent});
            w.StrictHalving = cs.strict ? 1 : 0;
            w.MutationAmplitude = cs.amplitude;
            w.Rng.Reseed(seed * 104729);
            // Must come before the division, which moves the world's generator on. The 15 has to
            // equal the world's MaxSize, which this test leaves as MakeWorld set it.
            const Expected e = Replay(w.Rng.State(), parent, 15, cs.strict, cs.amplitude);
            RecordingHost host(&w);
            DivideCreature(w, host, 0);
            const Creature& p = w.Creatures[0];
            const Creature& nb = w.Creatures[1];
            EXPECT_TRUE(SameBits(nb.VX, e.newbornVX));
            EXPECT_TRUE(SameBits(nb.VY, e.newbornVY));
            EXPECT_EQ(nb.Size, e.newbornSize);
            EXPECT_EQ(p.Size, e.parentSize);
            EXPECT_EQ(p.Color, e.parentColor) << "seed " << seed;
            EXPECT_EQ(nb.Color, e.newbornColor) << "seed " << seed;
            EXPECT_EQ(w.Rng.State(), e.stateAfter);
        }
    }
}

struct MutationCase {
    Word amplitude;
    Word color;
    int lo;
    int hi;
};
void PrintTo(const MutationCase& c, std::ostream* os) {
    *os << "amplitude " << c.amplitude << ", colour " << c.color;
}

class MutationRangeTest : public ::testing::TestWithParam<MutationCase> {};

TEST_P(MutationRangeTest, BothColoursFillTheRangeAndStayInIt) {
    const MutationCase mc = GetParam();
    std::set<int> parents;
    std::set<int> newborns;
    for (std::uint64_t seed = 1; seed <= 600; ++seed) {
        World w = MakeWorld({Parent(15, mc.color)});
        w.MutationAmplitude = mc.amplitude;
        w.Rng.Reseed(seed);
        RecordingHost host(&w);
        DivideCreature(w, host, 0);
        const int p = w.Creatures[0].Color;
        const int nb = w.Creatures[1].Color;
        ASSERT_GE(p, mc.lo);
        ASSERT_LE(p, mc.hi);
        ASSERT_GE(nb, mc.lo);
        ASSERT_LE(nb, mc.hi);
        parents.insert(p);
        newborns.insert(nb);
    }
    // The asserts above show that nothing falls outside the range, this count that nothing in it
    // is left out: for amplitude 1 and colour 0, the range 0 to 3 must yield 4 distinct colours.
    const std::size_t width = static_cast<std::size_t>(mc.hi - mc.lo + 1);
    EXPECT_EQ(parents.size(), width);
    EXPECT_EQ(newborns.size(), width);
}

// The cases stand on both sides of each edge zone: with amplitude 10, colour 10 still has the
// middle range 0 to 20, while colour 9 has 0 to 21.
INSTANTIATE_TEST_SUITE_P(Ranges, MutationRangeTest,
                         ::testing::Values(MutationCase{1, 0, 0, 3}, MutationCase{1, 1, 0, 2},
                                           MutationCase{1, 20, 19, 21}, MutationCase{1, 46, 45, 47},
                                           MutationCase{1, 47, 44, 47}, MutationCase{10, 10, 0, 20},
                                           MutationCase{10, 25, 15, 35},
                                           MutationCase{10, 37, 27, 47}, MutationCase{10, 9, 0, 21},
                                           MutationCase{10, 38, 26, 47}, MutationCase{10, 0, 0, 21},
                                           MutationCase{10, 47, 26, 47}));

TEST(DivisionTest, AmplitudeAbove23IsClampedIntoTheColourRange) {
    // Amplitude 30: colour 5 takes random(62), colour 40 takes 47 - random(62); each result is
    // clamped into 0..47.
    for (Word color : {Word{5}, Word{40}}) {
        bool sawClamp = false;
        for (std::uint64_t seed = 1; seed <= 200; ++seed) {
            const Creature parent = Parent(15, color);
            World w = MakeWorld({parent});
            w.MutationAmplitude = 30;
            w.Rng.Reseed(seed);
            // The seed itself serves as the state to replay from. Strict halving is passed as true
            // to match the setting MakeWorld leaves; a radius draw in between would shift both
            // colours.
            const Expected e = Replay(seed, parent, 15, true, 30);
            RecordingHost host(&w);
            DivideCreature(w, host, 0);
            EXPECT_EQ(w.Creatures[0].Color, e.parentColor);
            EXPECT_EQ(w.Creatures[1].Color, e.newbornColor);
            EXPECT_LE(w.Creatures[0].Color, 47);
            EXPECT_LE(w.Creatures[1].Color, 47);
            EXPECT_EQ(w.Rng.State(), e.stateAfter);
            // For colour 5 the draws 47 to 61, 15 of the 62, end at 47; for colour 40 the same
            // draws end at 0.
            const Word edge = color == 5 ? 47 : 0;
            sawClamp = sawClamp || w.Creatures[0].Color == edge || w.Creatures[1].Color == edge;
        }
        EXPECT_TRUE(sawClamp) << "colour " << color;
    }
}

TEST(DivisionTest, NewbornIsAppendedAsATouchingCopy) {
    Creature parent = Parent(15, 20);
    parent.EatenPhase = 0;
    World w = ThreeCreatureWorld(parent);
    const World before = w;
    RecordingHost host(&w);
    DivideCreature(w, host, 1);

    ASSERT_EQ(w.CreatureCount, 4);
    ASSERT_EQ(w.Creatures.size(), 4u);
    ASSERT_EQ(w.DangerFlags.size(), 4u);
    ASSERT_EQ(w.Contacts.Size(), 4u);
    const Creature& nb = w.Creatures[3];
    EXPECT_EQ(nb.X, 320);
    EXPECT_EQ(nb.Y, 300);
    EXPECT_EQ(nb.HungerClock, 1234);
    EXPECT_EQ(nb.EatenFrame, 0);
    EXPECT_EQ(nb.EatenPhase, 0);
    EXPECT_EQ(w.DangerFlags, (std::vector<Flag>{1, 0, 1, 0}));

    // The others are untouched; the parent keeps its place, position and clock.
    EXPECT_TRUE(testing::SameCreature(w.Creatures[0], before.Creatures[0]));
    EXPECT_TRUE(testing::SameCreature(w.Creatures[2], before.Creatures[2]));
    EXPECT_EQ(w.Creatures[1].X, 320);
    EXPECT_EQ(w.Creatures[1].Y, 300);
    EXPECT_EQ(w.Creatures[1].HungerClock, 1234);

    for (std::size_t r = 0; r < 4; ++r) {
        for (std::size_t c = 0; c < 4; ++c) {
            // The new row and column are all ones, though creatures 0 and 2 lie far from the
            // newborn and the parent's own row is 0, 0, 1; the old marks stay as they were.
            const std::uint8_t want = (r == 3 || c == 3) ? 1 : before.Contacts(r, c);
            EXPECT_EQ(w.Contacts(r, c), want) << r << "," << c;
        }
    }
}

TEST(DivisionTest, TheCueComesFirst) {
    World w = ThreeCreatureWorld(Parent());
    const std::uint64_t state = w.Rng.State();
    RecordingHost host(&w);
    DivideCreature(w, host, 1);
    ASSERT_EQ(host.cues.size(), 1u);
    EXPECT_EQ(host.cues[0].file, kDivCue);
    EXPECT_EQ(host.cues[0].countAtCue, 3);         // before the count grows
    EXPECT_EQ(host.cues[0].rngStateAtCue, state);  // before any draw
}

// Both creatures lie on the same spot after a division. The collision pass must leave the pair's
// velocities alone, and their contact mark must survive it.
TEST(DivisionTest, ParentAndNewbornDoNotBounceOffEachOther) {
    World w = MakeWorld({Parent()});
    RecordingHost host(&w);
    DivideCreature(w, host, 0);
    const World afterDivision = w;
    CollideCreatures(w);
    EXPECT_TRUE(testing::SameWorld(w, afterDivision));
    EXPECT_EQ(w.Contacts(0, 1), 1);
}

TEST(DivisionTest, NewbornSharesTheParentsHungerStep) {
    World w = MakeWorld({MakeCreature(320, 200, 0, 0, 15, 20, 3)});
    RecordingHost host(&w);
    DivideCreature(w, host, 0);
    // The division left the two with different velocities; clearing them gives both the same
    // motion, so that the hunger clock is what the test compares.
    w.Creatures[0].VX = w.Creatures[0].VY = 0;
    w.Creatures[1].VX = w.Creatures[1].VY = 0;
    const Word sizes[] = {w.Creatures[0].Size, w.Creatures[1].Size};
    for (int turn = 0; turn < 4; ++turn) {
        MoveCreatures(w, host);
    }
    // Starting from the copied clock 3, exactly one hunger step falls within the four turns, and
    // it costs each creature one unit of radius.
    EXPECT_EQ(w.Creatures[0].Size, sizes[0] - 1);
    EXPECT_EQ(w.Creatures[1].Size, sizes[1] - 1);
    EXPECT_EQ(w.Creatures[0].HungerClock, w.Creatures[1].HungerClock);
}

}  // namespace
}  // namespace tirhan
