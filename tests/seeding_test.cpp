/*
 * Runs SeedWorld and FreshVelocityComponent and compares the outcome with what is expected,
 * floating values bit by bit. Several seeding tests begin with LivedInWorld, whose values differ
 * from those seeding writes, so a missing write shows as a leftover. The range tests begin with
 * ProgramStartWorld and gather results over several seeds. The host supplies the generator's seed
 * and records calls, and ReplaySeeding repeats the random draws on a second generator started from
 * that seed, so its order of draws has to stay in step with SeedWorld's.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "sim/simulation.h"
#include "tests/test_support.h"

namespace tirhan {
namespace {

using testing::RecordingHost;
using testing::SameBits;
using testing::SameWorld;

// A world that has been running for a while, with every field away from what seeding sets, so
// that each write of seeding shows.
World LivedInWorld() {
    std::vector<Creature> old;
    // Six records let later tests grow the population to eight and shrink it to three or one.
    for (int k = 0; k < 6; ++k) {
        Creature c = testing::MakeCreature(500 + k, 400 + k, 0.25L, -0.75L, 40, 47, 7);
        c.EatenFrame = 9;
        c.EatenPhase = 1;
        old.push_back(c);
    }
    World w = testing::MakeWorld(old);
    // The number of flags has to match the six creatures above. Flags of 1 and contact marks of 0
    // are the opposite of what seeding writes for a new population.
    w.DangerFlags.assign(6, 1);
    w.Contacts.Fill(0);
    w.MaxSize = 9;
    w.FoodStock = 123;
    w.FoodCountdown = 17;
    w.FoodPeriod = 3;
    w.FoodGrowth = 9;
    w.CreaturesFeed = 0;
    w.CreatureAppetite = 6;
    w.StarveTime = 40020;
    w.MutationAmplitude = 8;
    w.MonstersFeed = 0;
    w.MonsterAppetite = 2;
    w.MonsterAppetiteNow = 3;
    testing::SetCurve(w, 80, 1, 70, 5);
    w.DeathCount = 555;
    w.DayClock = 321;
    w.MonsterClock = 12;
    w.MonsterX = 444;
    w.SoundOn = 1;
    w.ShowPalette = 1;
    w.SourceDir = "/elsewhere/Source/";
    w.Menu.N5 = true;
    w.Menu.N15 = true;
    w.Menu.N19 = true;
    w.Menu.N21 = true;
    w.Menu.N22 = false;
    w.Menu.N23 = true;
    w.Menu.N28 = true;
    w.Menu.N30 = false;
    w.Menu.N34 = true;
    w.Menu.N40 = true;
    w.Menu.N41 = true;
    // Puts the generator in a state of its own, so seeding that carried on from the old state
    // would not match a replay from the host's seed.
    w.Rng.Reseed(999);
    return w;
}

// Colours that are not named keep a count of 0, and a colour named twice keeps its last number.
// The colour is used directly as an index, so it has to lie in 0..47.
ColorCounts Counts(std::initializer_list<std::pair<int, Word>> entries) {
    ColorCounts counts{};
    for (const auto& [color, n] : entries) {
        counts[color] = n;
    }
    return counts;
}

TEST(SeedingTest, AllZeroCountsChangeNothingAtAll) {
    // An empty request may neither start a stopped world nor stop a running one, so both states
    // are tried. The host's clock is not asked either, which leaves the generator untouched.
    for (Flag active : {Flag{0}, Flag{1}}) {
        World w = LivedInWorld();
        w.WorldActive = active;
        const World before = w;
        RecordingHost host(&w);
        SeedWorld(w, host, 15, ColorCounts{}, 100, 50, 1);
        EXPECT_TRUE(SameWorld(w, before));
        EXPECT_EQ(host.clockSeedCalls, 0);
        EXPECT_TRUE(host.cues.empty());
    }
}

TEST(SeedingTest, SetsTheDefaultsAndTakesTheArguments) {
    World w = LivedInWorld();
    RecordingHost host(&w);
    SeedWorld(w, host, 12, Counts({{3, 2}, {40, 1}}), 777, 50, 1);

    EXPECT_EQ(w.MutationAmplitude, 1);
    EXPECT_EQ(w.MonsterClock, 100);
    EXPECT_EQ(w.MonstersFeed, 1);
    EXPECT_EQ(w.CreaturesFeed, 1);
    EXPECT_EQ(w.CreatureAppetite, 1);
    EXPECT_EQ(w.MonsterAppetite, 15);
    EXPECT_EQ(w.MonsterAppetiteNow, 15);
    EXPECT_FALSE(w.Menu.N23);
    EXPECT_FALSE(w.Menu.N28);
    EXPECT_EQ(w.MaxSize, 12);
    EXPECT_EQ(w.FoodStock, 777);
    EXPECT_EQ(w.FoodPeriod, 50);
    EXPECT_EQ(w.FoodGrowth, 1);
    EXPECT_EQ(w.CurveLeft, 4);
    EXPECT_EQ(w.CurvePeak, 27);
    EXPECT_EQ(w.CurveRight, 4);
    EXPECT_EQ(w.CurveBreak, 23);
    // The curve climbs from 4 to 27 over 24 colours, a slope of 23/24, and falls at the same rate.
    // The bits are compared because a tolerance would hide a division done in a lower precision.
    EXPECT_TRUE(SameBits(w.SlopeLeft, static_cast<Extended>(23) / static_cast<Extended>(24)));
    EXPECT_TRUE(SameBits(w.SlopeRight, static_cast<Extended>(23) / static_cast<Extended>(-24)));
    EXPECT_EQ(w.BaseLeft, 4);
    EXPECT_EQ(SurvivalValue(w, 24), 27);
    EXPECT_EQ(w.DeathCount, 0);
    EXPECT_EQ(w.StarveTime, 2000);
    EXPECT_EQ(w.CreatureCount, 3);
    EXPECT_EQ(w.WorldActive, 1);
    EXPECT_EQ(host.clockSeedCalls, 1);
    EXPECT_TRUE(host.cues.empty());

    // Other arguments are taken as given, not the dialog's constants.
    World other = LivedInWorld();
    // Food 0 is a valid argument and has to overwrite the old 123. The clock calls were counted
    // before this second seeding, so sharing the host does not disturb that check.
    SeedWorld(other, host, 4, Counts({{0, 1}}), 0, 7, 3);
    EXPECT_EQ(other.MaxSize, 4);
    EXPECT_EQ(other.FoodStock, 0);
    EXPECT_EQ(other.FoodPeriod, 7);
    EXPECT_EQ(other.FoodGrowth, 3);
}

TEST(SeedingTest, LeavesTheRestAsItWas) {
    World w = LivedInWorld();
    const World before = w;
    RecordingHost host(&w);
    SeedWorld(w, host, 15, Counts({{10, 4}}), 100, 50, 1);

    // The period goes from 3 to 50 in this call, yet the countdown already running keeps its 17.
    EXPECT_EQ(w.FoodCountdown, before.FoodCountdown);
    EXPECT_EQ(w.DayClock, before.DayClock);
    EXPECT_EQ(w.MonsterX, before.MonsterX);
    EXPECT_EQ(w.SoundOn, before.SoundOn);
    EXPECT_EQ(w.ShowPalette, before.ShowPalette);
    EXPECT_EQ(w.SourceDir, before.SourceDir);
    EXPECT_EQ(w.StrictHalving, before.StrictHalving);
    // Starting from the whole old menu and clearing two marks makes the comparison fail if some
    // other mark moves.
    MenuMarks wantMenu = before.Menu;
    wantMenu.N23 = false;
    wantMenu.N28 = false;
    EXPECT_TRUE(w.Menu == wantMenu);
    EXPECT_TRUE(host.pictureLoads.empty());
}

// Replays the draws of seeding with a generator in the same state.
std::vector<Creature> ReplaySeeding(std::uint64_t seed, Word maxSize, bool strict,
                                    const ColorCounts& counts) {
    // Each creature takes five draws: size, X, Y, VX, VY. Size has to come first because it bounds
    // both position draws, and swapping two draws would give other creatures from the same seed.
    Random r(seed);
    std::vector<Creature> out;
    for (int color = 0; color < 48; ++color) {
        for (int k = 0; k < counts[color]; ++k) {
            Creature c;
            c.Color = static_cast<Word>(color);
            if (strict) {
                // With maxSize 13, h is 6 and Below(7) gives 0..6, so strict sizes run from 6 to
                // 12 and do not reach maxSize. The other branch gives 1..13.
                const Word h = maxSize / 2;
                c.Size = static_cast<Word>(h + r.Below(maxSize - h));
            } else {
                c.Size = static_cast<Word>(1 + r.Below(maxSize));
            }
            // Size 15 leaves Below(579), so X is 10..588, and Below(329), so Y is 10..338. A
            // larger creature has a narrower range, and a size of 180 or more would leave no
            // positive bound for Y.
            c.X = static_cast<std::int32_t>(10 + r.Below(609 - 2 * c.Size));
            c.Y = static_cast<std::int32_t>(10 + r.Below(359 - 2 * c.Size));
            // Separate statements fix the order of the two coins, VX before VY. A drawn 1 means
            // velocity 1 and a drawn 2 means velocity -2.
            const std::uint32_t vx = 1 + r.Below(2);
            const std::uint32_t vy = 1 + r.Below(2);
            c.VX = vx == 2 ? -2.0L : 1.0L;
            c.VY = vy == 2 ? -2.0L : 1.0L;
            c.HungerClock = 2000;
            out.push_back(c);
        }
    }
    return out;
}

TEST(SeedingTest, DrawsFromTheClockSeedInTheGivenOrder) {
    for (bool strict : {true, false}) {
        World w = LivedInWorld();
        w.StrictHalving = strict ? 1 : 0;
        RecordingHost host(&w);
        // The seed is wider than 32 bits, so cutting it short on the way to the generator would
        // change the draws. The counts below include both ends of the colour range, 0 and 47.
        host.seed = 0xDEADBEEF12345ULL;
        const ColorCounts counts = Counts({{0, 3}, {7, 2}, {47, 4}});
        SeedWorld(w, host, 13, counts, 100, 50, 1);
        const std::vector<Creature> want = ReplaySeeding(host.seed, 13, strict, counts);
        ASSERT_EQ(w.Creatures.size(), want.size());
        for (std::size_t j = 0; j < want.size(); ++j) {
            EXPECT_TRUE(testing::SameCreature(w.Creatures[j], want[j])) << "index " << j;
        }
        // Exactly five draws per creature, nothing else.
        Random after(host.seed);
        // Nine creatures make 45 steps. The final state reveals an extra draw after the last
        // creature, which the records themselves could not show.
        for (std::size_t k = 0; k < 5 * want.size(); ++k) {
            after.Next();
        }
        EXPECT_EQ(w.Rng.State(), after.State());
    }
}

TEST(SeedingTest, LaysTheCreaturesOutColourByColour) {
    World w = LivedInWorld();
    RecordingHost host(&w);
    SeedWorld(w, host, 15, Counts({{0, 2}, {5, 1}}), 100, 50, 1);
    ASSERT_EQ(w.CreatureCount, 3);
    EXPECT_EQ(w.Creatures[0].Color, 0);
    EXPECT_EQ(w.Creatures[1].Color, 0);
    // Colours 1 to 4 have no creatures and leave no gap, so colour 5 follows directly at index 2.
    EXPECT_EQ(w.Creatures[2].Color, 5);
}

TEST(SeedingTest, WritesEveryRecordFlagAndMarkAnew) {
    World w = LivedInWorld();  // six stale records, flags 1, marks 0
    RecordingHost host(&w);
    // Growing from six to eight covers both kinds of place: indices 0..5 held stale records
    // before, 6 and 7 are new.
    SeedWorld(w, host, 15, Counts({{1, 3}, {2, 5}}), 100, 50, 1);
    ASSERT_EQ(w.CreatureCount, 8);
    ASSERT_EQ(w.Creatures.size(), 8u);
    ASSERT_EQ(w.DangerFlags.size(), 8u);
    ASSERT_EQ(w.Contacts.Size(), 8u);
    for (std::size_t j = 0; j < 8; ++j) {
        EXPECT_EQ(w.DangerFlags[j], 0) << j;
        EXPECT_EQ(w.Creatures[j].HungerClock, 2000) << j;
        EXPECT_EQ(w.Creatures[j].EatenFrame, 0) << j;
        EXPECT_EQ(w.Creatures[j].EatenPhase, 0) << j;
        for (std::size_t k = 0; k < 8; ++k) {
            // The diagonal is included: a creature's mark with itself is 1 as well.
            EXPECT_EQ(w.Contacts(j, k), 1) << j << "," << k;
        }
    }
}

TEST(SeedingTest, ShrinksALargerPopulation) {
    World w = LivedInWorld();
    RecordingHost host(&w);
    SeedWorld(w, host, 15, Counts({{30, 1}}), 100, 50, 1);
    ASSERT_EQ(w.CreatureCount, 1);
    // The containers have to shrink along with CreatureCount, not merely hold five unused records
    // behind the first.
    ASSERT_EQ(w.Creatures.size(), 1u);
    ASSERT_EQ(w.DangerFlags.size(), 1u);
    ASSERT_EQ(w.Contacts.Size(), 1u);
    EXPECT_EQ(w.Contacts(0, 0), 1);
    EXPECT_EQ(w.Creatures[0].Color, 30);
}

TEST(SeedingTest, ResizesTheStaleEntryLeftByTheLastDeath) {
    World w = testing::MakeWorld({testing::MakeCreature(200, 200, 1, 1, 5)});
    // The count is 0 while one record is still in the containers, so their length does not tell
    // how many creatures live. Seeding has to size them from its own counts.
    w.CreatureCount = 0;
    w.WorldActive = 0;
    RecordingHost host(&w);
    SeedWorld(w, host, 15, Counts({{20, 3}}), 100, 50, 1);
    EXPECT_EQ(w.CreatureCount, 3);
    EXPECT_EQ(w.WorldActive, 1);
    EXPECT_EQ(w.Creatures.size(), 3u);
    EXPECT_EQ(w.DangerFlags.size(), 3u);
    EXPECT_EQ(w.Contacts.Size(), 3u);
    for (const Creature& c : w.Creatures) {
        EXPECT_EQ(c.Color, 20);
    }
}

// Both bounds are inclusive and follow from maxSize. Strict 15 gives 7 + Below(8), hence 7..14;
// strict 4 gives 2 + Below(2), hence 2..3.
struct RadiusCase {
    Word maxSize;
    bool strict;
    Word lo;
    Word hi;
};
// GoogleTest finds this through the type's namespace and uses it to describe a failing case
// instead of printing raw bytes.
void PrintTo(const RadiusCase& c, std::ostream* os) {
    *os << "max size " << c.maxSize << (c.strict ? ", strict" : ", not strict");
}

class SeedingRadiusTest : public ::testing::TestWithParam<RadiusCase> {};

TEST_P(SeedingRadiusTest, RadiiPositionsAndVelocitiesStayInTheirRanges) {
    const RadiusCase rc = GetParam();
    ColorCounts counts{};
    // Ten of each colour make 480 creatures per seed and 1920 over four seeds, enough for each of
    // at most 15 sizes to turn up.
    counts.fill(10);
    std::set<Word> sizes;
    std::set<long double> vxs;
    std::set<long double> vys;
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        World w = ProgramStartWorld();
        w.StrictHalving = rc.strict ? 1 : 0;
        RecordingHost host(&w);
        host.seed = seed * 7919;
        SeedWorld(w, host, rc.maxSize, counts, 100, 50, 1);
        ASSERT_EQ(w.CreatureCount, 480);
        for (const Creature& c : w.Creatures) {
            ASSERT_GE(c.Size, rc.lo);
            ASSERT_LE(c.Size, rc.hi);
            sizes.insert(c.Size);
            EXPECT_GE(c.X, 10);
            EXPECT_LE(c.X, 618 - 2 * c.Size);
            EXPECT_GE(c.Y, 10);
            EXPECT_LE(c.Y, 368 - 2 * c.Size);
            EXPECT_TRUE(c.VX == 1 || c.VX == -2) << static_cast<double>(c.VX);
            EXPECT_TRUE(c.VY == 1 || c.VY == -2) << static_cast<double>(c.VY);
            vxs.insert(c.VX);
            vys.insert(c.VY);
        }
    }
    // Every size already passed the bounds, so hi - lo + 1 different sizes means that none is
    // missing: 7..14 needs 8.
    EXPECT_EQ(sizes.size(), static_cast<std::size_t>(rc.hi - rc.lo + 1));
    EXPECT_EQ(vxs.size(), 2u);
    EXPECT_EQ(vys.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Ranges, SeedingRadiusTest,
                         ::testing::Values(RadiusCase{15, true, 7, 14},
                                           RadiusCase{15, false, 1, 15}, RadiusCase{4, true, 2, 3},
                                           RadiusCase{4, false, 1, 4}));

TEST(SeedingTest, LargestCreaturesReachTheEndsOfTheSeedingArea) {
    // Radius 15 (MaxSize 15, no strict halving): X in 10..588, Y in 10..338. Gather the extremes
    // of many seedings.
    ColorCounts counts{};
    counts.fill(10);
    // These starting values lie outside the area, so if no creature of radius 15 turned up, the
    // closing checks would fail rather than pass unnoticed.
    int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        World w = ProgramStartWorld();
        RecordingHost host(&w);
        host.seed = seed;
        SeedWorld(w, host, 15, counts, 100, 50, 1);
        for (const Creature& c : w.Creatures) {
            // Smaller creatures may start further out, X up to 590 for size 14, and would blur the
            // limits of the largest.
            if (c.Size != 15) {
                continue;
            }
            minX = std::min(minX, c.X);
            maxX = std::max(maxX, c.X);
            minY = std::min(minY, c.Y);
            maxY = std::max(maxY, c.Y);
        }
    }
    EXPECT_GE(minX, 10);
    EXPECT_LE(maxX, 588);
    EXPECT_GE(minY, 10);
    EXPECT_LE(maxY, 338);
    // Reaching the exact end is left to chance, so a value among the ten nearest each end is
    // enough.
    EXPECT_LT(minX, 20);
    EXPECT_GT(maxX, 578);
    EXPECT_LT(minY, 20);
    EXPECT_GT(maxY, 328);
}

TEST(FreshVelocityTest, OneForACoinOfZeroMinusTwoForOne) {
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        Random r(seed);
        Random replay(seed);
        const Extended v = FreshVelocityComponent(r);
        const Extended want = replay.Below(2) == 0 ? 1.0L : -2.0L;
        EXPECT_TRUE(SameBits(v, want)) << "seed " << seed;
        // Equal states show that one velocity component costs exactly one draw.
        EXPECT_EQ(r.State(), replay.State());
    }
}

}  // namespace
}  // namespace tirhan
