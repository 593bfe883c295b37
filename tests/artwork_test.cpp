// The drawn artwork: sizes and formats, the monster's mask and poses, the morsel, day against
// night, readability of the statistics corner, visibility of every disc colour, determinism.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "scene/artwork.h"
#include "scene/palette.h"

namespace tirhan {
namespace {

// The weights add up to 1, so the result runs from 0 for black to 255 for white. Pure yellow (255,
// 255, 0) gives 0.886 * 255, about 226.
double Luminance(QRgb p) {
    return 0.299 * qRed(p) + 0.587 * qGreen(p) + 0.114 * qBlue(p);
}

struct AreaLuminance {
    double mean = 0;
    double max = 0;
};

// The area must hold at least one pixel, since the mean divides by their count, and must lie
// inside the image. QRect's bottom and right are the last row and column it contains, hence the <=
// in both loops.
AreaLuminance Measure(const QImage& image, const QRect& area) {
    AreaLuminance result;
    long count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const double l = Luminance(image.pixel(x, y));
            // The mean field holds the plain sum until the division after the loops.
            result.mean += l;
            result.max = std::max(result.max, l);
            ++count;
        }
    }
    result.mean /= static_cast<double>(count);
    return result;
}

// First row holding an opaque pixel, or -1 for an empty frame.
int TopRow(const QImage& frame) {
    // Rows count downward from 0, so a smaller result means a taller figure.
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            if (qAlpha(frame.pixel(x, y)) != 0) {
                return y;
            }
        }
    }
    return -1;
}

// The match function sees fully opaque pixels alone, so blended edges and the clear part of a
// frame never add to the count.
int CountPixels(const QImage& frame, bool (*match)(QRgb)) {
    int count = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb p = frame.pixel(x, y);
            if (qAlpha(p) == 255 && match(p)) {
                ++count;
            }
        }
    }
    return count;
}

// Red has to be more than twice each other channel: (200, 60, 60) passes, while an orange such as
// (230, 150, 60) fails because 230 is not above 300.
bool IsRed(QRgb p) {
    return qRed(p) > 140 && qRed(p) > 2 * qGreen(p) && qRed(p) > 2 * qBlue(p);
}

// The upper bound on green keeps yellow out: (255, 255, 0) fails, (230, 150, 60) passes.
bool IsOrange(QRgb p) {
    return qRed(p) > 200 && qGreen(p) > 100 && qGreen(p) < 210 && qBlue(p) < 110;
}

struct Background {
    std::string name;
    QImage image;
    int visibleRows;  // rows that reach the scene
};

// Calls the drawing functions afresh each time and keeps a fixed order, so two results can be
// compared entry by entry.
std::vector<Background> Backgrounds() {
    std::vector<Background> result;
    for (bool day : {true, false}) {
        const std::string set = day ? "Day" : "Night";
        // The row counts can be smaller than the picture: water is drawn 160 rows high and ground
        // 100, of which 159 and 92 are measured.
        result.push_back({set + "Sky", DrawSky(day), 320});
        result.push_back({set + "Water", DrawWater(day), 159});
        result.push_back({set + "Ground", DrawGround(day), 92});
    }
    return result;
}

TEST(ArtworkTest, PicturesHaveTheirSizesAndFormats) {
    const struct {
        std::string name;
        QImage image;
        int width;
        int height;
        QImage::Format format;
    } cases[] = {
        {"DaySky", DrawSky(true), 640, 320, QImage::Format_RGB32},
        {"NightSky", DrawSky(false), 640, 320, QImage::Format_RGB32},
        {"DayWater", DrawWater(true), 640, 160, QImage::Format_RGB32},
        {"NightWater", DrawWater(false), 640, 160, QImage::Format_RGB32},
        {"DayGround", DrawGround(true), 640, 100, QImage::Format_RGB32},
        {"NightGround", DrawGround(false), 640, 100, QImage::Format_RGB32},
        {"Icon32", DrawProgramIcon(32), 32, 32, QImage::Format_ARGB32},
        {"Icon64", DrawProgramIcon(64), 64, 64, QImage::Format_ARGB32},
        {"Icon256", DrawProgramIcon(256), 256, 256, QImage::Format_ARGB32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // EXPECT lets the loop go on after a mismatch, so one run reports every picture that is
        // off, each under its traced name.
        EXPECT_EQ(c.image.width(), c.width);
        EXPECT_EQ(c.image.height(), c.height);
        EXPECT_EQ(c.image.format(), c.format);
    }
    const auto frames = DrawMonsterFrames();
    for (int i = 0; i < kMonsterFrameCount; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(frames[i].size(), QSize(100, 100));
        EXPECT_EQ(frames[i].format(), QImage::Format_ARGB32_Premultiplied);
    }
}

TEST(ArtworkTest, IconIsARoundedTileAtEverySize) {
    for (int size : {32, 64, 256}) {
        SCOPED_TRACE(size);
        const QImage icon = DrawProgramIcon(size);
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << "the corners stay transparent";
        EXPECT_EQ(qAlpha(icon.pixel(size - 1, size - 1)), 0);
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size / 2)), 255);
        // The same picture at every size: the red creature is near the top left.
        const QRgb red = icon.pixel(size * 23 / 64, size * 23 / 64);
        // The sample point scales with the icon: 23 at size 64, 92 at size 256, and 11 at size 32,
        // where 11.5 is cut down by the integer division.
        EXPECT_TRUE(IsRed(red)) << std::hex << red;
    }
}

TEST(ArtworkTest, MonsterFramesHaveABinaryMaskWithBlackTransparency) {
    const auto frames = DrawMonsterFrames();
    for (int i = 0; i < kMonsterFrameCount; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const QImage& f = frames[i];
        int opaque = 0;
        int bad = 0;
        for (int y = 0; y < f.height(); ++y) {
            for (int x = 0; x < f.width(); ++x) {
                const QRgb p = f.pixel(x, y);
                if (qAlpha(p) == 255) {
                    ++opaque;
                } else if (p != 0) {
                    ++bad;  // partly transparent, or transparent but not black
                }
            }
        }
        EXPECT_EQ(bad, 0);
        // A frame has 100 * 100 = 10000 pixels, so the figure has to cover more than a tenth of it
        // and less than six tenths.
        EXPECT_GT(opaque, 1000);
        EXPECT_LT(opaque, 6000) << "the figure leaves most of the frame clear";
        // Drawing a frame alone must not depend on the frames drawn before it in the set.
        EXPECT_EQ(f, DrawMonsterFrame(i)) << "one frame alone equals the frame of the set";
    }
}

TEST(ArtworkTest, MonsterPosesStandOnTheBottomAtTheirHeights) {
    // Frames 0 to 6 rise by 7 or 8 rows each, from row 62 to row 18; the later ones share one
    // height.
    const int expectedTop[kMonsterFrameCount] = {62, 55, 47, 40, 33, 25, 18,
                                                 24, 24, 24, 24, 24, 24, 24};
    const auto frames = DrawMonsterFrames();
    // Starts at the frame height, below any row a figure can begin on, so frame 0 passes the
    // rising check.
    int previousTop = 100;
    for (int i = 0; i < kMonsterFrameCount; ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const int top = TopRow(frames[i]);
        // An empty frame gives -1, which would pass the rising check below but fails here.
        EXPECT_NEAR(top, expectedTop[i], 6);
        if (i <= 6) {
            // The tolerance of 6 alone would let neighbours swap: frame 0 at row 56 and frame 1 at
            // row 61 are both within it. The strict comparison rules that out.
            EXPECT_LT(top, previousTop) << "rising step by step";
            previousTop = top;
        }
        // Row 99 is the last of the frame; one fully opaque pixel there is enough.
        bool touches = false;
        for (int x = 0; x < 100; ++x) {
            touches = touches || qAlpha(frames[i].pixel(x, 99)) == 255;
        }
        EXPECT_TRUE(touches) << "stands on the bottom row";
        EXPECT_GT(CountPixels(frames[i], IsOrange), 40) << "the eye shows in every pose";
    }
}

TEST(ArtworkTest, MorselShrinksOverTheEatingFramesAndIsGoneAfter) {
    const auto frames = DrawMonsterFrames();
    int red[kMonsterFrameCount];
    for (int i = 0; i < kMonsterFrameCount; ++i) {
        // The red count stands for the size of the morsel, so this works only while nothing else
        // in the figure matches IsRed.
        red[i] = CountPixels(frames[i], IsRed);
    }
    // The counts must fall strictly from frame 7 to 9, starting above 300 and still above 30 at
    // the end.
    EXPECT_GT(red[7], 300);
    EXPECT_GT(red[7], red[8]);
    EXPECT_GT(red[8], red[9]);
    EXPECT_GT(red[9], 30);
    // Each remaining frame must hold no red at all, both before the morsel appears and after it is
    // gone.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 13}) {
        EXPECT_EQ(red[i], 0) << "frame " << i;
    }
}

TEST(ArtworkTest, DayIsMuchBrighterThanNight) {
    const QRect sky(0, 0, 640, 320);
    EXPECT_GT(Measure(DrawSky(true), sky).mean, Measure(DrawSky(false), sky).mean + 80);
    // Water and ground are measured over the same 159 and 92 rows that Backgrounds lists.
    const QRect water(0, 0, 640, 159);
    EXPECT_GT(Measure(DrawWater(true), water).mean, Measure(DrawWater(false), water).mean + 40);
    const QRect ground(0, 0, 640, 92);
    EXPECT_GT(Measure(DrawGround(true), ground).mean, Measure(DrawGround(false), ground).mean + 40);
}

TEST(ArtworkTest, LowerWaterBandIsDeeperThanTheUpper) {
    for (bool day : {true, false}) {
        SCOPED_TRACE(day ? "day" : "night");
        const QImage water = DrawWater(day);
        // The lower band covers rows 49 to 158 and the upper one rows 0 to 48, so they meet
        // without sharing a row.
        EXPECT_LT(Measure(water, QRect(0, 49, 640, 110)).mean,
                  Measure(water, QRect(0, 0, 640, 49)).mean - 15);
    }
}

TEST(ArtworkTest, StatisticsCornerStaysCalmForYellowText) {
    // Yellow text has a luminance of about 226: the sky behind it stays well below that.
    for (bool day : {true, false}) {
        SCOPED_TRACE(day ? "day" : "night");
        // The maximum is tested, not the mean, so a single bright pixel in the corner fails. The
        // limit of 140 leaves at least 86 below the yellow text.
        EXPECT_LT(Measure(DrawSky(day), QRect(389, 0, 251, 61)).max, 140);
    }
}

TEST(ArtworkTest, EveryDiscColourStandsOutOnEveryBackground) {
    // Over every 16 x 16 patch of every background, a disc's fill or its rim is far from the
    // patch's average colour.
    const auto distance = [](QRgb a, QRgb b) {
        const double dr = qRed(a) - qRed(b);
        const double dg = qGreen(a) - qGreen(b);
        const double db = qBlue(a) - qBlue(b);
        return std::sqrt(dr * dr + dg * dg + db * db);
    };
    for (const Background& bg : Backgrounds()) {
        SCOPED_TRACE(bg.name);
        // Ends as the smallest distance over all patches and colours. The start value lies far
        // above the largest possible distance, about 442 between black and white.
        double worst = 1e9;
        // Only whole patches are taken: with 159 visible rows the last one ends at row 143, and
        // with 92 at row 79.
        for (int ty = 0; ty + 16 <= bg.visibleRows; ty += 16) {
            for (int tx = 0; tx < 640; tx += 16) {
                double r = 0;
                double g = 0;
                double b = 0;
                for (int y = ty; y < ty + 16; ++y) {
                    for (int x = tx; x < tx + 16; ++x) {
                        const QRgb p = bg.image.pixel(x, y);
                        r += qRed(p);
                        g += qGreen(p);
                        b += qBlue(p);
                    }
                }
                // A patch has 16 * 16 = 256 pixels, so each channel's average stays within 0 to
                // 255.
                const QRgb mean = qRgb(static_cast<int>(r / 256), static_cast<int>(g / 256),
                                       static_cast<int>(b / 256));
                for (int c = 0; c < kPaletteSize; ++c) {
                    // The larger of the two distances counts, because either fill or rim is enough
                    // to see the disc: a fill at 20 with a rim at 150 scores 150. The minimum then
                    // keeps the worst case.
                    worst = std::min(worst, std::max(distance(DiscFill(c), mean),
                                                     distance(DiscOutline(c), mean)));
                }
            }
        }
        EXPECT_GT(worst, 90);
    }
}

TEST(ArtworkTest, DrawingIsDeterministic) {
    const std::vector<Background> first = Backgrounds();
    const std::vector<Background> second = Backgrounds();
    // Both lists come from the same function, so equal indices name the same picture.
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].image, second[i].image) << first[i].name;
    }
    const auto a = DrawMonsterFrames();
    const auto b = DrawMonsterFrames();
    for (int i = 0; i < kMonsterFrameCount; ++i) {
        EXPECT_EQ(a[i], b[i]) << "frame " << i;
    }
    EXPECT_EQ(DrawProgramIcon(64), DrawProgramIcon(64));
    // Equality alone would also hold if DrawSky ignored its argument; this check shows that day
    // and night differ.
    EXPECT_NE(DrawSky(true), DrawSky(false));
}

}  // namespace
}  // namespace tirhan
