// The charts of a population's history, built and painted with no window: the spared chance,
// which samples a time chart draws, the bars' facts and a picture painted headless.
#include <gtest/gtest.h>

#include <QBarSet>
#include <QChart>
#include <QImage>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>

#include "scene/history_charts.h"
#include "scene/palette.h"

namespace tirhan {
namespace {

struct SparedCase {
    const char* name;
    std::int64_t survival;
    double spared;
};

class SparedChanceTest : public ::testing::TestWithParam<SparedCase> {};

TEST_P(SparedChanceTest, FollowsTheSurvivalValue) {
    EXPECT_EQ(SparedChance(GetParam().survival), GetParam().spared);
}

INSTANTIATE_TEST_SUITE_P(
    Values, SparedChanceTest,
    ::testing::Values(SparedCase{"BelowZeroFromAHandMadeFile", -3, 0.0},
                      SparedCase{"ZeroAlwaysEaten", 0, 0.0}, SparedCase{"OneAlwaysEaten", 1, 0.0},
                      SparedCase{"TwoEatenEverySecondTime", 2, 0.5},
                      SparedCase{"SeventyNine", 79, 1.0 - 1.0 / 79},
                      SparedCase{"EightyNeverEaten", 80, 1.0},
                      SparedCase{"EightyOneFromAHandMadeFile", 81, 1.0 - 1.0 / 81}),
    [](const auto& info) { return std::string(info.param.name); });

struct DrawnCase {
    const char* name;
    std::size_t count;
    std::size_t most;
};

class DrawnSamplesTest : public ::testing::TestWithParam<DrawnCase> {};

// The first and the last kept sample are always drawn, never more than the most, each once,
// evenly spread.
TEST_P(DrawnSamplesTest, KeepsTheEndsAndSpreadsEvenly) {
    const auto [name, count, most] = GetParam();
    const std::vector<std::size_t> drawn = DrawnSamples(count, most);
    ASSERT_EQ(drawn.size(), std::min(count, most));
    if (count == 0) {
        return;
    }
    EXPECT_EQ(drawn.front(), 0u);
    EXPECT_EQ(drawn.back(), count - 1);
    EXPECT_TRUE(std::is_sorted(drawn.begin(), drawn.end()));
    EXPECT_EQ(std::adjacent_find(drawn.begin(), drawn.end()), drawn.end());
    for (std::size_t k = 1; k < drawn.size(); ++k) {
        EXPECT_LE(drawn[k] - drawn[k - 1], (count - 1) / std::max<std::size_t>(1, most - 1) + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, DrawnSamplesTest,
                         ::testing::Values(DrawnCase{"None", 0, 400}, DrawnCase{"One", 1, 400},
                                           DrawnCase{"FewerThanTheMost", 399, 400},
                                           DrawnCase{"AsManyAsTheMost", 400, 400},
                                           DrawnCase{"OneMore", 401, 400},
                                           DrawnCase{"AFullHistory", 8193, 400}),
                         [](const auto& info) { return std::string(info.param.name); });

ChartTexts Words() {
    ChartTexts t;
    t.nowTitle = QStringLiteral("now");
    t.coloursTitle = QStringLiteral("colours");
    t.totalsTitle = QStringLiteral("totals");
    t.meanTitle = QStringLiteral("mean");
    t.colourAxis = QStringLiteral("colour");
    t.tickAxis = QStringLiteral("tick");
    t.creaturesAxis = QStringLiteral("creatures");
    t.meanColour = QStringLiteral("mean colour");
    t.locale = QLocale(QLocale::Russian, QLocale::Russia);
    return t;
}

// Two creatures of colour 3 and one of 40 at every tick from 0 to `last`.
std::vector<Sample> SteadyHistory(std::uint64_t last) {
    std::vector<Sample> history;
    for (std::uint64_t t = 0; t <= last; ++t) {
        Sample s;
        s.tick = t;
        s.counts[3] = 2;
        s.counts[40] = 1;
        s.creatures = 3;
        s.food = 50;
        s.meanColour = (3 + 3 + 40) / 3.0;
        s.sdColour = 5;
        history.push_back(s);
    }
    return history;
}

int CountPixels(const QImage& picture, const QRect& area, QRgb colour) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            n += (picture.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
        }
    }
    return n;
}

TEST(HistoryChartsTest, BarsTellTheirFactsWithAndWithoutACurve) {
    HistoryCharts charts(Words());
    const std::vector<Sample> history = SteadyHistory(0);
    SparedChances spared{};
    spared[3] = 6.0 / 7;
    charts.ShowNow(history.back(), spared);
    EXPECT_EQ(charts.Bar(3)->at(0), 2);
    EXPECT_EQ(charts.Bar(40)->at(0), 1);
    EXPECT_EQ(charts.Bar(3)->color(), QColor(PaletteColor(3)));
    EXPECT_EQ(charts.SparedLine()->count(), kObservedColors);
    const HistoryCharts::BarFacts three = charts.Facts(3);
    EXPECT_EQ(three.count, 2u);
    EXPECT_DOUBLE_EQ(three.sharePercent, 200.0 / 3);
    ASSERT_TRUE(three.sparedPercent.has_value());
    EXPECT_DOUBLE_EQ(*three.sparedPercent, 600.0 / 7);

    // A history read back from a file has no curve: no line, no chance.
    charts.ShowNow(history.back(), std::nullopt);
    EXPECT_EQ(charts.SparedLine()->count(), 0);
    EXPECT_FALSE(charts.Facts(3).sparedPercent.has_value());

    // Nobody alive: every share is 0, not a division by zero.
    charts.ShowNow(Sample{}, std::nullopt);
    EXPECT_EQ(charts.Facts(3).sharePercent, 0);
}

// With no view and no display, the picture holds the bars and the colour bands in the palette's
// colours, each in its own chart, the bands in proportion to the shares.
TEST(HistoryChartsTest, PaintsHeadlessInThePalettesColours) {
    HistoryCharts charts(Words());
    const std::vector<Sample> history = SteadyHistory(20);
    charts.ShowNow(history.back(), SparedChancesOf(World{}));
    charts.ShowHistory(history);
    const QSize size(2 * 440 + HistoryCharts::kSpacing, 2 * 330 + HistoryCharts::kSpacing);
    const QImage picture = charts.Picture(size).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(picture.size(), size);
    const QRect now(0, 0, 440, 330);
    const QRect colours(444, 0, 440, 330);
    const QRect below(0, 334, 884, 330);
    const QRgb three = PaletteColor(3);
    const QRgb forty = PaletteColor(40);

    EXPECT_GT(CountPixels(picture, now, three), 200);
    EXPECT_GT(CountPixels(picture, now, forty), 100);
    const int band3 = CountPixels(picture, colours, three);
    const int band40 = CountPixels(picture, colours, forty);
    ASSERT_GT(band40, 2000);
    // Two thirds against one third, give or take the grid lines painted over them.
    EXPECT_NEAR(static_cast<double>(band3) / band40, 2.0, 0.2);
    EXPECT_EQ(CountPixels(picture, now, PaletteColor(20)), 0);
    EXPECT_EQ(CountPixels(picture, below, three), 0);
    // The corners between the charts are white.
    EXPECT_EQ(picture.pixel(size.width() - 1, size.height() - 1), qRgb(255, 255, 255));

    // The time axis spans the history drawn.
    const auto* axis =
        qobject_cast<QValueAxis*>(charts.Chart(HistoryCharts::kColours)->axes(Qt::Horizontal)[0]);
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->min(), 0);
    EXPECT_EQ(axis->max(), 20);
}

// Painting again at another size lays the charts out anew.
TEST(HistoryChartsTest, PaintsAgainAtAnotherSize) {
    HistoryCharts charts(Words());
    const std::vector<Sample> history = SteadyHistory(5);
    charts.ShowNow(history.back(), std::nullopt);
    charts.ShowHistory(history);
    const QImage small = charts.Picture(QSize(804, 524)).convertToFormat(QImage::Format_RGB32);
    const QImage large = charts.Picture(QSize(1604, 1004)).convertToFormat(QImage::Format_RGB32);
    const int smallBand = CountPixels(small, QRect(404, 0, 400, 260), PaletteColor(40));
    const int largeBand = CountPixels(large, QRect(804, 0, 800, 500), PaletteColor(40));
    ASSERT_GT(smallBand, 0);
    EXPECT_GT(largeBand, 3 * smallBand);
}

}  // namespace
}  // namespace tirhan
