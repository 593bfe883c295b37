/*
 * Checks the survival curve, a value per colour made of two straight lines that meet at a peak.
 * SetCurve stores the four curve settings and derives a slope and a base for each line;
 * SurvivalValue then picks a line by colour and rounds slope * colour + base. The tests pin the
 * rounded values, the exact bits of the derived lines, and the edge positions of the break. Each
 * world gets its curve before any value is read, since the lines are computed at that point.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "sim/simulation.h"
#include "tests/test_support.h"

namespace tirhan {
namespace {

using testing::SameBits;
using testing::SetCurve;

// The left line runs from (0, left) to (breakColor + 1, peak), the right one from there to (48,
// right). Colours up to and including breakColor use the left line.
World CurveWorld(Word left, Word peak, Word right, Word breakColor) {
    World w = ProgramStartWorld();
    SetCurve(w, left, peak, right, breakColor);
    return w;
}

TEST(SurvivalTest, DefaultCurveGivesTheKnownValuesForAll48Colours) {
    const std::array<std::int64_t, 48> want = {4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                               16, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
                                               27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16,
                                               16, 15, 14, 13, 12, 11, 10, 9,  8,  7,  6,  5};
    // With the break at 23 the peak of 27 falls on colour 24. Colour 12 gives 4 + 12 * 23 / 24 =
    // 15.5, which rounds to 16.
    const World w = CurveWorld(4, 27, 4, 23);
    for (Word c = 0; c < 48; ++c) {
        EXPECT_EQ(SurvivalValue(w, c), want[c]) << "colour " << c;
    }
}

TEST(SurvivalTest, LinesAreComputedInExtendedInTheGivenOrder) {
    const World w = CurveWorld(4, 27, 4, 23);
    const Extended slopeLeft = static_cast<Extended>(23) / static_cast<Extended>(24);
    const Extended slopeRight = static_cast<Extended>(23) / static_cast<Extended>(-24);
    // The right base is found by going back from colour 48: -23/24 * -48 + 4 = 50. Product and sum
    // stay separate steps in Extended, since another order or precision could change the last bits
    // that SameBits compares.
    const Extended product = slopeRight * static_cast<Extended>(-48);
    EXPECT_TRUE(SameBits(w.SlopeLeft, slopeLeft));
    EXPECT_TRUE(SameBits(w.SlopeRight, slopeRight));
    EXPECT_TRUE(SameBits(w.BaseLeft, 4.0L));
    EXPECT_TRUE(SameBits(w.BaseRight, product + static_cast<Extended>(4)));
}

TEST(SurvivalTest, ExtendedRoundingOfTheSlopeDecidesATie) {
    // 30 * (-75/36) + 75 is 12.5 in exact arithmetic; the extended slope puts it just above.
    const World w = CurveWorld(75, 0, 47, 35);
    // An exact 12.5 rounded half to even would give 12, so 13 proves that the slope was not
    // computed exactly or in another precision that lands differently.
    EXPECT_EQ(SurvivalValue(w, 30), 13);
    EXPECT_TRUE(SameBits(w.SlopeLeft, static_cast<Extended>(-75) / static_cast<Extended>(36)));
}

TEST(SurvivalTest, FlatCurvesGiveTheirValueEverywhere) {
    const World zeros = CurveWorld(0, 0, 0, 23);
    const World eighties = CurveWorld(80, 80, 80, 23);
    for (Word c = 0; c < 48; ++c) {
        EXPECT_EQ(SurvivalValue(zeros, c), 0) << "colour " << c;
        EXPECT_EQ(SurvivalValue(eighties, c), 80) << "colour " << c;
    }
}

TEST(SurvivalTest, BreakZeroPutsOnlyColourZeroOnTheLeftLine) {
    // Left line through (0, 10) and (1, 50); right line through (1, 50) and (48, 0), which would
    // give about 51 at colour 0.
    const World w = CurveWorld(10, 50, 0, 0);
    EXPECT_EQ(SurvivalValue(w, 0), 10);
    EXPECT_EQ(SurvivalValue(w, 1), 50);
    // The right line falls by 50/47 per colour and reaches 0 only at colour 48, so colour 47 still
    // has about 1.06.
    EXPECT_EQ(SurvivalValue(w, 47), 1);
}

TEST(SurvivalTest, BreakFortySixPutsOnlyColourFortySevenOnTheRightLine) {
    // Left line through (0, 0) and (47, 47); the right line through (47, 47) and (48, 0) would
    // give 94 at colour 46.
    const World w = CurveWorld(0, 47, 0, 46);
    EXPECT_EQ(SurvivalValue(w, 46), 46);
    EXPECT_EQ(SurvivalValue(w, 47), 47);
    EXPECT_EQ(SurvivalValue(w, 0), 0);
}

TEST(SurvivalTest, BreakFortySevenUsesTheLeftLineForEveryColour) {
    const World w = CurveWorld(0, 48, 7, 47);
    // The right line would start and end at colour 48, a division by 48 - 48 = 0. Its slope is set
    // to 0 and its base to the right value instead.
    EXPECT_EQ(w.SlopeRight, 0);
    EXPECT_EQ(w.BaseRight, 7);
    for (Word c = 0; c < 48; ++c) {
        EXPECT_EQ(SurvivalValue(w, c), c) << "colour " << c;
    }
}

TEST(SurvivalTest, ValueIsSignedForAColourBeyondTheRange) {
    // Only a planet file brings such a colour: the right line goes on falling below zero.
    const World w = CurveWorld(4, 27, 4, 23);
    // The right line gives 50 - 100 * 23 / 24, about -45.83, which rounds to -46.
    EXPECT_EQ(SurvivalValue(w, 100), -46);
}

TEST(SurvivalTest, UpdateSurvivalLinesChangesNothingButTheLines) {
    World w = testing::MakeWorld({testing::MakeCreature(100, 100, 1, -2, 5)});
    World before = w;
    SetCurve(w, 80, 0, 80, 10);
    before.CurveLeft = 80;
    before.CurvePeak = 0;
    before.CurveRight = 80;
    before.CurveBreak = 10;
    // The line values are copied from w on purpose: this comparison is about all other state
    // staying as it was, and the values are checked below.
    before.SlopeLeft = w.SlopeLeft;
    before.BaseLeft = w.BaseLeft;
    before.SlopeRight = w.SlopeRight;
    before.BaseRight = w.BaseRight;
    EXPECT_TRUE(testing::SameWorld(w, before));
    EXPECT_EQ(SurvivalValue(w, 0), 80);
    EXPECT_EQ(SurvivalValue(w, 11), 0);
    // The right line climbs by 80/37 per colour from 0 at colour 11, so colour 47 is one step
    // short of 80: about 77.84.
    EXPECT_EQ(SurvivalValue(w, 47), 78);
}

}  // namespace
}  // namespace tirhan
