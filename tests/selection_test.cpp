/*
 * Runs ApplySelection on small hand-built worlds and checks who is flagged, eaten, divided or
 * passed over, and how many random draws that costs. Y decides the treatment: in the danger zone a
 * creature may be exposed, and its curve value then settles its fate; above the rise line a
 * flagged one loses its flag and may divide. Draws are checked by comparing the generator's state
 * with a copy or replay. Curve values 0 (eaten) and 80 (spared) need no draw, which lets a test
 * isolate the exposure draw.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sim/simulation.h"
#include "tests/test_support.h"

namespace tirhan {
namespace {

using testing::kDivCue;
using testing::kGoCue;
using testing::MakeCreature;
using testing::MakeWorld;
using testing::RecordingHost;
using testing::SameWorld;
using testing::SetCurve;

// With MaxSize 15 the danger zone begins at Y 445; the rise line is Y 339.
constexpr std::int32_t kInZone = 450;
// Well above the rise line, so a flagged creature placed here loses its flag in the pass.
constexpr std::int32_t kAbove = 200;

// The default size 10 is below the usual MaxSize of 15, so a rise does not divide the creature.
// Tests that want a division pass 15 or more.
Creature At(std::int32_t y, Word size = 10, Word color = 0) {
    return MakeCreature(300, y, 1, 1, size, color, 1000);
}

// With N30 off an eaten creature is removed within the pass. With it on the creature stays in its
// place with EatenFrame 7, so tests can still read it by index.
World WorldOf(const std::vector<Creature>& cs, bool showMonsters = false) {
    World w = MakeWorld(cs);
    w.Menu.N30 = showMonsters;
    return w;
}

TEST(SelectionTest, InactiveWorldChangesNothingNotEvenTheAppetite) {
    // Each part of this world would change in an active pass: the first creature would be eaten,
    // the second would lose its flag and divide, and the appetite would go from 3 to 7.
    World w = WorldOf({At(kInZone), At(300, 15)});
    w.DangerFlags[1] = 1;
    SetCurve(w, 0, 0, 0, 23);
    w.MonsterAppetiteNow = 3;
    w.MonsterAppetite = 7;
    w.WorldActive = 0;
    const World before = w;
    RecordingHost host(&w);
    ApplySelection(w, host);
    EXPECT_TRUE(SameWorld(w, before));
    EXPECT_TRUE(host.cues.empty());
}

TEST(SelectionTest, AllZeroCurveEatsEveryExposedCreature) {
    // The victims are at 0, 2 and 3. The neighbours 2 and 3 check that removing one does not make
    // the pass skip the next, and the survivors keep their order.
    World w = WorldOf({At(kInZone, 10, 1), At(kAbove, 10, 2), At(kInZone, 10, 3),
                       At(kInZone, 10, 4), At(kAbove, 10, 5)});
    SetCurve(w, 0, 0, 0, 23);
    const std::uint64_t state = w.Rng.State();
    RecordingHost host(&w);
    ApplySelection(w, host);
    ASSERT_EQ(w.CreatureCount, 2);
    EXPECT_EQ(w.Creatures[0].Color, 2);
    EXPECT_EQ(w.Creatures[1].Color, 5);
    EXPECT_EQ(w.DeathCount, 3);
    EXPECT_EQ(host.CueFiles(), (std::vector<std::string>{kGoCue, kGoCue, kGoCue}));
    EXPECT_EQ(w.Rng.State(), state);  // value 0 needs no draw
}

TEST(SelectionTest, EatingTheLastCreatureEndsTheWorld) {
    World w = WorldOf({At(kInZone)});
    SetCurve(w, 0, 0, 0, 23);
    w.MonsterAppetite = 4;
    RecordingHost host(&w);
    ApplySelection(w, host);
    EXPECT_EQ(w.CreatureCount, 0);
    EXPECT_EQ(w.WorldActive, 0);
    // The notice replaces the cue that an eaten creature otherwise brings when monsters are
    // hidden.
    EXPECT_EQ(host.notices.size(), 1u);
    EXPECT_TRUE(host.cues.empty());
    EXPECT_EQ(w.MonsterAppetiteNow, 4);  // the pass still ends as usual
}

TEST(SelectionTest, CurveOfEightiesEatsNobodyAndDrawsNothing) {
    World w = WorldOf({At(kInZone), At(kInZone), At(kAbove)});
    w.DangerFlags[1] = 1;
    w.MonsterAppetiteNow = 1;  // the flagged one is exposed again
    // The value 80 spares without a draw. The first creature is exposed as a newcomer and gains
    // its flag, the second is exposed through appetite 1, and the third is out of reach.
    SetCurve(w, 80, 80, 80, 23);
    const std::uint64_t state = w.Rng.State();
    RecordingHost host(&w);
    ApplySelection(w, host);
    EXPECT_EQ(w.CreatureCount, 3);
    EXPECT_EQ(w.DangerFlags, (std::vector<Flag>{1, 1, 0}));
    EXPECT_EQ(w.DeathCount, 0);
    EXPECT_EQ(w.Rng.State(), state);
    EXPECT_TRUE(host.cues.empty());
}

TEST(SelectionTest, MonstersThatDoNotFeedOnlyFlag) {
    World w = WorldOf({At(kInZone), At(kInZone, 10, 100), At(300, 15)});
    SetCurve(w, 0, 0, 0, 23);
    w.MonstersFeed = 0;
    w.DangerFlags[2] = 1;
    RecordingHost host(&w);
    ApplySelection(w, host);
    // The third creature had its flag set and full size, so it divides even though nobody feeds.
    // Its own flag is cleared and the new creature is appended with flag 0.
    ASSERT_EQ(w.CreatureCount, 4);  // nobody eaten, the risen one divided
    EXPECT_EQ(w.DangerFlags, (std::vector<Flag>{1, 1, 0, 0}));
    EXPECT_EQ(w.DeathCount, 0);
    EXPECT_EQ(host.CueFiles(), std::vector<std::string>{kDivCue});
}

TEST(SelectionTest, LowAppetiteExposesAFlaggedCreatureOnEveryPass) {
    for (Word now : {Word{0}, Word{1}}) {
        World w = WorldOf({At(kInZone)});
        w.DangerFlags[0] = 1;
        w.MonsterAppetiteNow = now;
        // Both appetites are set because the end of a pass copies this one over the one in force;
        // otherwise the second pass would run with another value.
        w.MonsterAppetite = now;
        SetCurve(w, 80, 80, 80, 23);
        const std::uint64_t state = w.Rng.State();
        RecordingHost host(&w);
        for (int pass = 0; pass < 5; ++pass) {
            ApplySelection(w, host);
        }
        EXPECT_EQ(w.Rng.State(), state) << "appetite " << now;  // no draw for the exposure
        EXPECT_EQ(w.DangerFlags[0], 1);

        // An unchanged generator does not prove that the creature was exposed. A curve of zeros
        // does, because exposure now means being eaten.
        SetCurve(w, 0, 0, 0, 23);
        ApplySelection(w, host);
        EXPECT_EQ(w.CreatureCount, 0) << "appetite " << now;
    }
}

TEST(SelectionTest, ExposureDrawOnlyForAFlaggedCreatureInTheZoneWithAppetiteTwoOrMore) {
    struct Case {
        std::int32_t y;
        Flag flag;
        Word now;
        int draws;
    };
    // An unflagged creature in the zone is exposed at once, and appetites 0 and 1 expose a flagged
    // one without asking chance. At Y 200 and 400 the creature is outside the zone, so there is
    // nothing to draw.
    const Case cases[] = {
        {kInZone, 0, 5, 0}, {kInZone, 1, 5, 1}, {kInZone, 1, 2, 1}, {kInZone, 1, 1, 0},
        {kInZone, 1, 0, 0}, {kAbove, 1, 5, 0},  {400, 1, 5, 0},
    };
    for (const Case& cs : cases) {
        World w = WorldOf({At(cs.y, 10)});  // Size below MaxSize: a rise divides nothing
        w.DangerFlags[0] = cs.flag;
        w.MonsterAppetiteNow = cs.now;
        SetCurve(w, 80, 80, 80, 23);
        // The copy is advanced by the expected number of draws. The curve of 80 adds none of its
        // own, so a difference can only come from the exposure.
        Random expected = w.Rng;
        for (int k = 0; k < cs.draws; ++k) {
            expected.Next();
        }
        RecordingHost host(&w);
        ApplySelection(w, host);
        EXPECT_EQ(w.Rng.State(), expected.State())
            << "y " << cs.y << " flag " << +cs.flag << " appetite " << cs.now;
    }
}

TEST(SelectionTest, FlaggedCreatureIsExposedAgainWhenTheDrawIsZero) {
    // Both outcomes have to occur among the 200 seeds, or the comparison would have tested just
    // one branch.
    bool sawEaten = false;
    bool sawSpared = false;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        World w = WorldOf({At(kInZone)}, true);
        w.DangerFlags[0] = 1;
        w.MonsterAppetiteNow = 3;
        SetCurve(w, 0, 0, 0, 23);
        w.Rng.Reseed(seed);
        Random replay(seed);
        // The bound is twice the appetite in force: 3 gives Below(6), a chance of one in six. The
        // zero curve then eats without a second draw.
        const bool exposed = replay.Below(6) == 0;
        RecordingHost host(&w);
        ApplySelection(w, host);
        ASSERT_EQ(w.CreatureCount, 1);
        EXPECT_EQ(w.Creatures[0].EatenFrame, exposed ? 7 : 0) << "seed " << seed;
        EXPECT_EQ(w.DangerFlags[0], 1);  // spared in the zone: the flag stays
        EXPECT_EQ(w.Rng.State(), replay.State());
        (exposed ? sawEaten : sawSpared) = true;
    }
    EXPECT_TRUE(sawEaten);
    EXPECT_TRUE(sawSpared);
}

TEST(SelectionTest, SurvivalDrawEatsOnZero) {
    // Default curve, colour 0: s = 4, eaten when random(4) is 0.
    bool sawEaten = false;
    bool sawSpared = false;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        World w = WorldOf({At(kInZone, 10, 0)}, true);
        w.Rng.Reseed(seed);
        Random replay(seed);
        // The creature is not flagged, so its exposure costs nothing and this is the only draw of
        // the pass.
        const bool eaten = replay.Below(4) == 0;
        RecordingHost host(&w);
        ApplySelection(w, host);
        EXPECT_EQ(w.Creatures[0].EatenFrame, eaten ? 7 : 0) << "seed " << seed;
        EXPECT_EQ(w.DangerFlags[0], 1);
        EXPECT_EQ(w.Rng.State(), replay.State());
        (eaten ? sawEaten : sawSpared) = true;
    }
    EXPECT_TRUE(sawEaten);
    EXPECT_TRUE(sawSpared);
}

TEST(SelectionTest, ValuesOfOneOrLessAreEatenWithoutADraw) {
    // A colour beyond the range gives -46 on the default curve; a flat curve of ones gives 1.
    World low = WorldOf({At(kInZone, 10, 100)}, true);
    // The right leg falls by 23/24 per colour from 27 at colour 24. Colour 100 is 76 further on:
    // 27 - 76 * 23 / 24 is about -45.8.
    const std::uint64_t lowState = low.Rng.State();
    RecordingHost host(&low);
    ApplySelection(low, host);
    EXPECT_EQ(low.Creatures[0].EatenFrame, 7);
    EXPECT_EQ(low.Rng.State(), lowState);

    World ones = WorldOf({At(kInZone, 10, 20)}, true);
    SetCurve(ones, 1, 1, 1, 23);
    // A draw below 1 could only give 0, so the creature would be eaten either way. Only the
    // generator's state tells whether a draw was made.
    const std::uint64_t onesState = ones.Rng.State();
    ApplySelection(ones, host);
    EXPECT_EQ(ones.Creatures[0].EatenFrame, 7);
    EXPECT_EQ(ones.Rng.State(), onesState);

    // A value of 2 is a draw.
    World twos = WorldOf({At(kInZone, 10, 20)}, true);
    SetCurve(twos, 2, 2, 2, 23);
    Random replay = twos.Rng;
    const bool eaten = replay.Below(2) == 0;
    ApplySelection(twos, host);
    EXPECT_EQ(twos.Creatures[0].EatenFrame, eaten ? 7 : 0);
    EXPECT_EQ(twos.Rng.State(), replay.State());
}

TEST(SelectionTest, ShownMonstersStartTheAnimationInPlace) {
    World w = WorldOf({At(kInZone, 10, 1), At(kInZone, 10, 2)}, true);
    // A phase set beforehand shows that starting the animation writes the frame and leaves the
    // phase alone.
    w.Creatures[0].EatenPhase = 1;
    SetCurve(w, 0, 0, 0, 23);
    RecordingHost host(&w);
    ApplySelection(w, host);
    ASSERT_EQ(w.CreatureCount, 2);
    EXPECT_EQ(w.Creatures[0].EatenFrame, 7);
    EXPECT_EQ(w.Creatures[0].EatenPhase, 1);
    EXPECT_EQ(w.Creatures[1].EatenFrame, 7);
    EXPECT_EQ(w.DangerFlags, (std::vector<Flag>{1, 1}));
    // Starting the animation neither counts a death nor plays a cue; the creature is still part of
    // the population.
    EXPECT_EQ(w.DeathCount, 0);
    EXPECT_TRUE(host.cues.empty());
    EXPECT_TRUE(host.notices.empty());

    // Later passes pass them over: not exposed again, the flag is not even set.
    w.DangerFlags = {0, 0};
    ApplySelection(w, host);
    EXPECT_EQ(w.DangerFlags, (std::vector<Flag>{0, 0}));
    EXPECT_EQ(w.Creatures[0].EatenFrame, 7);
    EXPECT_EQ(w.CreatureCount, 2);
}

TEST(SelectionTest, CreatureBeingEatenIsSkippedEvenAboveTheRiseLine) {
    // Flagged, full size and above the rise line, this creature would lose its flag and divide if
    // EatenFrame were 0.
    Creature c = At(300, 15);
    c.EatenFrame = 9;
    World w = WorldOf({c});
    w.DangerFlags[0] = 1;
    RecordingHost host(&w);
    ApplySelection(w, host);
    EXPECT_EQ(w.CreatureCount, 1);
    EXPECT_EQ(w.DangerFlags[0], 1);
    EXPECT_TRUE(host.cues.empty());
}

TEST(SelectionTest, TheDangerLineDependsOnMaxSize) {
    struct Case {
        Word maxSize;
        std::int32_t y;
        Flag flag;
    };
    // The cases fit a zone that begins at 460 - MaxSize, the line itself included: 445 for 15 and
    // 456 for 4.
    const Case cases[] = {{15, 444, 0}, {15, 445, 1}, {4, 455, 0}, {4, 456, 1}};
    for (const Case& cs : cases) {
        World w = WorldOf({At(cs.y, 3)});
        w.MaxSize = cs.maxSize;
        SetCurve(w, 80, 80, 80, 23);
        RecordingHost host(&w);
        ApplySelection(w, host);
        EXPECT_EQ(w.DangerFlags[0], cs.flag) << "MaxSize " << cs.maxSize << " y " << cs.y;
    }
}

TEST(SelectionTest, RisingAboveTheLineClearsTheFlagAndDividesAtFullSize) {
    struct Case {
        std::int32_t y;
        Flag flag;
        Word size;
        Flag flagAfter;
        bool divides;
    };
    // Rising needs Y below 339, and dividing also needs a flag and a size of at least MaxSize.
    // Without a flag a full-sized creature stays whole, and between the two lines the flag is
    // kept.
    const Case cases[] = {
        {300, 1, 15, 0, true},  {300, 1, 20, 0, true},  {300, 1, 14, 0, false},
        {338, 1, 15, 0, true},  {339, 1, 15, 1, false}, {300, 0, 15, 0, false},
        {400, 1, 15, 1, false},
    };
    for (const Case& cs : cases) {
        World w = WorldOf({At(cs.y, cs.size)});
        w.DangerFlags[0] = cs.flag;
        RecordingHost host(&w);
        ApplySelection(w, host);
        EXPECT_EQ(w.DangerFlags[0], cs.flagAfter) << "y " << cs.y << " size " << cs.size;
        EXPECT_EQ(w.CreatureCount, cs.divides ? 2 : 1) << "y " << cs.y << " size " << cs.size;
        if (cs.divides) {
            ASSERT_EQ(w.DangerFlags.size(), 2u);
            // The new creature starts without a flag, so it has to visit the zone itself before it
            // can divide on a rise.
            EXPECT_EQ(w.DangerFlags[1], 0);
            EXPECT_EQ(w.Creatures[1].Y, cs.y);
            EXPECT_EQ(host.CueFiles(), std::vector<std::string>{kDivCue});
        } else {
            EXPECT_TRUE(host.cues.empty());
        }
    }
}

TEST(SelectionTest, AppetiteInForceTakesTheUsersValueAtTheEndOfThePass) {
    World w = WorldOf({At(kInZone)});
    w.DangerFlags[0] = 1;
    SetCurve(w, 80, 80, 80, 23);
    w.MonsterAppetiteNow = 1;
    w.MonsterAppetite = 20;
    const std::uint64_t state = w.Rng.State();
    RecordingHost host(&w);
    ApplySelection(w, host);  // still appetite 1: exposed without a draw
    EXPECT_EQ(w.Rng.State(), state);
    EXPECT_EQ(w.MonsterAppetiteNow, 20);
    Random replay = w.Rng;
    // One step stands for the draw whatever its bound, since only the state is compared.
    replay.Next();
    ApplySelection(w, host);  // now appetite 20: one draw of random(40)
    EXPECT_EQ(w.Rng.State(), replay.State());
    EXPECT_EQ(w.MonsterAppetiteNow, 20);

    // With no creatures to visit the appetite is still taken over, so that step does not depend on
    // the population.
    World empty = WorldOf({});
    empty.MonsterAppetiteNow = 3;
    empty.MonsterAppetite = 9;
    ApplySelection(empty, host);
    EXPECT_EQ(empty.MonsterAppetiteNow, 9);
}

}  // namespace
}  // namespace tirhan
