/*
 * Fixes by number what one simulation tick does to a World: food growth, the day clock, the
 * creature passes, the drawing, the decorative monster and the walk over the population. The tests
 * build a small World by hand, step it through GrowFood, RunTick, DrawingStep or AdvanceMonster,
 * and compare its counters with values worked out in advance. RecordingHost keeps the cues,
 * picture loads and notices sent out on the way and RecordingSink the drawing calls, so the order
 * of the passes can be read from them. Two hosts call RunTick again from inside a cue to test the
 * lock a tick holds on its world.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sim/simulation.h"
#include "sim/step_lock.h"
#include "sim/walk.h"
#include "tests/test_support.h"

namespace tirhan {
namespace {

using testing::kGoCue;
using testing::MakeCreature;
using testing::MakeWorld;
using testing::RecordingHost;
using testing::RecordingSink;
using testing::SameWorld;

// --- Food growth --------------------------------------------------------------------------------

TEST(GrowFoodTest, CountdownAtZeroGrowsAndReloads) {
    // A countdown of 0 means growth is due: the call adds the growth and reloads the period. The
    // second call finds 50, takes one off and leaves the stock alone.
    World w = MakeWorld({});
    w.FoodCountdown = 0;
    w.FoodPeriod = 50;
    w.FoodGrowth = 1;
    w.FoodStock = 10;
    GrowFood(w);
    EXPECT_EQ(w.FoodStock, 11);
    EXPECT_EQ(w.FoodCountdown, 50);
    GrowFood(w);
    EXPECT_EQ(w.FoodStock, 11);
    EXPECT_EQ(w.FoodCountdown, 49);
}

// The tick that reloads does not count down, so growths lie period + 1 ticks apart. Tick 1 grows
// and reloads 50, ticks 2 to 51 bring it to 0, and tick 52 grows again. The countdown is not set
// here, so the list relies on MakeWorld leaving it at 0.
TEST(GrowFoodTest, GrowsOnceEveryPeriodPlusOneTicks) {
    World w = MakeWorld({});
    w.FoodPeriod = 50;
    w.FoodGrowth = 1;
    std::vector<int> growthTicks;
    for (int tick = 1; tick <= 160; ++tick) {
        const Word before = w.FoodStock;
        GrowFood(w);
        if (w.FoodStock != before) {
            growthTicks.push_back(tick);
        }
    }
    EXPECT_EQ(growthTicks, (std::vector<int>{1, 52, 103, 154}));
}

// A period of 0 reloads the countdown with 0, so growth is due again at the next call. Ten calls
// fill the stock to 60000 and the next five add nothing.
TEST(GrowFoodTest, PeriodZeroGrowsOnEveryTickUpTo60000) {
    World w = MakeWorld({});
    w.FoodPeriod = 0;
    w.FoodGrowth = 1;
    w.FoodStock = 59990;
    for (int tick = 1; tick <= 10; ++tick) {
        GrowFood(w);
        EXPECT_EQ(w.FoodStock, 59990 + tick);
    }
    for (int tick = 0; tick < 5; ++tick) {
        GrowFood(w);
        EXPECT_EQ(w.FoodStock, 60000);
    }
}

// A stock below 60000 gets the whole growth even if that carries it past the cap, so 59999 + 5
// gives 60004. A stock already above the cap is not pulled back: 60001 stays. The sum saturates
// instead of wrapping: 59999 + 10000 gives 65535, where 16-bit wrapping would give 4463.
TEST(GrowFoodTest, TheCapIsTestedBeforeTheAddition) {
    struct Case {
        Word stock, growth, after;
    };
    const Case cases[] = {
        {59999, 1, 60000},    {60000, 1, 60000},    {59999, 5, 60004},
        {59999, 5535, 65534}, {59999, 5536, 65535}, {59999, 10000, 65535},  // stops at 65535
        {0, 65535, 65535},    {60001, 3, 60001},
    };
    for (const Case& cs : cases) {
        World w = MakeWorld({});
        w.FoodStock = cs.stock;
        w.FoodGrowth = cs.growth;
        GrowFood(w);
        EXPECT_EQ(w.FoodStock, cs.after) << cs.stock << " + " << cs.growth;
    }
}

// --- The tick -----------------------------------------------------------------------------------

// A world with nobody in it: the tick then only grows food, counts the day and draws.
World EmptyWorld() {
    World w = MakeWorld({});
    w.WorldActive = 0;
    return w;
}

// N21 holds the food countdown without resetting it. Once it is cleared, three ticks take the
// countdown from 3 to 0 and the fourth grows and reloads.
TEST(TickTest, FoodDoesNotGrowWhileFrozenAndResumesWhereItStopped) {
    World w = EmptyWorld();
    w.FoodCountdown = 3;
    w.FoodStock = 5;
    w.Menu.N21 = true;
    RecordingHost host(&w);
    for (int k = 0; k < 10; ++k) {
        RunTick(w, host);
    }
    EXPECT_EQ(w.FoodCountdown, 3);
    EXPECT_EQ(w.FoodStock, 5);
    w.Menu.N21 = false;
    RunTick(w, host);
    EXPECT_EQ(w.FoodCountdown, 2);
    RunTick(w, host);
    RunTick(w, host);
    RunTick(w, host);
    EXPECT_EQ(w.FoodStock, 6);
    EXPECT_EQ(w.FoodCountdown, w.FoodPeriod);
}

// The clock is tested before it is advanced: 1000 ticks bring it from 0 to 1000, and the next one
// finds 1000, resets it and switches. That tick does not count itself, hence 1001 ticks per half
// cycle. A recorded load is true for the day picture and false for the night one.
TEST(TickTest, DayAndNightSwitchOnThe1001stCountedTick) {
    for (bool day : {false, true}) {
        World w = EmptyWorld();
        w.Menu.N19 = day;
        w.DayClock = 0;
        RecordingHost host(&w);
        for (int k = 1; k <= 1000; ++k) {
            RunTick(w, host);
        }
        EXPECT_EQ(w.DayClock, 1000);
        EXPECT_TRUE(host.pictureLoads.empty());
        EXPECT_EQ(w.Menu.N19, day);
        RunTick(w, host);
        EXPECT_EQ(w.DayClock, 0);
        EXPECT_EQ(w.Menu.N19, !day);
        EXPECT_EQ(host.pictureLoads, std::vector<bool>{!day});
        // And back again after another 1001.
        for (int k = 1; k <= 1001; ++k) {
            RunTick(w, host);
        }
        EXPECT_EQ(w.Menu.N19, day);
        EXPECT_EQ(host.pictureLoads, (std::vector<bool>{!day, day}));
    }
}

// The threshold is met by 1000 or more, not by equality, so a clock that starts beyond it switches
// at once instead of counting on upwards.
TEST(TickTest, DayClockAbove1000SwitchesOnTheFirstTick) {
    World w = EmptyWorld();
    w.DayClock = 5000;
    w.Menu.N19 = false;
    RecordingHost host(&w);
    RunTick(w, host);
    EXPECT_EQ(w.DayClock, 0);
    EXPECT_TRUE(w.Menu.N19);
    EXPECT_EQ(host.pictureLoads, std::vector<bool>{true});
}

// Clearing N22 stops the count but keeps it. The 2000 stopped ticks would otherwise have passed
// the threshold; afterwards 300 ticks go from 700 to 1000 and one more switches.
TEST(TickTest, DayClockKeepsItsCountWhileStopped) {
    World w = EmptyWorld();
    w.DayClock = 700;
    w.Menu.N22 = false;
    RecordingHost host(&w);
    for (int k = 0; k < 2000; ++k) {
        RunTick(w, host);
    }
    EXPECT_EQ(w.DayClock, 700);
    EXPECT_TRUE(host.pictureLoads.empty());
    w.Menu.N22 = true;
    for (int k = 0; k < 300; ++k) {
        RunTick(w, host);
    }
    EXPECT_EQ(w.DayClock, 1000);
    RunTick(w, host);
    EXPECT_EQ(w.DayClock, 0);
    EXPECT_EQ(host.pictureLoads.size(), 1u);
}

// A picture is loaded when N19 really changes. The second SwitchToNight must leave the list at a
// single false, as a repeated load would add another.
TEST(TickTest, SwitchingToTheTickedTimeOfDayDoesNothing) {
    World w = EmptyWorld();
    RecordingHost host(&w);
    w.Menu.N19 = true;
    SwitchToDay(w, host);
    EXPECT_TRUE(w.Menu.N19);
    EXPECT_TRUE(host.pictureLoads.empty());
    SwitchToNight(w, host);
    EXPECT_FALSE(w.Menu.N19);
    EXPECT_TRUE(w.Menu.N20());
    SwitchToNight(w, host);
    EXPECT_EQ(host.pictureLoads, std::vector<bool>{false});
    SwitchToDay(w, host);
    EXPECT_TRUE(w.Menu.N19);
    EXPECT_EQ(host.pictureLoads, (std::vector<bool>{false, true}));
}

TEST(TickTest, NothingIsDrawnWhileDrawingIsOff) {
    World w = EmptyWorld();
    RecordingHost host(&w);
    RecordingSink sink;
    // This first tick draws with N40 off, which proves that the sink counts scenes; without it an
    // unchanged count would show nothing.
    RunTick(w, host, &sink);
    EXPECT_EQ(sink.Scenes(), 1);
    w.Menu.N40 = true;
    RunTick(w, host, &sink);
    RunTick(w, host, &sink);
    EXPECT_EQ(sink.Scenes(), 1);
}

TEST(TickTest, TheSceneIsDrawnLastAfterFoodAndDay) {
    World w = EmptyWorld();
    w.FoodStock = 7;
    w.FoodCountdown = 0;
    // At 1000 the switch is due in this same tick, so the reset clock and the loaded picture must
    // both be there when the scene begins.
    w.DayClock = 1000;
    RecordingHost host(&w);
    RecordingSink sink;
    // The start values differ from the expected 8, 0 and true, so the test also fails if onBegin
    // is not called.
    Word foodSeen = 0;
    Word daySeen = 1;
    bool loadedBeforeDraw = false;
    sink.onBegin = [&](const World& drawn) {
        foodSeen = drawn.FoodStock;
        daySeen = drawn.DayClock;
        loadedBeforeDraw = !host.pictureLoads.empty();
    };
    RunTick(w, host, &sink);
    EXPECT_EQ(foodSeen, 8);
    EXPECT_EQ(daySeen, 0);
    EXPECT_TRUE(loadedBeforeDraw);
}

TEST(TickTest, InactiveWorldKeepsItsPopulationButFoodGrows) {
    // Creatures that would starve, bounce, be eaten and divide if the world were running.
    World w = MakeWorld({MakeCreature(100, 450, 1, 1, 1, 0, 0), MakeCreature(103, 450, -2, 1, 1),
                         MakeCreature(300, 300, 1, 1, 15)});
    w.DangerFlags[2] = 1;
    testing::SetCurve(w, 0, 0, 0, 23);
    w.WorldActive = 0;
    w.FoodCountdown = 0;
    w.FoodStock = 3;
    // Copied before the tick, so that after the three edits below SameWorld catches any other
    // change, such as a creature moved, eaten or divided.
    World want = w;
    RecordingHost host(&w);
    RecordingSink sink;
    RunTick(w, host, &sink);
    want.FoodStock = 4;
    want.FoodCountdown = want.FoodPeriod;
    want.DayClock = 1;
    EXPECT_TRUE(SameWorld(w, want));
    EXPECT_EQ(sink.calls, (std::vector<std::string>{"begin", "end"}));
    EXPECT_TRUE(host.cues.empty());
}

TEST(TickTest, PassesRunCollideMoveSelect) {
    // Head-on pair: the bounce comes before the move, so each moves with the other's velocity.
    // Creature 2 just above the danger zone reaches it in this tick's move and is flagged by the
    // selection that follows.
    World w = MakeWorld({MakeCreature(100, 100, 1, 0, 2), MakeCreature(105, 100, -2, 0, 2),
                         MakeCreature(300, 444, 0, 1, 5)});
    testing::SetCurve(w, 80, 80, 80, 23);
    RecordingHost host(&w);
    RunTick(w, host);
    // The swapped velocities give 100 - 2 = 98 and 105 + 1 = 106. Moving before the bounce would
    // have given 101 and 103.
    EXPECT_EQ(w.Creatures[0].X, 98);
    EXPECT_EQ(w.Creatures[1].X, 106);
    EXPECT_EQ(w.Creatures[2].Y, 445);
    // The move brings Y from 444 to 445. A selection run before it would still have seen 444 and
    // left the flag at 0.
    EXPECT_EQ(w.DangerFlags[2], 1);
}

// The animation shows frames 7 to 13 for two drawing passes each, with the phase telling them
// apart. Pass 1 leaves frame 7 and phase 1, pass 2 leaves frame 8, pass 13 leaves frame 13 and
// phase 1, and pass 14 removes the creature. The second creature keeps the population from dying
// out with the first.
TEST(TickTest, EatenAnimationRunsOnlyWhileDrawn) {
    World w = MakeWorld({MakeCreature(300, 450, 0, 0, 5), MakeCreature(300, 200, 0, 0, 5)});
    testing::SetCurve(w, 0, 0, 0, 23);
    w.Menu.N30 = true;
    RecordingHost host(&w);
    RunTick(w, host);  // eaten, and its first frame drawn in the same tick
    EXPECT_EQ(w.Creatures[0].EatenFrame, 7);
    EXPECT_EQ(w.Creatures[0].EatenPhase, 1);
    RunTick(w, host);
    EXPECT_EQ(w.Creatures[0].EatenFrame, 8);

    // Without drawing passes the animation stands still, and the eaten creature goes on counting
    // in the population.
    w.Menu.N40 = true;
    for (int k = 0; k < 50; ++k) {
        RunTick(w, host);
    }
    EXPECT_EQ(w.CreatureCount, 2);
    EXPECT_EQ(w.Creatures[0].EatenFrame, 8);
    EXPECT_EQ(w.Creatures[0].X, 300);
    EXPECT_EQ(w.Creatures[0].Y, 450);

    w.Menu.N40 = false;
    // Two passes have run already, so eleven more make 13, one short of the end. The death is
    // counted at the removal, not when the creature is eaten.
    for (int k = 0; k < 11; ++k) {
        RunTick(w, host);
    }
    EXPECT_EQ(w.CreatureCount, 2);
    EXPECT_EQ(w.Creatures[0].EatenFrame, 13);
    EXPECT_EQ(w.Creatures[0].EatenPhase, 1);
    EXPECT_EQ(w.DeathCount, 0);
    RunTick(w, host);  // the 14th drawing pass
    EXPECT_EQ(w.CreatureCount, 1);
    EXPECT_EQ(w.DeathCount, 1);
    EXPECT_EQ(host.CueFiles(), std::vector<std::string>{kGoCue});
}

TEST(TickTest, TheExtinctionNoticeComesAfterTheTickAndTicksUnderItAreOrdinary) {
    // The last creature starves in the motion pass; while its notice is open, two ticks run.
    World w = MakeWorld({MakeCreature(300, 200, 0, 0, 1, 0, 0)});
    // With a period of 0 each tick adds food, so the stock serves as a tick counter: three ticks
    // take it from 10 to 13.
    w.FoodPeriod = 0;
    w.FoodStock = 10;
    w.DayClock = 0;
    RecordingHost host(&w);
    RecordingSink sink;
    // Every start value is the wrong answer, so a notice that is not given fails the checks below.
    struct Seen {
        int count = -1;
        int scenes = -1;
        bool locked = true;
        bool ticksRan = false;
    } seen;
    host.onNotice = [&](World& ended) {
        seen.count = ended.CreatureCount;
        seen.scenes = sink.Scenes();  // the dying tick has drawn already: it is over
        seen.locked = IsStepping(ended);
        seen.ticksRan = RunTick(ended, host, &sink);
        // RunTick stands to the left of && so that this tick runs whatever the one before
        // returned; the food and day totals below count on both.
        seen.ticksRan = RunTick(ended, host, &sink) && seen.ticksRan;
    };
    EXPECT_TRUE(RunTick(w, host, &sink));
    EXPECT_EQ(seen.scenes, 1);
    EXPECT_FALSE(seen.locked);
    EXPECT_TRUE(seen.ticksRan);
    // The last creature is still counted while the notice is open. The count is 0 and the
    // extinction no longer pending by the time the outer RunTick returns.
    EXPECT_EQ(seen.count, 1);
    EXPECT_FALSE(IsStepping(w));
    EXPECT_FALSE(ExtinctionPending(w));
    EXPECT_EQ(w.CreatureCount, 0);
    EXPECT_EQ(w.WorldActive, 0);
    EXPECT_EQ(w.DeathCount, 1);
    EXPECT_EQ(w.FoodStock, 13);  // the dying tick's growth, then two under the notice
    EXPECT_EQ(w.DayClock, 3);
    EXPECT_EQ(sink.Scenes(), 3);
    EXPECT_EQ(host.notices.size(), 1u);
    EXPECT_TRUE(host.cues.empty());  // the last death is silent
}

TEST(TickTest, AnEatenCreatureAtTheEdgeOfThePositionRangeIsDrawnWithoutOverflow) {
    // Positions from a hand-made file may sit at the ends of the 32-bit range; the picture over
    // an eaten creature lies 50 pixels left of it and up to 80 above, wrapping as positions do.
    World w = MakeWorld(
        {MakeCreature(INT32_MIN, INT32_MIN, 0, 0, 5), MakeCreature(INT32_MAX, INT32_MAX, 0, 0, 5)});
    w.Creatures[0].EatenFrame = 10;
    w.Creatures[1].EatenFrame = 7;
    RecordingHost host(&w);
    RecordingSink sink;
    DrawingStep(w, host, &sink);
    // The arithmetic is modulo 2^32: INT32_MIN - 50 is -2147483698, and adding 4294967296 gives
    // 2147483598. Frame 10 lies 80 above the creature; frame 7 lies 50 above, so both of its
    // coordinates are INT32_MAX - 50.
    EXPECT_EQ(sink.calls[2], "eaten 10 at 2147483598,2147483568");
    EXPECT_EQ(sink.calls[4], "eaten 7 at 2147483597,2147483597");
}

TEST(TickTest, TheLastDeathInTheDrawingStepEndsTheWalkAndIsToldAfterTheTick) {
    // The last creature's eaten animation ends in the drawing step.
    World w = MakeWorld({MakeCreature(300, 200, 0, 0, 5)});
    // Frame 13 with phase 1 is the state one drawing pass before removal, so this tick's drawing
    // kills the last creature.
    w.Creatures[0].EatenFrame = 13;
    w.Creatures[0].EatenPhase = 1;
    RecordingHost host(&w);
    RecordingSink sink;
    int scenesAtNotice = -1;
    host.onNotice = [&](World&) { scenesAtNotice = sink.Scenes(); };
    EXPECT_TRUE(RunTick(w, host, &sink));
    EXPECT_EQ(scenesAtNotice, 1);
    EXPECT_EQ(host.notices.size(), 1u);
    EXPECT_EQ(w.CreatureCount, 0);
    EXPECT_EQ(w.DeathCount, 1);
}

// A host that asks for a tick from inside one, as a timer event delivered by a nested event loop
// would: from a cue of the motion pass, of the selection pass or of the drawing step.
class ReenteringHost : public RecordingHost {
public:
    explicit ReenteringHost(World* watched) : RecordingHost(watched) {}
    void PlayCue(const std::string& fileName) override {
        RecordingHost::PlayCue(fileName);
        // Taken after the base class has recorded the cue, so the comparison covers the inner
        // RunTick alone.
        const World before = *world;
        const std::size_t drawnBefore = sink.calls.size();
        // The test gives this same sink to the outer tick, so a stray drawing call from the inner
        // one would lengthen the list. A refused tick plays no cue, which keeps PlayCue from
        // calling itself without end.
        refused.push_back(!RunTick(*world, *this, &sink));
        changedNothing.push_back(SameWorld(*world, before) && sink.calls.size() == drawnBefore);
    }
    RecordingSink sink;
    std::vector<bool> refused;
    std::vector<bool> changedNothing;
};

TEST(TickTest, ATickAskedForInsideATickIsRefusedAndChangesNothing) {
    // Creature 0 eats at the bottom (motion cue), creature 1 divides on its way up (selection
    // cue), creature 2 ends its eaten animation (drawing cue).
    World w = MakeWorld({MakeCreature(300, 473, 0, 1, 5), MakeCreature(100, 300, 0, -1, 15),
                         MakeCreature(500, 200, 0, 0, 5)});
    w.FoodStock = 10;
    w.MonstersFeed = 0;  // creature 0 stays uneaten in the danger zone
    // Set in advance, as a visit to the danger zone would leave it, so creature 1 can divide in
    // this very tick.
    w.DangerFlags[1] = 1;
    w.Creatures[2].EatenFrame = 13;
    w.Creatures[2].EatenPhase = 1;
    ReenteringHost host(&w);
    EXPECT_FALSE(IsStepping(w));
    EXPECT_TRUE(RunTick(w, host, &host.sink));
    EXPECT_FALSE(IsStepping(w));
    // The cues come in the order of the passes, one from each, so the refusal is tested in motion,
    // selection and drawing.
    EXPECT_EQ(host.CueFiles(),
              (std::vector<std::string>{testing::kFoodCue, testing::kDivCue, kGoCue}));
    EXPECT_EQ(host.refused, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(host.changedNothing, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(host.sink.Scenes(), 1);
    EXPECT_TRUE(RunTick(w, host, &host.sink));  // and the next tick runs
}

// A host whose first cue, inside the tick of its world, steps two other worlds: a copy of its
// own, and a world whose last creature starves.
class OtherWorldsHost : public RecordingHost {
public:
    explicit OtherWorldsHost(World* watched) : RecordingHost(watched) {}
    void PlayCue(const std::string& fileName) override {
        RecordingHost::PlayCue(fileName);
        // The experiment runs once; a later cue would overwrite the results of the first.
        if (cues.size() != 1) {
            return;
        }
        // Copied in the middle of a tick, yet the lock does not come along, so the copy can be
        // stepped at once. Its cues go to a separate host and do not mix with this one's list.
        World copy = *world;
        copyLocked = IsStepping(copy);
        RecordingHost quiet;
        copyTicked = RunTick(copy, quiet);

        World dying = MakeWorld({MakeCreature(300, 200, 0, 0, 1, 0, 0)});
        RecordingHost dyingHost(&dying);
        // Both locks are read at the moment of the notice: the inner tick has already let go of
        // its world while the outer tick still holds its own.
        dyingHost.onNotice = [&](World& ended) {
            dyingLockedAtNotice = IsStepping(ended);
            ownLockedAtNotice = IsStepping(*world);
        };
        dyingTicked = RunTick(dying, dyingHost);
        dyingNotices = dyingHost.notices.size();
        ownLockedAfter = IsStepping(*world);
    }
    // The start values are the opposite of what the test expects, so they cannot pass for results
    // if PlayCue is not reached.
    bool copyLocked = true;
    bool copyTicked = false;
    bool dyingTicked = false;
    bool dyingLockedAtNotice = true;
    bool ownLockedAtNotice = false;
    std::size_t dyingNotices = 0;
    bool ownLockedAfter = false;
};

TEST(TickTest, TheLockIsHeldByTheTickOnItsOwnWorldAlone) {
    // Creature 0 eats at the bottom: its cue comes from inside the tick.
    World w = MakeWorld({MakeCreature(300, 473, 0, 1, 5)});
    w.FoodStock = 10;
    w.MonstersFeed = 0;
    OtherWorldsHost host(&w);
    EXPECT_TRUE(RunTick(w, host));
    // Stops the test if the cue did not come, since the host's fields would then hold nothing but
    // their start values.
    ASSERT_EQ(host.CueFiles(), std::vector<std::string>{testing::kFoodCue});
    EXPECT_FALSE(host.copyLocked);  // a copy is state alone
    EXPECT_TRUE(host.copyTicked);
    EXPECT_TRUE(host.dyingTicked);
    EXPECT_EQ(host.dyingNotices, 1u);  // told at the end of its own tick, not of the outer one
    EXPECT_FALSE(host.dyingLockedAtNotice);
    EXPECT_TRUE(host.ownLockedAtNotice);
    EXPECT_TRUE(host.ownLockedAfter);
    EXPECT_FALSE(IsStepping(w));
}

// --- The decorative monster ---------------------------------------------------------------------

TEST(MonsterTest, ClockThirtyOneBecomesThirtyAndShowsFrameSix) {
    // The clock is decreased first and then judged: 30 or less is visible. The frame is the clock
    // divided by 5, so 30 gives 6, and a visible pass moves the monster 4 to the right.
    World w = MakeWorld({});
    w.MonsterClock = 31;
    w.MonsterX = 100;
    const MonsterStep step = AdvanceMonster(w);
    EXPECT_EQ(w.MonsterClock, 30);
    EXPECT_EQ(w.MonsterX, 104);
    EXPECT_TRUE(step.visible);
    EXPECT_EQ(step.frame, 6);
    EXPECT_EQ(step.x, 104);
}

TEST(MonsterTest, ClockOneShowsFrameZeroThenReloads) {
    World w = MakeWorld({});
    w.MonsterClock = 1;
    w.MonsterX = 200;
    // A copy of the generator foretells the new X without disturbing w.Rng. Equal states at the
    // end show that the reload drew this number and nothing more.
    Random replay = w.Rng;
    const Word newX = static_cast<Word>(replay.Below(590));
    const MonsterStep step = AdvanceMonster(w);
    EXPECT_TRUE(step.visible);
    EXPECT_EQ(step.frame, 0);
    // The step reports the place shown in this pass, 200 + 4, while the world already holds the
    // place for the next appearance.
    EXPECT_EQ(step.x, 204);
    EXPECT_EQ(w.MonsterX, newX);
    EXPECT_EQ(w.MonsterClock, 100);
    EXPECT_EQ(w.Rng.State(), replay.State());
}

TEST(MonsterTest, HiddenAboveThirtyAndZeroWrapsTo65535) {
    World w = MakeWorld({});
    w.MonsterClock = 50;
    w.MonsterX = 7;
    const std::uint64_t state = w.Rng.State();
    EXPECT_FALSE(AdvanceMonster(w).visible);
    EXPECT_EQ(w.MonsterClock, 49);
    EXPECT_EQ(w.MonsterX, 7);

    // The decrease comes before the test, so 0 wraps to 65535 and counts as hidden. There is no
    // reload, and no random number is drawn.
    w.MonsterClock = 0;
    EXPECT_FALSE(AdvanceMonster(w).visible);
    EXPECT_EQ(w.MonsterClock, 65535);
    EXPECT_EQ(w.MonsterX, 7);
    EXPECT_EQ(w.Rng.State(), state);
}

TEST(MonsterTest, XWrapsAsASixteenBitNumber) {
    World w = MakeWorld({});
    w.MonsterClock = 20;
    // 65534 + 4 is 65538, which leaves 2 in 16 bits.
    w.MonsterX = 65534;
    const MonsterStep step = AdvanceMonster(w);
    EXPECT_EQ(w.MonsterX, 2);
    EXPECT_EQ(step.x, 2);
}

// Passes 1 to 69 leave the clock at 99 down to 31, hidden. Passes 70 to 100 leave it at 30 down to
// 0, visible, and the last of them reloads 100.
TEST(MonsterTest, OneCycleHides69PassesAndShows31) {
    World w = MakeWorld({});
    w.MonsterClock = 100;
    w.MonsterX = 10;
    std::vector<int> frames;
    int hidden = 0;
    int lastX = 0;
    for (int pass = 0; pass < 100; ++pass) {
        const MonsterStep step = AdvanceMonster(w);
        if (step.visible) {
            frames.push_back(step.frame);
            lastX = step.x;
        } else {
            ++hidden;
        }
    }
    EXPECT_EQ(hidden, 69);
    ASSERT_EQ(frames.size(), 31u);
    EXPECT_EQ(frames[0], 6);
    // At index k the clock stood at 30 - k, and a fifth of that, rounded down, is 5 - (k - 1) / 5:
    // k = 1 means 29 and frame 5, k = 30 means 0 and frame 0. Frame 6 belongs to clock 30 alone.
    for (int k = 1; k <= 30; ++k) {
        EXPECT_EQ(frames[k], 5 - (k - 1) / 5) << k;
    }
    // 31 visible passes of 4 each make 124.
    EXPECT_EQ(lastX, 10 + 124);
    EXPECT_EQ(w.MonsterClock, 100);
    EXPECT_LT(w.MonsterX, 590);
}

TEST(MonsterTest, CrawlsOnlyWithTheUnderwaterWorldAndTheMonstersShown) {
    struct Case {
        bool n5, n30, moves;
    };
    for (const Case cs : {Case{false, false, false}, Case{true, false, false},
                          Case{false, true, false}, Case{true, true, true}}) {
        for (Flag active : {Flag{0}, Flag{1}}) {
            World w = MakeWorld({MakeCreature(300, 200, 0, 0, 5, 9)});
            w.WorldActive = active;
            w.Menu.N5 = cs.n5;
            w.Menu.N30 = cs.n30;
            // One pass short of being visible, so a single DrawingStep tells a crawling monster
            // from a resting one.
            w.MonsterClock = 31;
            w.MonsterX = 40;
            RecordingHost host(&w);
            RecordingSink sink;
            DrawingStep(w, host, &sink);
            // The unary plus promotes the flag to int, so that it prints as a number even if Flag
            // is a character type.
            EXPECT_EQ(w.MonsterClock, cs.moves ? 30 : 31) << cs.n5 << cs.n30 << +active;
            EXPECT_EQ(w.MonsterX, cs.moves ? 44 : 40) << cs.n5 << cs.n30 << +active;
            // Drawn after the creatures, before the closing layers.
            std::vector<std::string> want = {"begin"};
            // An inactive world draws no creatures, but the monster's crawl does not depend on
            // that.
            if (active != 0) {
                want.push_back("disc c9");
            }
            if (cs.moves) {
                want.push_back("monster 6 at 44,380");
            }
            want.push_back("end");
            EXPECT_EQ(sink.calls, want) << cs.n5 << cs.n30 << +active;
        }
    }
}

// --- The walk over the population ---------------------------------------------------------------

TEST(WalkCreaturesTest, RevisitsARemovalReachesNewbornsAndStopsWhenTheWorldEnds) {
    World w =
        testing::MakeWorld({MakeCreature(100, 100, 0, 0, 5, 0), MakeCreature(150, 100, 0, 0, 5, 1),
                            MakeCreature(200, 100, 0, 0, 5, 2)});
    RecordingHost host(&w);
    std::vector<int> visited;  // colours, in visiting order
    WalkCreatures(w, [&](Word i) {
        // Copied by value, because the removal and the append below can shift or reallocate the
        // elements.
        const Word colour = w.Creatures[i].Color;
        visited.push_back(colour);
        if (colour == 0) {  // removed: creature 1 takes index 0 and is visited next
            KillCreature(w, host, i, 0);
            // Returning true tells the walk that index i now holds another creature and has to be
            // visited again; false lets it go on to the next index.
            return true;
        }
        if (colour == 1) {  // a newborn is appended and reached in turn
            // Creatures, DangerFlags, CreatureCount and the size of Contacts describe the same
            // population by index, so a birth has to extend all four together.
            w.Creatures.push_back(MakeCreature(250, 100, 0, 0, 5, 7));
            w.DangerFlags.push_back(0);
            ++w.CreatureCount;
            w.Contacts.Resize(w.CreatureCount);
        }
        if (colour == 2) {
            w.WorldActive = 0;  // ended: the newborn behind it is not visited
        }
        return false;
    });
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2}));

    // Walking again with the world active shows the newborn last in line, so it was the end of the
    // world that kept the first walk from it.
    w.WorldActive = 1;
    visited.clear();
    WalkCreatures(w, [&](Word i) {
        visited.push_back(w.Creatures[i].Color);
        return false;
    });
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 7}));
}

}  // namespace
}  // namespace tirhan
