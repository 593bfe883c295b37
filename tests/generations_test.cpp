#include "observe/generations.h"

#include <gtest/gtest.h>

#include <vector>

namespace tirhan {
namespace {

Sample At(std::uint32_t creatures, std::uint32_t born) {
    Sample s;
    s.creatures = creatures;
    s.born = born;
    return s;
}

TEST(EstimatedGenerations, StableCountsTurnoverAgainstTheMeanPopulation) {
    // 100 creatures, 100 births per interval: one generation each interval.
    const std::vector<Sample> steady{At(100, 0), At(100, 100), At(100, 100), At(100, 50)};
    EXPECT_EQ(EstimatedGenerations(steady), (std::vector<double>{0, 1, 2, 2.5}));
}

TEST(EstimatedGenerations, GrowingPopulationUsesTheMeanOfBothEnds) {
    // From 10 to 30 creatures with 20 births: the mean population is 20, so one generation.
    EXPECT_DOUBLE_EQ(GenerationsBetween(At(10, 0), At(30, 20)), 1.0);
}

TEST(EstimatedGenerations, DyingOutStillCountsItsBirths) {
    // One creature divides and both die before the next sample: the mean is floored at one.
    EXPECT_DOUBLE_EQ(GenerationsBetween(At(1, 0), At(0, 1)), 1.0);
    EXPECT_DOUBLE_EQ(GenerationsBetween(At(0, 0), At(0, 0)), 0.0);
}

TEST(EstimatedGenerations, EmptyAndSingleHistories) {
    EXPECT_TRUE(EstimatedGenerations({}).empty());
    // The first sample's births happened before the history began: they are not counted.
    EXPECT_EQ(EstimatedGenerations({At(5, 7)}), (std::vector<double>{0}));
}

}  // namespace
}  // namespace tirhan
