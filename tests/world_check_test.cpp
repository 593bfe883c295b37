// The soak runner's and the fuzzers' invariant checks: a sound world passes, and each broken
// promise is reported, so that a silent checker cannot pass for a sound world.

#include "tools/world_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "sim/simulation.h"
#include "sim/step_lock.h"
#include "tests/test_support.h"

namespace tirhan {
namespace {

using testing::MakeCreature;
using testing::MakeWorld;

// The cases below count on exactly three entries in each array: index 2 is the last creature, a
// CreatureCount of 4 is one too many, and one pop_back leaves 2.
World ThreeCreatures() {
    return MakeWorld({MakeCreature(100, 100, 1, -2, 10, 5), MakeCreature(300, 200, -2, 1, 8, 20),
                      MakeCreature(500, 300, 1, 1, 12, 47)});
}

// A fault matches when the part stands anywhere in it, so a case can name only the telling piece
// of a message. An empty part would match any fault, which is why cases without a fault are not
// checked through here.
bool Mentions(const std::vector<std::string>& faults, const std::string& part) {
    for (const std::string& fault : faults) {
        if (fault.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Guards against false alarms: a seeded world run by the real RunTick must give no fault in any of
// 300 ticks.
TEST(WorldCheck, ASeededWorldKeepsEveryPromiseThroughItsTicks) {
    World w = ProgramStartWorld();
    testing::RecordingHost host;
    ColorCounts counts{};
    counts.fill(3);
    w.StrictHalving = 1;
    SeedWorld(w, host, 15, counts, 500, 50, 1);
    ContractSink sink;
    // Built after SeedWorld, since the watch judges a tick against the world it was given before
    // that tick.
    TickWatch watch(w);
    for (int t = 0; t < 300; ++t) {
        ASSERT_TRUE(RunTick(w, host, &sink));
        // Comparing with an empty list, rather than asking for empty(), makes a failure print the
        // faults. ASSERT stops at the first bad tick, so the number shown is where the trouble
        // began.
        ASSERT_EQ(watch.AfterTick(w), std::vector<std::string>{}) << "tick " << t;
        ASSERT_EQ(sink.TakeFaults(), std::vector<std::string>{}) << "tick " << t;
    }
}

// An ended world may keep one entry in its arrays although CreatureCount is 0. Two such entries
// are a fault, as EmptyWithTwoStaleEntries shows below.
TEST(WorldCheck, AnEndedWorldWithItsStaleEntryIsSound) {
    World w = ThreeCreatures();
    w.Creatures.resize(1);
    w.DangerFlags.resize(1);
    w.Contacts.Resize(1);
    w.CreatureCount = 0;
    w.WorldActive = 0;
    EXPECT_TRUE(PopulationFaults(w).empty());
}

// One way to spoil a sound world. The fault is a piece of the expected message, and the name
// becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct ShapeCase {
    std::string name;
    std::function<void(World&)> breakIt;
    std::string fault;
};

class WorldCheckShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(WorldCheckShape, IsReported) {
    World w = ThreeCreatures();
    // The world has to be sound first, or the fault found afterwards might not come from breakIt.
    ASSERT_TRUE(PopulationFaults(w).empty());
    GetParam().breakIt(w);
    EXPECT_TRUE(Mentions(PopulationFaults(w), GetParam().fault));
}

INSTANTIATE_TEST_SUITE_P(
    Population, WorldCheckShape,
    ::testing::Values(
        ShapeCase{"CountBeyondTheArrays", [](World& w) { w.CreatureCount = 4; }, "CreatureCount 4"},
        ShapeCase{"ShortFlags", [](World& w) { w.DangerFlags.pop_back(); }, "DangerFlags 2"},
        ShapeCase{"SmallerContacts", [](World& w) { w.Contacts.Resize(2); }, "contact rows 2"},
        ShapeCase{"EmptyWithTwoStaleEntries",
                  [](World& w) {
                      // All three arrays shrink to two together, so they still agree with each
                      // other and only the count of 0 is at odds with them.
                      w.Creatures.pop_back();
                      w.DangerFlags.pop_back();
                      w.Contacts.Resize(2);
                      w.CreatureCount = 0;
                  },
                  "an empty population"}),
    [](const auto& info) { return info.param.name; });

// A tick's promise depends on where the tick began, so a case has two steps: one sets the starting
// world before the watch sees it, the other changes it afterwards.
struct TickCase {
    std::string name;
    std::function<void(World&)> before;  // the world the tick starts from
    std::function<void(World&)> after;   // what the "tick" did
    std::string fault;                   // empty: no fault is due
};

class WorldCheckTick : public ::testing::TestWithParam<TickCase> {};

// The step lock a broken "tick" leaves held on its world, released once the watch has looked.
std::optional<StepLock> leftLocked;

// The order matters: the watch is built between the two steps, and the lock is released only after
// AfterTick has had the chance to see it. The release also comes while w still exists, because
// leftLocked outlives this function.
TEST_P(WorldCheckTick, ReportsExactlyTheBrokenPromise) {
    World w = ThreeCreatures();
    GetParam().before(w);
    TickWatch watch(w);
    GetParam().after(w);
    const std::vector<std::string> faults = watch.AfterTick(w);
    leftLocked.reset();
    // A case without a fault demands an empty list. A case with one asks that it be among the
    // faults reported, and others may stand beside it.
    if (GetParam().fault.empty()) {
        EXPECT_EQ(faults, std::vector<std::string>{});
    } else {
        EXPECT_TRUE(Mentions(faults, GetParam().fault)) << ::testing::PrintToString(faults);
    }
}

// Fills a step that has nothing to do; calling an empty std::function would throw.
void Nothing(World&) {}

// Several cases come in pairs where only the start differs: a colour of 48 that appears is
// reported, while 300 turning into 47 is not; a NaN from tame velocities is reported, while an
// infinity is let through when a velocity already stood at the largest Extended.
INSTANTIATE_TEST_SUITE_P(
    Promises, WorldCheckTick,
    ::testing::Values(
        TickCase{"NothingChanged", Nothing, Nothing, ""},
        TickCase{"LockedAfterTheTick", Nothing, [](World& w) { leftLocked.emplace(w); }, "locked"},
        TickCase{"NoticePending", Nothing,
                 [](World& w) { leftLocked.emplace(w).DeferExtinction(); }, "pending"},
        TickCase{"TameVelocityTurnsNaN", Nothing,
                 [](World& w) { w.Creatures[1].VY = std::nan(""); }, "not finite"},
        TickCase{"HugeVelocityMayOverflow",
                 [](World& w) { w.Creatures[0].VX = std::numeric_limits<Extended>::max(); },
                 [](World& w) { w.Creatures[1].VY = HUGE_VALL; }, ""},
        TickCase{"ColourAbove47Appears", Nothing, [](World& w) { w.Creatures[2].Color = 48; },
                 "colour above 47"},
        TickCase{"ColourAbove47Leaves", [](World& w) { w.Creatures[2].Color = 300; },
                 [](World& w) { w.Creatures[2].Color = 47; }, ""},
        TickCase{"EatenFrameLeftItsRange", [](World& w) { w.Creatures[0].EatenFrame = 13; },
                 [](World& w) { w.Creatures[0].EatenFrame = 14; }, "eaten frame 14"},
        TickCase{"DangerFlagTwo", Nothing, [](World& w) { w.DangerFlags[1] = 2; }, "danger flag"},
        TickCase{"FoodBeyond60000", [](World& w) { w.FoodStock = 60000; },
                 [](World& w) { w.FoodStock = 60001; }, "FoodStock"},
        TickCase{"FoodBeyond60000FromALargeGrowth",
                 [](World& w) {
                     // With a growth of 7, stock that starts at 60000 may end the tick at 60000 +
                     // 7 = 60007 without a fault.
                     w.FoodStock = 60000;
                     w.FoodGrowth = 7;
                 },
                 [](World& w) { w.FoodStock = 60007; }, ""},
        TickCase{"DeathCountFalls", [](World& w) { w.DeathCount = 10; },
                 [](World& w) { w.DeathCount = 9; }, "DeathCount"},
        TickCase{"HungerClockReaches60000", Nothing,
                 [](World& w) { w.Creatures[0].HungerClock = 60000; }, "hunger clock"},
        TickCase{"MonsterClockLeaves1To100", Nothing, [](World& w) { w.MonsterClock = 0; },
                 "MonsterClock"},
        TickCase{"AnEndedWorldMoves", [](World& w) { w.WorldActive = 0; },
                 [](World& w) { w.Creatures[2].X += 1; }, "ended world changed"},
        TickCase{"EndingWithCreaturesLeft", Nothing, [](World& w) { w.WorldActive = 0; },
                 "ended with CreatureCount 3"}),
    [](const auto& info) { return info.param.name; });

TEST(WorldCheck, ContractSinkReportsWhatBreaksTheSinkContract) {
    World w = ThreeCreatures();
    ContractSink sink;
    // The first scene uses the highest values that pass: eaten picture 13, monster picture 6 and
    // row 380. The second part goes one beyond each.
    sink.BeginScene(w);
    sink.EatenFrame(13, 0, 0);
    sink.Monster(6, 10, 380);
    sink.EndScene(w);
    EXPECT_EQ(sink.TakeFaults(), std::vector<std::string>{});

    // EndScene has closed the first scene, so this picture falls outside any scene although its
    // number is in range.
    sink.EatenFrame(7, 0, 0);
    sink.BeginScene(w);
    // Beginning twice gives one fault, and since no EndScene follows, the scene is still open when
    // the faults are taken, which gives another.
    sink.BeginScene(w);
    sink.EatenFrame(14, 0, 0);
    sink.Monster(7, 0, 380);
    sink.Monster(0, 0, 381);
    const std::vector<std::string> faults = sink.TakeFaults();
    EXPECT_TRUE(Mentions(faults, "outside a scene"));
    EXPECT_TRUE(Mentions(faults, "began inside a scene"));
    EXPECT_TRUE(Mentions(faults, "eaten picture 14"));
    EXPECT_TRUE(Mentions(faults, "monster picture 7"));
    EXPECT_TRUE(Mentions(faults, "at row 381"));
    EXPECT_TRUE(Mentions(faults, "left open"));
    // Taking the faults clears them, so the ones already reported do not come back.
    EXPECT_EQ(sink.TakeFaults(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tirhan
