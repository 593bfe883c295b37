#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "sim/simulation.h"
#include "tests/test_support.h"

namespace tirhan {
namespace {

using testing::kFoodCue;
using testing::kGoCue;
using testing::MakeCreature;
using testing::MakeWorld;
using testing::RecordingHost;
using testing::SameWorld;

// A creature far from every wall, at rest.
Creature Idle(Word size = 5, Word hunger = 1000) {
    return MakeCreature(300, 200, 0, 0, size, 0, hunger);
}

// A creature that is being eaten: the motion pass leaves it alone.
Creature Frozen() {
    Creature c = Idle();
    c.EatenFrame = 9;
    return c;
}

TEST(MotionTest, InactiveWorldChangesNothing) {
    World w = MakeWorld({MakeCreature(626, 463, 1.5L, 1, 10, 0, 0), Idle(1, 0)});
    w.FoodStock = 10;
    w.WorldActive = 0;
    const World before = w;
    RecordingHost host(&w);
    MoveCreatures(w, host);
    EXPECT_TRUE(SameWorld(w, before));
    EXPECT_TRUE(host.cues.empty());
}

TEST(MotionTest, CreatureBeingEatenKeepsEverything) {
    // At the right wall and the bottom, hunger clock at 0, radius 1, food on the bottom.
    Creature c = MakeCreature(630, 470, 2, 2, 1, 0, 0);
    c.EatenFrame = 7;
    World w = MakeWorld({c});
    w.FoodStock = 10;
    const World before = w;
    RecordingHost host(&w);
    MoveCreatures(w, host);
    EXPECT_TRUE(SameWorld(w, before));
    EXPECT_TRUE(host.cues.empty());
}

TEST(MotionTest, RadiusThreeShrinksOnTurns2001And4002AndStarvesOn6003) {
    World w = MakeWorld({Idle(3, 2000), Frozen()});
    RecordingHost host(&w);
    for (int turn = 1; turn <= 6002; ++turn) {
        MoveCreatures(w, host);
        const Word want = turn < 2001 ? 3 : turn < 4002 ? 2 : 1;
        ASSERT_EQ(w.Creatures[0].Size, want) << "turn " << turn;
        ASSERT_EQ(w.CreatureCount, 2) << "turn " << turn;
    }
    EXPECT_TRUE(host.cues.empty());
    EXPECT_EQ(w.Creatures[0].HungerClock, 0);
    MoveCreatures(w, host);  // turn 6003
    ASSERT_EQ(w.CreatureCount, 1);
    EXPECT_EQ(w.Creatures.size(), 1u);
    EXPECT_EQ(w.Creatures[0].EatenFrame, 9);  // the frozen companion moved down to index 0
    EXPECT_EQ(w.DeathCount, 1);
    EXPECT_EQ(host.CueFiles(), std::vector<std::string>{kGoCue});
}

TEST(MotionTest, TwoNeighboursStarveInOnePass) {
    World w = MakeWorld({Idle(1, 0), Idle(1, 0), Idle(4, 100)});
    RecordingHost host(&w);
    MoveCreatures(w, host);
    ASSERT_EQ(w.CreatureCount, 1);
    EXPECT_EQ(w.Creatures[0].Size, 4);
    EXPECT_EQ(w.Creatures[0].HungerClock, 99);  // the survivor still had its turn
    EXPECT_EQ(w.DeathCount, 2);
    EXPECT_EQ(host.CueFiles(), (std::vector<std::string>{kGoCue, kGoCue}));
}

TEST(MotionTest, LastCreatureStarvingEndsTheWorld) {
    World w = MakeWorld({Idle(1, 0)});
    RecordingHost host(&w);
    MoveCreatures(w, host);
    EXPECT_EQ(w.CreatureCount, 0);
    EXPECT_EQ(w.WorldActive, 0);
    ASSERT_EQ(host.notices.size(), 1u);
    EXPECT_TRUE(host.cues.empty());
}

TEST(MotionTest, HungerStepShrinksAndRefillsTheClock) {
    World w = MakeWorld({Idle(6, 0), Idle(6, 5)});
    w.StarveTime = 300;
    RecordingHost host(&w);
    MoveCreatures(w, host);
    EXPECT_EQ(w.Creatures[0].Size, 5);
    EXPECT_EQ(w.Creatures[0].HungerClock, 300);
    EXPECT_EQ(w.Creatures[1].Size, 6);
    EXPECT_EQ(w.Creatures[1].HungerClock, 4);
}

struct WallCase {
    const char* name;
    Creature start;
    std::int32_t x, y;  // after the turn
    Extended vx, vy;
};
void PrintTo(const WallCase& c, std::ostream* os) {
    *os << c.name;
}

class MotionWallTest : public ::testing::TestWithParam<WallCase> {};

TEST_P(MotionWallTest, BouncesPushesAndMoves) {
    const WallCase wc = GetParam();
    World w = MakeWorld({wc.start});
    w.CreaturesFeed = 0;
    RecordingHost host(&w);
    MoveCreatures(w, host);
    EXPECT_EQ(w.Creatures[0].X, wc.x);
    EXPECT_EQ(w.Creatures[0].Y, wc.y);
    EXPECT_EQ(w.Creatures[0].VX, wc.vx);
    EXPECT_EQ(w.Creatures[0].VY, wc.vy);
}

INSTANTIATE_TEST_SUITE_P(
    Walls, MotionWallTest,
    ::testing::Values(
        // Right wall, Size 10, VX 1.5: limit 625.5.
        WallCase{"RightBounces", MakeCreature(626, 200, 1.5L, 0, 10), 623, 200, -1.5L, 0},
        WallCase{"RightStays", MakeCreature(625, 200, 1.5L, 0, 10), 627, 200, 1.5L, 0},
        // Strict comparison: Size 10, VX 2 gives the whole-number limit 625.
        WallCase{"RightAtLimit", MakeCreature(625, 200, 2, 0, 10), 627, 200, 2, 0},
        WallCase{"RightPastLimit", MakeCreature(626, 200, 2, 0, 10), 623, 200, -2, 0},
        // The limit looks at the magnitude only: moving away still flips.
        WallCase{"RightMovingAway", MakeCreature(626, 200, -1.5L, 0, 10), 627, 200, 1.5L, 0},
        // Top, Size 5, VY -1: limit 8.
        WallCase{"TopBounces", MakeCreature(300, 7, 0, -1, 5), 300, 9, 0, 1},
        WallCase{"TopStays", MakeCreature(300, 8, 0, -1, 5), 300, 7, 0, -1},
        // Bottom, Size 14, VY 1: limit 462; pushed 10 up.
        WallCase{"BottomBounces", MakeCreature(300, 463, 0, 1, 14), 300, 452, 0, -1},
        WallCase{"BottomStays", MakeCreature(300, 462, 0, 1, 14), 300, 463, 0, 1},
        // Left, Size 15, VX -2: limit 19.
        WallCase{"LeftBounces", MakeCreature(18, 200, -2, 0, 15), 21, 200, 2, 0},
        WallCase{"LeftStays", MakeCreature(19, 200, -2, 0, 15), 17, 200, -2, 0},
        // The left test sees X after the right push: radius 400, VX 1 puts the right limit at
        // 236 and the left one at 403; 403 is pushed to 402 by the right wall, then back. (Y
        // 200 lies within both the top limit 402 and the bottom limit 77: 201, then 191.)
        WallCase{"RightThenLeft", MakeCreature(403, 200, 1, 0, 400), 404, 191, 1, 0},
        // The bottom test sees Y after the top push: radius 300, VY 1, top limit 303, bottom
        // limit 176; 176 is pushed to 177 by the top, then 10 up by the bottom.
        WallCase{"TopThenBottom", MakeCreature(320, 176, 0, 1, 300), 320, 168, 0, 1},
        // Rounded moves, ties to even.
        WallCase{"HalfMovesNothing", MakeCreature(300, 200, 0.5L, -0.5L, 5), 300, 200, 0.5L, -0.5L},
        WallCase{"TwoAndAHalfMovesTwo", MakeCreature(300, 200, 2.5L, 2.5L, 5), 302, 202, 2.5L,
                 2.5L},
        WallCase{"OneAndAHalfMovesTwo", MakeCreature(300, 200, 1.5L, -1.5L, 5), 302, 198, 1.5L,
                 -1.5L},
        WallCase{"NearlyHalfMovesNothing", MakeCreature(300, 200, 0.49L, -0.51L, 5), 300, 199,
                 0.49L, -0.51L}),
    [](const ::testing::TestParamInfo<WallCase>& info) { return std::string(info.param.name); });

TEST(MotionTest, WallTestsUseTheRadiusAfterTheHungerStep) {
    // Radius 10 would put the right limit at 625.5; the hunger step first shrinks it to 9
    // (limit 626.5), so X 626 does not bounce.
    World w = MakeWorld({MakeCreature(626, 200, 1.5L, 0, 10, 0, 0)});
    RecordingHost host(&w);
    MoveCreatures(w, host);
    EXPECT_EQ(w.Creatures[0].Size, 9);
    EXPECT_EQ(w.Creatures[0].X, 628);
    EXPECT_EQ(w.Creatures[0].VX, 1.5L);
}

TEST(MotionTest, LeftWallZigzag) {
    World w = MakeWorld({MakeCreature(10, 200, -2, 0, 15)});
    RecordingHost host(&w);
    const std::int32_t want[] = {13, 12, 15, 14, 17, 16, 19, 21, 23, 25};
    for (std::int32_t x : want) {
        MoveCreatures(w, host);
        EXPECT_EQ(w.Creatures[0].X, x);
    }
    EXPECT_EQ(w.Creatures[0].VX, 2);
}

// The bottom example: Size 14, VY 1, Y 463, food on the bottom, MaxSize 15, appetite 1,
// StarveTime 2000.
World BottomMealWorld(Word hunger) {
    World w = MakeWorld({MakeCreature(300, 463, 0, 1, 14, 0, hunger)});
    w.FoodStock = 10;
    w.CreaturesFeed = 1;
    w.MaxSize = 15;
    w.CreatureAppetite = 1;
    w.StarveTime = 2000;
    return w;
}

TEST(MotionTest, BottomBounceBringsAMeal) {
    World w = BottomMealWorld(100);
    RecordingHost host(&w);
    MoveCreatures(w, host);
    const Creature& c = w.Creatures[0];
    EXPECT_EQ(c.Y, 452);
    EXPECT_EQ(c.VY, -1);
    EXPECT_EQ(c.Size, 15);
    EXPECT_EQ(w.FoodStock, 9);
    EXPECT_EQ(c.HungerClock, 99 + 2000);
    ASSERT_EQ(host.cues.size(), 1u);
    EXPECT_EQ(host.cues[0].file, kFoodCue);
}

TEST(MotionTest, MealBonusOnlyBelow60000MinusStarveTime) {
    struct Case {
        Word starveTime;
        Word clockBefore;  // the hunger step takes one off first
        Word clockAfter;
    };
    const Case cases[] = {
        {2000, 58000, 59999},   // 57999 after the hunger step: below 58000
        {2000, 58001, 58000},   // 58000: no bonus
        {40020, 19980, 59999},  // 19979: below 19980
        {40020, 19981, 19980},  // 19980: no bonus
        {60001, 5, 4},          // a StarveTime above 60000 never gives the bonus
        {65535, 100, 99},
    };
    for (const Case& cs : cases) {
        World w = BottomMealWorld(cs.clockBefore);
        w.StarveTime = cs.starveTime;
        RecordingHost host(&w);
        MoveCreatures(w, host);
        EXPECT_EQ(w.Creatures[0].HungerClock, cs.clockAfter)
            << "StarveTime " << cs.starveTime << " clock " << cs.clockBefore;
        EXPECT_EQ(w.Creatures[0].Size, 15);
        EXPECT_EQ(host.cues.size(), 1u);
    }
}

TEST(MotionTest, NoMealWithoutFoodWithoutFeedingOrAtFullSize) {
    struct Case {
        const char* name;
        Word food;
        Flag feed;
        Word size;
        std::int32_t y;
    };
    const Case cases[] = {
        {"no food", 0, 1, 14, 463},
        {"creatures do not feed", 10, 0, 14, 463},
        {"full size", 10, 1, 15, 463},  // limit 461
        {"above full size", 10, 1, 19, 463},
    };
    for (const Case& cs : cases) {
        World w = BottomMealWorld(100);
        w.FoodStock = cs.food;
        w.CreaturesFeed = cs.feed;
        w.Creatures[0].Size = cs.size;
        w.Creatures[0].Y = cs.y;
        RecordingHost host(&w);
        MoveCreatures(w, host);
        EXPECT_EQ(w.Creatures[0].Y, 452) << cs.name;
        EXPECT_EQ(w.Creatures[0].VY, -1) << cs.name;
        EXPECT_EQ(w.Creatures[0].Size, cs.size) << cs.name;
        EXPECT_EQ(w.Creatures[0].HungerClock, 99) << cs.name;
        EXPECT_EQ(w.FoodStock, cs.food) << cs.name;
        EXPECT_TRUE(host.cues.empty()) << cs.name;
    }
}

TEST(MotionTest, MealTakesWhatIsLeftWhenThatIsLessThanTheAppetite) {
    struct Case {
        Word food, appetite, sizeBefore, sizeAfter, foodAfter;
    };
    const Case cases[] = {
        {2, 5, 10, 12, 0},
        {5, 5, 10, 15, 0},
        {6, 5, 10, 15, 1},
        {100, 5, 14, 19, 95},  // one below MaxSize: ends four above it
    };
    for (const Case& cs : cases) {
        World w = BottomMealWorld(100);
        w.FoodStock = cs.food;
        w.CreatureAppetite = cs.appetite;
        w.Creatures[0].Size = cs.sizeBefore;
        w.Creatures[0].Y = 470;
        RecordingHost host(&w);
        MoveCreatures(w, host);
        EXPECT_EQ(w.Creatures[0].Size, cs.sizeAfter) << "food " << cs.food;
        EXPECT_EQ(w.FoodStock, cs.foodAfter) << "food " << cs.food;
        EXPECT_EQ(host.CueFiles(), std::vector<std::string>{kFoodCue});
    }
}

TEST(MotionTest, LeftWallSeesTheRadiusAfterTheMeal) {
    // Radius 10 at X 14 with VX 0: the left limit is 12 before the meal and 17 after a meal of
    // 5, so the creature is pushed right in the same turn.
    World w = BottomMealWorld(100);
    w.Creatures[0] = MakeCreature(14, 470, 0, 1, 10, 0, 100);
    w.CreatureAppetite = 5;
    RecordingHost host(&w);
    MoveCreatures(w, host);
    EXPECT_EQ(w.Creatures[0].Size, 15);
    EXPECT_EQ(w.Creatures[0].X, 15);

    World hungry = BottomMealWorld(100);
    hungry.Creatures[0] = MakeCreature(14, 470, 0, 1, 10, 0, 100);
    hungry.FoodStock = 0;
    MoveCreatures(hungry, host);
    EXPECT_EQ(hungry.Creatures[0].X, 14);
}

TEST(MotionTest, EveryCreatureOfThePassIsHandledInIndexOrder) {
    // Two creatures at the bottom share the last unit of food: the lower index eats it.
    World w = MakeWorld({MakeCreature(100, 470, 0, 1, 10), MakeCreature(300, 470, 0, 1, 10)});
    w.FoodStock = 1;
    RecordingHost host(&w);
    MoveCreatures(w, host);
    EXPECT_EQ(w.Creatures[0].Size, 11);
    EXPECT_EQ(w.Creatures[1].Size, 10);
    EXPECT_EQ(w.Creatures[1].Y, 459);  // it bounced all the same
    EXPECT_EQ(w.FoodStock, 0);
    EXPECT_EQ(host.cues.size(), 1u);
}

}  // namespace
}  // namespace tirhan
