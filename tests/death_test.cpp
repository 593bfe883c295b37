/*
 * Small worlds are put through KillCreature, AdvanceEatenAnimation and DrawingStep, and the state
 * left behind is compared with a copy taken before. A death with a nonzero eaten flag only starts
 * an animation, which later passes carry to the removal; with a zero flag the creature goes at
 * once. A removal closes the gap in the creatures, danger flags and contact marks alike, and gives
 * a cue, while the death of the last creature ends the world with a notice instead. The recording
 * host holds a pointer to the world, so its records show the state at the moment of each call.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "sim/simulation.h"
#include "tests/test_support.h"

namespace tirhan {
namespace {

using testing::kGoCue;
using testing::MakeCreature;
using testing::MakeWorld;
using testing::RecordingHost;
using testing::RecordingSink;
using testing::SameCreature;
using testing::SameWorld;

// n creatures told apart by their colour and position, with varied flags and an irregular, not
// symmetric, pattern of marks.
World Numbered(int n, std::uint64_t pattern = 7) {
    std::vector<Creature> cs;
    for (int k = 0; k < n; ++k) {
        cs.push_back(MakeCreature(50 + 10 * k, 60 + k, 0.25L * k, -0.5L * k,
                                  static_cast<Word>(3 + k), static_cast<Word>(k), 100));
    }
    World w = MakeWorld(cs);
    // The generator's sequence is fixed by the C++ standard, so a pattern number gives the same
    // marks on every platform and a failure can be repeated.
    std::mt19937_64 gen(pattern);
    for (int k = 0; k < n; ++k) {
        // Neighbours get different flags, so a flag left behind when the creatures move down shows
        // up.
        w.DangerFlags[k] = static_cast<Flag>(k % 2);
        for (int c = 0; c < n; ++c) {
            // The marks for (k, c) and (c, k) are drawn separately, so a removal that mixes up
            // rows and columns is noticed.
            w.Contacts(k, c) = static_cast<std::uint8_t>(gen() % 2);
        }
    }
    return w;
}

TEST(DeathTest, EatenFlagOnlyStartsTheAnimation) {
    for (Flag eaten : {Flag{1}, Flag{2}, Flag{255}}) {
        World w = Numbered(3);
        // The phase is set beforehand to show that starting the animation writes the frame alone
        // and does not reset the phase.
        w.Creatures[1].EatenPhase = 1;
        World want = w;
        want.Creatures[1].EatenFrame = 7;
        RecordingHost host(&w);
        KillCreature(w, host, 1, eaten);
        EXPECT_TRUE(SameWorld(w, want)) << "flag " << +eaten;
        EXPECT_TRUE(host.cues.empty());
        EXPECT_TRUE(host.notices.empty());
    }
}

TEST(DeathTest, RemovingTheFirstOfThreeKeepsTheOthersWithTheirMarks) {
    World w = Numbered(3);
    // A mark that is surely set must travel from the pair (1, 2) to (0, 1), whatever the random
    // pattern holds.
    w.Contacts(1, 2) = 1;
    w.DeathCount = 10;
    const World before = w;
    RecordingHost host(&w);
    KillCreature(w, host, 0, 0);
    ASSERT_EQ(w.CreatureCount, 2);
    ASSERT_EQ(w.Creatures.size(), 2u);
    ASSERT_EQ(w.DangerFlags.size(), 2u);
    ASSERT_EQ(w.Contacts.Size(), 2u);
    EXPECT_TRUE(SameCreature(w.Creatures[0], before.Creatures[1]));
    EXPECT_TRUE(SameCreature(w.Creatures[1], before.Creatures[2]));
    EXPECT_EQ(w.DangerFlags[0], before.DangerFlags[1]);
    EXPECT_EQ(w.DangerFlags[1], before.DangerFlags[2]);
    EXPECT_EQ(w.Contacts(0, 1), 1);
    EXPECT_EQ(w.Contacts(0, 0), before.Contacts(1, 1));
    EXPECT_EQ(w.Contacts(1, 1), before.Contacts(2, 2));
    EXPECT_EQ(w.DeathCount, 11);
    EXPECT_EQ(w.WorldActive, 1);
    ASSERT_EQ(host.cues.size(), 1u);
    EXPECT_EQ(host.cues[0].file, kGoCue);
    EXPECT_EQ(host.cues[0].countAtCue, 2);  // after the count went down
    EXPECT_TRUE(host.notices.empty());
}

TEST(DeathTest, EveryRemovalKeepsEachRemainingPairsMark) {
    constexpr int n = 6;
    for (int removed = 0; removed < n; ++removed) {
        // Each removed index gets its own pattern, so one lucky set of marks cannot hide a wrong
        // move.
        World w = Numbered(n, 100 + removed);
        const World before = w;
        RecordingHost host(&w);
        KillCreature(w, host, static_cast<Word>(removed), 0);
        ASSERT_EQ(w.CreatureCount, n - 1);
        ASSERT_EQ(w.Contacts.Size(), static_cast<std::size_t>(n - 1));
        for (int a = 0; a < n - 1; ++a) {
            // Indices below the removed one keep their place and the others came from one higher:
            // with 2 removed, new 0 and 1 are old 0 and 1, new 2 to 4 are old 3 to 5.
            const int oldA = a < removed ? a : a + 1;
            EXPECT_TRUE(SameCreature(w.Creatures[a], before.Creatures[oldA]));
            EXPECT_EQ(w.DangerFlags[a], before.DangerFlags[oldA]);
            for (int b = 0; b < n - 1; ++b) {
                const int oldB = b < removed ? b : b + 1;
                EXPECT_EQ(w.Contacts(a, b), before.Contacts(oldA, oldB))
                    << "removed " << removed << " pair " << a << "," << b;
            }
        }
    }
}

TEST(DeathTest, RemovingTheLastIndexMovesNothing) {
    World w = Numbered(4);
    const World before = w;
    RecordingHost host(&w);
    KillCreature(w, host, 3, 0);
    ASSERT_EQ(w.CreatureCount, 3);
    ASSERT_EQ(w.Creatures.size(), 3u);
    ASSERT_EQ(w.DangerFlags.size(), 3u);
    ASSERT_EQ(w.Contacts.Size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(SameCreature(w.Creatures[k], before.Creatures[k]));
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(w.Contacts(k, c), before.Contacts(k, c));
        }
    }
    EXPECT_EQ(host.CueFiles(), std::vector<std::string>{kGoCue});
}

TEST(DeathTest, TheLastDeathEndsTheWorldWithTheNotice) {
    World w = Numbered(1);
    w.DeathCount = 41;
    const Creature only = w.Creatures[0];
    RecordingHost host(&w);
    KillCreature(w, host, 0, 0);
    ASSERT_EQ(host.notices.size(), 1u);
    // The order matters to the host: at the notice the world is already inactive and the death
    // counted, but the creature count is still 1 and falls to 0 only afterwards.
    EXPECT_EQ(host.notices[0].activeAtNotice, 0);
    EXPECT_EQ(host.notices[0].countAtNotice, 1);
    EXPECT_EQ(host.notices[0].deathsAtNotice, 42);
    EXPECT_EQ(w.WorldActive, 0);
    EXPECT_EQ(w.CreatureCount, 0);
    EXPECT_EQ(w.DeathCount, 42);
    EXPECT_TRUE(host.cues.empty());
    // The arrays keep their one stale entry.
    ASSERT_EQ(w.Creatures.size(), 1u);
    EXPECT_TRUE(SameCreature(w.Creatures[0], only));
    EXPECT_EQ(w.DangerFlags.size(), 1u);
    EXPECT_EQ(w.Contacts.Size(), 1u);
}

TEST(DeathTest, DeathCountStopsAt60000) {
    struct Case {
        Word before, after;
    };
    // The count stops rising at 60000, but a value already above it, such as 65000, is left alone
    // and not pulled down.
    for (const Case cs : {Case{59999, 60000}, Case{60000, 60000}, Case{65000, 65000}}) {
        World w = Numbered(3);
        w.DeathCount = cs.before;
        RecordingHost host(&w);
        KillCreature(w, host, 1, 0);
        EXPECT_EQ(w.DeathCount, cs.after) << cs.before;

        // The last death takes a different path through KillCreature, so the limit is checked
        // there too.
        World last = Numbered(1);
        last.DeathCount = cs.before;
        RecordingHost lastHost(&last);
        KillCreature(last, lastHost, 0, 0);
        EXPECT_EQ(last.DeathCount, cs.after) << cs.before;
    }
}

TEST(DeathTest, EatenAnimationTakesFourteenDrawingPasses) {
    World w = Numbered(2);
    RecordingHost host(&w);
    KillCreature(w, host, 0, 1);
    // Each pass flips the phase, and the frame goes up when the phase returns to 0. From frame 7,
    // phase 0, the first pass gives 7/1, the second 8/0 and the thirteenth 13/1; the next step
    // would go past 13, so the creature is removed.
    const Word frames[] = {7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    const Word phases[] = {1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1};
    for (int pass = 0; pass < 13; ++pass) {
        EXPECT_FALSE(AdvanceEatenAnimation(w, host, 0)) << "pass " << pass + 1;
        ASSERT_EQ(w.CreatureCount, 2);
        EXPECT_EQ(w.Creatures[0].EatenFrame, frames[pass]) << "pass " << pass + 1;
        EXPECT_EQ(w.Creatures[0].EatenPhase, phases[pass]) << "pass " << pass + 1;
        EXPECT_EQ(w.DeathCount, 0);
        EXPECT_TRUE(host.cues.empty());
    }
    EXPECT_TRUE(AdvanceEatenAnimation(w, host, 0));  // the 14th pass removes it
    EXPECT_EQ(w.CreatureCount, 1);
    // Creature 1 has moved into index 0, so after a true result the same index holds a creature
    // not yet handled.
    EXPECT_EQ(w.Creatures[0].Color, 1);
    EXPECT_EQ(w.DeathCount, 1);
    EXPECT_EQ(host.CueFiles(), std::vector<std::string>{kGoCue});
}

TEST(DeathTest, FrameBeyondThirteenIsRemovedInItsFirstPass) {
    World w = Numbered(2);
    // The phase is 0, so the flip alone would not raise the frame. A creature at 13/0 stays for
    // one more pass, but one already beyond 13 goes at once.
    w.Creatures[1].EatenFrame = 20;
    RecordingHost host(&w);
    EXPECT_TRUE(AdvanceEatenAnimation(w, host, 1));
    EXPECT_EQ(w.CreatureCount, 1);
    EXPECT_EQ(w.DeathCount, 1);
}

TEST(DeathTest, AnimationEndOfTheLastCreatureEndsTheWorld) {
    World w = Numbered(1);
    w.Creatures[0].EatenFrame = 13;
    w.Creatures[0].EatenPhase = 1;
    RecordingHost host(&w);
    AdvanceEatenAnimation(w, host, 0);
    EXPECT_EQ(w.CreatureCount, 0);
    EXPECT_EQ(w.WorldActive, 0);
    EXPECT_EQ(host.notices.size(), 1u);
    EXPECT_EQ(w.DeathCount, 1);
    EXPECT_TRUE(host.cues.empty());
}

TEST(DeathTest, DrawingPassRemovesAndStillDrawsAndAdvancesTheNextCreature) {
    World w = Numbered(4);
    w.Creatures[0].EatenFrame = 13;  // ends in this pass
    w.Creatures[0].EatenPhase = 1;
    w.Creatures[1].EatenFrame = 7;  // moves into index 0 and is advanced in the same pass
    w.Creatures[2].EatenFrame = 13;
    w.Creatures[2].EatenPhase = 1;  // ends too; creature 3 follows it into its index
    RecordingHost host(&w);
    RecordingSink sink;
    // After a removal the pass stays at the same index. Creature 0 goes and 1 is handled at index
    // 0, then 2 goes from index 1 and 3 is handled there; stepping on would leave out 1 and 3.
    DrawingStep(w, host, &sink);
    // Each disc once, each frame over its own disc before the advance (frame 13 at its last).
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"begin", "disc c0", "eaten 13 at 0,10",
                                                    "disc c1", "eaten 7 at 10,11", "disc c2",
                                                    "eaten 13 at 20,12", "disc c3", "end"}));
    ASSERT_EQ(w.CreatureCount, 2);
    EXPECT_EQ(w.Creatures[0].Color, 1);
    EXPECT_EQ(w.Creatures[0].EatenFrame, 7);
    // Frame 7 with phase 1 means exactly one advance; a second one in the same pass would give
    // 8/0.
    EXPECT_EQ(w.Creatures[0].EatenPhase, 1);
    EXPECT_EQ(w.Creatures[1].Color, 3);
    EXPECT_EQ(w.Creatures[1].EatenFrame, 0);  // not being eaten: untouched
    EXPECT_EQ(w.Creatures[1].EatenPhase, 0);
    EXPECT_EQ(w.DeathCount, 2);
    EXPECT_EQ(host.CueFiles(), (std::vector<std::string>{kGoCue, kGoCue}));
}

TEST(DeathTest, DrawingPassAdvancesNothingInAnEndedWorld) {
    World w = Numbered(2);
    // In an active world this state would end in removal on the next pass, so an unchanged world
    // shows that the animation was held back.
    w.Creatures[0].EatenFrame = 13;
    w.Creatures[0].EatenPhase = 1;
    w.WorldActive = 0;
    w.Menu.N5 = false;  // the monster stands still as well
    const World before = w;
    RecordingHost host(&w);
    RecordingSink sink;
    DrawingStep(w, host, &sink);
    EXPECT_TRUE(SameWorld(w, before));
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"begin", "end"}));  // the layers still come
}

TEST(DeathTest, SwitchingTheMonstersOffDoesNotStopARunningAnimation) {
    World w = Numbered(2);
    w.Menu.N30 = true;
    RecordingHost host(&w);
    KillCreature(w, host, 0, 1);
    // The switch goes off after the animation has started, and the passes below must still carry
    // it to its end.
    w.Menu.N30 = false;
    for (int pass = 0; pass < 14; ++pass) {
        // Without a sink nothing is drawn, yet the animation advances: 13 passes keep the creature
        // and the 14th removes it.
        DrawingStep(w, host, nullptr);
    }
    EXPECT_EQ(w.CreatureCount, 1);
    EXPECT_EQ(w.DeathCount, 1);
}

}  // namespace
}  // namespace tirhan
