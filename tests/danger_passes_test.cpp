// How often creatures pass through the danger zone, and the chance through a generation.
#include "observe/danger_passes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tirhan {
namespace {

Creature Swimmer(double vy, Word size) {
    Creature c;
    c.X = 100;
    c.Y = 100;
    c.VY = vy;
    c.Size = size;
    return c;
}

World WorldOf(std::vector<Creature> creatures, Word appetite) {
    World w;
    w.MaxSize = 15;
    w.MonsterAppetite = appetite;
    w.CreatureCount = static_cast<Word>(creatures.size());
    w.Creatures = std::move(creatures);
    return w;
}

// Radius 10 at 1.5 (moves by 2): turns at 14 above and 465 below, pushed up to 455, so a trip
// is 2 * 451 - 10 = 892 pixels, 446 ticks; the zone begins below 444: 21 pixels down and 11 up
// again, 16 ticks, the first exposed on entering, 15 more at 1/30 each.
TEST(DangerPasses, OneSwimmerByTheMotionsLimits) {
    const auto passes = DangerPassesOf(WorldOf({Swimmer(1.5, 10)}, 15));
    ASSERT_TRUE(passes);
    EXPECT_DOUBLE_EQ(passes->passesPerTick, 2.0 / 892);
    EXPECT_DOUBLE_EQ(passes->exposuresPerPass, 1 + 15.0 / 30);
    // A hungry monster (appetite below 2) exposes on every tick in the zone.
    EXPECT_DOUBLE_EQ(DangerPassesOf(WorldOf({Swimmer(1.5, 10)}, 1))->exposuresPerPass, 16);
    // Moving up at the same speed is the same trip; 2.5 moves by 2 as well (ties to even).
    EXPECT_EQ(DangerPassesOf(WorldOf({Swimmer(-2, 10)}, 15)), passes);
    EXPECT_EQ(DangerPassesOf(WorldOf({Swimmer(2.5, 10)}, 15)), passes);
}

// The mean over the creatures: one that does not move up and down never passes but counts
// among them; one being eaten is left out; none moving: not known.
TEST(DangerPasses, TheMeanOverTheLiving) {
    Creature eaten = Swimmer(1, 10);
    eaten.EatenFrame = 8;
    const auto passes = DangerPassesOf(WorldOf({Swimmer(1.5, 10), Swimmer(0.4, 10), eaten}, 15));
    ASSERT_TRUE(passes);
    EXPECT_DOUBLE_EQ(passes->passesPerTick, 1.0 / 892);
    EXPECT_DOUBLE_EQ(passes->exposuresPerPass, 1.5);
    EXPECT_FALSE(DangerPassesOf(WorldOf({Swimmer(0.4, 10)}, 15)));
    EXPECT_FALSE(DangerPassesOf(WorldOf({}, 15)));
    // After the last death the arrays keep a stale record: nobody lives.
    World over = WorldOf({Swimmer(1.5, 10)}, 15);
    over.CreatureCount = 0;
    EXPECT_FALSE(DangerPassesOf(over));
}

Sample At(std::uint64_t tick, std::uint32_t creatures, std::uint32_t born) {
    Sample s;
    s.tick = tick;
    s.creatures = creatures;
    s.born = born;
    return s;
}

// A generation's length from the latest five generations, or from all when fewer passed.
TEST(DangerPasses, TicksPerGenerationLately) {
    std::vector<Sample> history{At(0, 10, 0)};
    EXPECT_FALSE(TicksPerGeneration(history));
    history.push_back(At(1000, 10, 5));  // half a generation
    EXPECT_FALSE(TicksPerGeneration(history));
    history.push_back(At(2000, 10, 5));
    EXPECT_DOUBLE_EQ(*TicksPerGeneration(history), 2000);
    // Then ten generations quickly, 100 ticks each: the slow start is forgotten.
    for (std::uint64_t t = 2100; t <= 3000; t += 100) {
        history.push_back(At(t, 10, 10));
    }
    EXPECT_DOUBLE_EQ(*TicksPerGeneration(history), 100);
}

// The chance through a generation: 97.6 % per exposure over 44 exposures is about 34 %.
TEST(DangerPasses, TheChanceThroughAGeneration) {
    EXPECT_NEAR(GenerationChance(0.976, 44), 0.3434, 1e-4);
    EXPECT_DOUBLE_EQ(GenerationChance(1, 1000), 1);
    EXPECT_DOUBLE_EQ(GenerationChance(0, 0.5), 0);
    EXPECT_DOUBLE_EQ(GenerationChance(0.5, 0), 1);
    EXPECT_DOUBLE_EQ(ExposuresPerGeneration(DangerPasses{0.01, 1.5}, 2000), 30);
}

}  // namespace
}  // namespace tirhan
