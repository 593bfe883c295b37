/*
 * Checks the palette against fixed values: a disc's fill and outline colours by class number, and
 * strip images column by column against PaletteColor.
 */
#include "scene/palette.h"

#include <gtest/gtest.h>

namespace tirhan {
namespace {

TEST(PaletteTest, DiscColoursFollowTheMirroredPlaceInTheSweep) {
    struct Case {
        long long colorClass;
        QRgb fill;
        QRgb outline;
    };
    // Classes 0 and 47 swap colours: the outline of one is the fill of the other.
    const Case cases[] = {
        {0, 0xF00F0F, 0xF00FC0},
        {47, 0xF00FC0, 0xF00F0F},
        {23, 0x0FF090, 0x0FEFA0},
        {9, 0xEFEF0F, 0x3008EF},
        {36, 0x0F0FF0, 0xC0F00F},
        // Outside the palette (only a hand-made file brings such a class): the nearest entry.
        {48, 0xF00FC0, 0xF00F0F},
        {65535, 0xF00FC0, 0xF00F0F},
        {-3, 0xF00F0F, 0xF00FC0},
    };
    for (const Case& c : cases) {
        // The table leaves alpha at zero, while both functions return opaque colours.
        EXPECT_EQ(DiscFill(c.colorClass), 0xFF000000u | c.fill) << c.colorClass;
        EXPECT_EQ(DiscOutline(c.colorClass), 0xFF000000u | c.outline) << c.colorClass;
    }
}

TEST(PaletteTest, StripsRepeatThePaletteInColumns) {
    const QImage logo = LogoLine();
    ASSERT_EQ(logo.size(), QSize(48, 1));
    for (int i = 0; i < 48; ++i) {
        EXPECT_EQ(logo.pixel(i, 0), PaletteColor(i));
    }
    // Forty-eight colours share the width: 144 gives 3 pixels each, so x = 7 falls in colour 2;
    // 288 gives 6, so x = 14 does too.
    const QImage small = PaletteStrip(144, 16);
    const QImage large = PaletteStrip(288, 81);
    ASSERT_EQ(small.size(), QSize(144, 16));
    ASSERT_EQ(large.size(), QSize(288, 81));
    EXPECT_EQ(small.pixel(7, 0), PaletteColor(2));
    EXPECT_EQ(large.pixel(14, 80), PaletteColor(2));
    for (int x = 0; x < 288; ++x) {
        EXPECT_EQ(large.pixel(x, 40), PaletteColor(x / 6)) << x;
    }
    for (int y = 0; y < 16; ++y) {
        EXPECT_EQ(small.pixel(143, y), PaletteColor(47));
    }
}

}  // namespace
}  // namespace tirhan
