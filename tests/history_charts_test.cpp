// The charts of a population's history, built and painted with no window: the spared chance,
// which samples a time chart draws, the bars' facts, a picture painted headless, the axes of the
// totals that follow their lines and the time labels of long runs.
#include <gtest/gtest.h>

#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLineSeries>
#include <QTextDocument>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "observe/generations.h"
#include "scene/chart_words.h"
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

// A history kept evenly is drawn at the same samples whether they are spread by their places or
// by their count: its charts look as they did.
TEST_P(DrawnSamplesTest, AnEvenHistoryIsDrawnAtTheSameSamplesByPlace) {
    const auto [name, count, most] = GetParam();
    std::vector<double> places;
    for (std::size_t k = 0; k < count; ++k) {
        places.push_back(static_cast<double>(k) * 64);
    }
    EXPECT_EQ(DrawnSamplesAt(places, 0, count, most), DrawnSamples(count, most));
}

// A history kept finely over its first thousandth (every tick) and coarsely after it is drawn
// evenly over its time, in any stretch of it; a stretch of equal places as by count.
TEST(DrawnSamplesAtTest, SpreadsOverTimeNotOverTheSamples) {
    std::vector<double> places;
    for (int t = 0; t < 10'000; ++t) {
        places.push_back(t);
    }
    for (int t = 10'000; t <= 10'000'000; t += 2048) {
        places.push_back(t);
    }
    struct Case {
        std::size_t begin, end, most;
    };
    for (const Case c : {Case{0, places.size(), 400}, Case{0, 10'010, 400},
                         Case{5000, places.size() - 7, 100}, Case{0, 3, 2}}) {
        SCOPED_TRACE(::testing::Message() << c.begin << ".." << c.end << " " << c.most);
        const std::vector<std::size_t> drawn = DrawnSamplesAt(places, c.begin, c.end, c.most);
        ASSERT_LE(drawn.size(), c.most);
        EXPECT_EQ(drawn.front(), c.begin);
        EXPECT_EQ(drawn.back(), c.end - 1);
        const double span = places[c.end - 1] - places[c.begin];
        const double step = span / static_cast<double>(c.most - 1);
        // Every gap about one even step: no wider than two, and the fine stretch not crowded.
        for (std::size_t k = 1; k < drawn.size(); ++k) {
            ASSERT_LT(drawn[k - 1], drawn[k]);
            EXPECT_LE(places[drawn[k]] - places[drawn[k - 1]], 2 * step + 2048) << k;
        }
        const auto early = std::count_if(drawn.begin(), drawn.end(),
                                         [&](std::size_t k) { return places[k] < 10'000; });
        EXPECT_LE(static_cast<double>(early), 10'000 / step + 2);
    }
    // Over the whole run, as many as the even one draws.
    EXPECT_GE(DrawnSamplesAt(places, 0, places.size(), 400).size(), 395u);
    const std::vector<double> flat(50, 3.0);
    EXPECT_EQ(DrawnSamplesAt(flat, 10, 50, 8), [] {
        std::vector<std::size_t> byCount;
        for (const std::size_t k : DrawnSamples(40, 8)) {
            byCount.push_back(10 + k);
        }
        return byCount;
    }());
}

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

// A long run at a small population: 40 creatures every 1000 ticks up to `last`, 50 born, 45
// eaten and 5 starved in each 1000 ticks, the food at `food`.
std::vector<Sample> LongHistory(std::uint64_t last, std::uint32_t food) {
    std::vector<Sample> history;
    for (std::uint64_t t = 0; t <= last; t += 1000) {
        Sample s;
        s.tick = t;
        s.counts[10] = 40;
        s.creatures = 40;
        s.food = food;
        s.meanColour = 10;
        if (t > 0) {
            s.born = 50;
            s.eaten = 45;
            s.starved = 5;
        }
        history.push_back(s);
    }
    return history;
}

bool AttachedTo(QLineSeries* line, QAbstractAxis* axis) {
    return line->attachedAxes().contains(axis);
}

// Deaths that reach a million no longer hold the population of 40 on the floor: it has its axis,
// the births and deaths are rates on theirs, the food follows the food.
TEST(HistoryChartsTest, EachLineOfTheTotalsHasAnAxisThatFollowsIt) {
    HistoryCharts charts(Words());
    const std::vector<Sample> history = LongHistory(20'000'000, 1200);
    charts.ShowHistory(history);
    EXPECT_TRUE(AttachedTo(charts.Line(HistoryCharts::kCreatures), charts.CreaturesAxis()));
    EXPECT_TRUE(AttachedTo(charts.Line(HistoryCharts::kFood), charts.FoodAxis()));
    for (const int rate : {HistoryCharts::kBorn, HistoryCharts::kEaten, HistoryCharts::kStarved}) {
        EXPECT_TRUE(AttachedTo(charts.Line(rate), charts.RateAxis()));
    }
    // The top a little over the line, never on it.
    EXPECT_GT(charts.CreaturesAxis()->max(), 40);
    EXPECT_LE(charts.CreaturesAxis()->max(), 60);
    EXPECT_GT(charts.FoodAxis()->max(), 1200);
    EXPECT_LE(charts.FoodAxis()->max(), 1500);
    EXPECT_GT(charts.RateAxis()->max(), 50);
    EXPECT_LE(charts.RateAxis()->max(), 75);

    // The rates per 1000 ticks between drawn samples (400 of 20001, so about 50 rows apart),
    // from the second drawn sample on.
    const struct {
        int line;
        double rate;
    } rates[] = {
        {HistoryCharts::kBorn, 50}, {HistoryCharts::kEaten, 45}, {HistoryCharts::kStarved, 5}};
    for (const auto& [line, rate] : rates) {
        const QLineSeries* series = charts.Line(line);
        ASSERT_EQ(series->count(), static_cast<int>(HistoryCharts::kMostPoints) - 1);
        EXPECT_GT(series->at(0).x(), 0);
        for (const QPointF& p : series->points()) {
            ASSERT_DOUBLE_EQ(p.y(), rate) << line << " at " << p.x();
        }
    }

    // In the picture the population line runs in the upper part of the plot, off its floor.
    charts.Picture(QSize(1204, 804));
    QChart* chart = charts.Chart(HistoryCharts::kTotals);
    const QRectF plot = chart->plotArea();
    const QPointF at =
        chart->mapToPosition(QPointF(1e7, 40), charts.Line(HistoryCharts::kCreatures));
    EXPECT_LT(at.y(), plot.top() + plot.height() / 3);

    // Food at the cap: its axis reaches over 60000 but not to a round 100000.
    charts.ShowHistory(LongHistory(20'000, 60000));
    EXPECT_GT(charts.FoodAxis()->max(), 60000);
    EXPECT_LT(charts.FoodAxis()->max(), 80000);
}

// A short run sampled at every tick, one death every tenth tick: 100 per 1000 ticks once 1000
// ticks have passed, not 1000 at the ticks with a death and 0 between.
TEST(HistoryChartsTest, RatesOfAShortRunAreOverTheLastThousandTicks) {
    std::vector<Sample> history = SteadyHistory(300);
    for (std::uint64_t t = 301; t <= 3000; ++t) {
        Sample s = history.back();
        s.tick = t;
        s.eaten = t % 10 == 0 ? 1 : 0;
        history.push_back(s);
    }
    for (Sample& s : history) {
        s.eaten = s.tick % 10 == 0 && s.tick > 0 ? 1 : 0;
    }
    HistoryCharts charts(Words());
    charts.ShowHistory(history);
    const QLineSeries* eaten = charts.Line(HistoryCharts::kEaten);
    ASSERT_GT(eaten->count(), 100);
    for (const QPointF& p : eaten->points()) {
        if (p.x() >= 1000) {
            ASSERT_NEAR(p.y(), 100, 1) << p.x();
        }
    }
}

// A single sample has no interval to make a rate of; nobody alive makes no division by zero.
TEST(HistoryChartsTest, RatesNeedTwoSamples) {
    HistoryCharts charts(Words());
    charts.ShowHistory(LongHistory(0, 10));
    EXPECT_EQ(charts.Line(HistoryCharts::kEaten)->count(), 0);
    EXPECT_EQ(charts.Line(HistoryCharts::kCreatures)->count(), 1);
    charts.ShowHistory({Sample{}, Sample{.tick = 5}});
    EXPECT_EQ(charts.Line(HistoryCharts::kEaten)->at(0).y(), 0);
    EXPECT_GT(charts.CreaturesAxis()->max(), 0);
}

struct ShortCase {
    double ticks;
    const char* text;
};

TEST(ShortTicksTest, LargeNumbersInShortForms) {
    const ChartTexts words = Words();  // the Russian locale: a decimal comma
    const ShortCase cases[] = {
        {0, "0"},
        {750, "750"},
        {1000, "1\u00A0тыс."},
        {12500, "12,5\u00A0тыс."},
        {250000, "250\u00A0тыс."},
        {1250000, "1,25\u00A0млн"},
        {10000000, "10\u00A0млн"},
        {125000000, "125\u00A0млн"},
        {2500000000, "2,5\u00A0млрд"},
    };
    for (const auto& [ticks, text] : cases) {
        EXPECT_EQ(ShortTicks(ticks, words).toStdString(), text) << ticks;
    }
}

// The rectangles of time labels centred on their marks over an axis `width` wide, in order.
std::vector<QRectF> LabelRects(const std::vector<double>& marks, double first, double last,
                               qreal width, const QFontMetricsF& font, const ChartTexts& words) {
    std::vector<QRectF> rects;
    for (const double mark : marks) {
        const qreal x = (mark - first) * width / std::max(last - first, 1.0);
        const qreal w = font.horizontalAdvance(ShortTicks(mark, words));
        rects.emplace_back(x - w / 2, 0, w, font.height());
    }
    return rects;
}

struct MarksCase {
    const char* name;
    double first;
    double last;
    qreal width;
    std::size_t least;  // marks at least
};

class TimeMarksTest : public ::testing::TestWithParam<MarksCase> {};

// Whatever the span and the width: marks within the span on whole ticks, their labels short,
// apart and not past the room right of the axis; and as many as fit: two at least on a chart's
// least width, six or more on a wide one.
TEST_P(TimeMarksTest, LabelsNeitherCollideNorAreCut) {
    const auto [name, first, last, width, least] = GetParam();
    const ChartTexts words = Words();
    const QFontMetricsF font(QFont{});
    const qreal room = 10;
    const std::vector<double> marks = TimeMarks(first, last, width, room, font, words);
    ASSERT_GE(marks.size(), least);
    const std::vector<QRectF> rects = LabelRects(marks, first, last, width, font, words);
    for (std::size_t k = 0; k < marks.size(); ++k) {
        EXPECT_GE(marks[k], first);
        EXPECT_LE(marks[k], last);
        EXPECT_EQ(marks[k], std::round(marks[k]));
        EXPECT_LE(ShortTicks(marks[k], words).size(), 9)
            << ShortTicks(marks[k], words).toStdString();
        EXPECT_LE(rects[k].right(), width + room);
        if (k > 0) {
            EXPECT_GT(rects[k].left(), rects[k - 1].right() + font.averageCharWidth()) << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Spans, TimeMarksTest,
                         ::testing::Values(MarksCase{"TwentyTicksNarrow", 0, 20, 250, 2},
                                           MarksCase{"TenThousandNarrow", 0, 10'000, 250, 2},
                                           MarksCase{"FourMillionNarrow", 0, 4'000'000, 250, 2},
                                           MarksCase{"TenMillionNarrow", 0, 10'000'000, 250, 2},
                                           MarksCase{"TwentyMillionWide", 0, 20'000'000, 900, 6},
                                           MarksCase{"OddSpanNarrow", 1'234'567, 123'456'789, 250,
                                                     2},
                                           MarksCase{"OddSpanWide", 1'234'567, 123'456'789, 900, 6},
                                           MarksCase{"TenBillionWide", 0, 1e10, 900, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

// In the painted picture each time chart's labels are its marks' short forms, inside the chart,
// apart from each other.
TEST(HistoryChartsTest, TimeLabelsOfALongRunFitTheirCharts) {
    HistoryCharts charts(Words());
    charts.ShowHistory(LongHistory(12'000'000, 60000));
    for (const QSize size :
         {QSize(1204, 804), QSize(2 * HistoryCharts::kLeastChartSize.width() + 4,
                                  2 * HistoryCharts::kLeastChartSize.height() + 4)}) {
        charts.Picture(size);
        for (const int k :
             {HistoryCharts::kColours, HistoryCharts::kTotals, HistoryCharts::kMean}) {
            QChart* chart = charts.Chart(k);
            QCategoryAxis* axis = charts.TimeAxis(k);
            const QFontMetricsF font(axis->labelsFont());
            const QStringList labels = axis->categoriesLabels();
            ASSERT_GE(labels.size(), 3) << k;
            qreal lastRight = -1e9;
            for (const QString& label : labels) {
                const double tick = axis->endValue(label);
                EXPECT_EQ(label, ShortTicks(tick, Words()));
                const qreal x = chart->mapToPosition(QPointF(tick, 0), charts.MarkerLine(k)).x();
                const qreal w = font.horizontalAdvance(label);
                EXPECT_GE(x - w / 2, 0) << label.toStdString();
                EXPECT_LE(x + w / 2, chart->size().width()) << label.toStdString();
                EXPECT_GT(x - w / 2, lastRight) << label.toStdString();
                lastRight = x + w / 2;
                // Shown whole (Qt Charts ends a label it cuts with "..."; its text shows the
                // no-break space as a space).
                const QString shown = QString(label).replace(QChar(0x00A0), QLatin1Char(' '));
                bool whole = false;
                for (const QGraphicsItem* item : chart->scene()->items()) {
                    const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
                    whole = whole ||
                            (text != nullptr && text->isVisible() && text->toPlainText() == shown);
                }
                EXPECT_TRUE(whole) << label.toStdString();
            }
        }
    }
}

// The colours chart carries the palette as its key: colours no band has are in the picture too,
// right of the bands.
TEST(HistoryChartsTest, TheColoursChartHasAKey) {
    HistoryCharts charts(Words());
    charts.ShowHistory(SteadyHistory(20));
    const QImage picture = charts.Picture(QSize(1204, 804)).convertToFormat(QImage::Format_RGB32);
    const QRectF plot = charts.Chart(HistoryCharts::kColours)->plotArea();
    const QRect key(static_cast<int>(604 + plot.right()), 0, 600 - static_cast<int>(plot.right()),
                    400);
    for (const int colour : {0, 20, 47}) {
        EXPECT_GT(CountPixels(picture, key, PaletteColor(colour)), 20) << colour;
    }
}

}  // namespace
}  // namespace tirhan

namespace tirhan {
namespace {

// Every chart at the least size: each of its texts (titles, labels of every axis, the legend)
// lies inside it and is shown whole, as Qt Charts ends a text it cuts with "...".
TEST(HistoryChartsTest, NoTextIsCutAtTheLeastSize) {
    HistoryCharts charts(ChartWords());
    charts.ShowHistory(LongHistory(12'000'000, 60000));
    Sample now = LongHistory(0, 10).back();
    SparedChances spared{};
    spared.fill(0.976);
    for (const auto per :
         {HistoryCharts::SparedPer::kPass, HistoryCharts::SparedPer::kGeneration}) {
        for (const TimeScale scale : {TimeScale::kTicks, TimeScale::kGenerations}) {
            charts.ShowNow(now, spared, DangerPasses{1.0 / 20, 1.1});
            charts.SetSparedPer(per);
            charts.SetTimeScale(scale);
            charts.Picture(
                QSize(2 * HistoryCharts::kLeastChartSize.width() + HistoryCharts::kSpacing,
                      2 * HistoryCharts::kLeastChartSize.height() + HistoryCharts::kSpacing));
            for (int k = 0; k < HistoryCharts::kChartCount; ++k) {
                QChart* chart = charts.Chart(k);
                const QRectF inside = chart->sceneBoundingRect().adjusted(-0.5, -0.5, 0.5, 0.5);
                int texts = 0;
                for (const QGraphicsItem* item : chart->scene()->items()) {
                    const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
                    if (text == nullptr || !text->isVisible() || text->toPlainText().isEmpty()) {
                        continue;
                    }
                    ++texts;
                    const std::string shown = text->toPlainText().toStdString();
                    EXPECT_FALSE(text->toPlainText().contains(QStringLiteral("...")))
                        << k << " " << shown;
                    // The text's own rectangle, not its item's (which may be wider).
                    const QRectF ink =
                        text->mapRectToScene(QRectF(QPointF(0, 0), text->document()->size()));
                    EXPECT_TRUE(inside.contains(ink))
                        << k << " " << shown << " " << ink.left() << ".." << ink.right() << " in "
                        << inside.left() << ".." << inside.right();
                }
                EXPECT_GT(texts, 3) << k;
            }
        }
    }
}

}  // namespace
}  // namespace tirhan

namespace tirhan {
namespace {

// Where a place of the time axis lies across a time chart.
qreal XAt(HistoryCharts& charts, int chart, double place) {
    return charts.Chart(chart)->mapToPosition(QPointF(place, 0), charts.MarkerLine(chart)).x();
}

void ExpectTimeRange(const HistoryCharts& charts, double first, double last) {
    for (const int k : {HistoryCharts::kColours, HistoryCharts::kTotals, HistoryCharts::kMean}) {
        EXPECT_DOUBLE_EQ(charts.TimeAxis(k)->min(), first) << k;
        EXPECT_DOUBLE_EQ(charts.TimeAxis(k)->max(), last) << k;
    }
}

// Zoomed into the first 10000 ticks of four million, the three charts show those ticks with
// their samples, the marker stands at its tick and a point picks the tick under it; the view
// stays as the run grows, and the whole run comes back, following the run's end again.
TEST(HistoryChartsTest, AViewOfAStretchKeepsTheMarkerAndThePickRight) {
    HistoryCharts charts(Words());
    charts.ShowHistory(LongHistory(4'000'000, 100));
    charts.SetMarker(5000);
    charts.SetView(HistoryCharts::TickSpan{0, 10'000});
    charts.Picture(QSize(1204, 804));
    ASSERT_TRUE(charts.View());
    ExpectTimeRange(charts, 0, 10'000);
    // The samples around the stretch: ticks 0..11000, every one of them.
    EXPECT_EQ(charts.Line(HistoryCharts::kCreatures)->count(), 12);
    for (const int k : {HistoryCharts::kColours, HistoryCharts::kTotals, HistoryCharts::kMean}) {
        QChart* chart = charts.Chart(k);
        const QRectF plot = chart->plotArea();
        EXPECT_DOUBLE_EQ(charts.MarkerLine(k)->at(0).x(), 5000) << k;
        EXPECT_NEAR(XAt(charts, k, 5000), plot.center().x(), 1) << k;
        const auto picked =
            charts.TickAt(k, QPointF(plot.left() + plot.width() / 4, plot.center().y()));
        ASSERT_TRUE(picked) << k;
        EXPECT_NEAR(static_cast<double>(*picked), 2500, 10'000 / plot.width() + 1) << k;
        EXPECT_GE(charts.TimeAxis(k)->categoriesLabels().size(), 3) << k;
    }

    charts.ShowHistory(LongHistory(5'000'000, 100));
    ExpectTimeRange(charts, 0, 10'000);
    charts.SetView(std::nullopt);
    ExpectTimeRange(charts, 0, 5'000'000);
    charts.ShowHistory(LongHistory(6'000'000, 100));
    ExpectTimeRange(charts, 0, 6'000'000);
    EXPECT_EQ(charts.Line(HistoryCharts::kCreatures)->count(),
              static_cast<int>(HistoryCharts::kMostPoints));
}

// A history begun late in its world's run (loaded at the world's tick 500 000) is marked in the
// world's ticks; the views, the marker and the picks stay in the history's own ticks.
TEST(HistoryChartsTest, AHistoryBegunLateIsMarkedInTheWorldsTicks) {
    HistoryCharts charts(Words());
    charts.SetTickOrigin(500'000);
    charts.ShowHistory(LongHistory(100'000, 100));
    charts.SetMarker(50'000);
    charts.Picture(QSize(1204, 804));
    ExpectTimeRange(charts, 500'000, 600'000);
    for (const int k : {HistoryCharts::kColours, HistoryCharts::kTotals, HistoryCharts::kMean}) {
        EXPECT_DOUBLE_EQ(charts.MarkerLine(k)->at(0).x(), 550'000) << k;
        const QRectF plot = charts.Chart(k)->plotArea();
        const auto picked = charts.TickAt(k, QPointF(plot.center().x(), plot.center().y()));
        ASSERT_TRUE(picked) << k;
        EXPECT_NEAR(static_cast<double>(*picked), 50'000, 100'000 / plot.width() + 1) << k;
        const QStringList labels = charts.TimeAxis(k)->categoriesLabels();
        ASSERT_FALSE(labels.isEmpty()) << k;
        EXPECT_EQ(labels.front(), ShortTicks(500000, Words())) << labels.join('|').toStdString();
    }
    charts.SetView(HistoryCharts::TickSpan{10'000, 20'000});
    ExpectTimeRange(charts, 510'000, 520'000);
    EXPECT_DOUBLE_EQ(charts.Line(HistoryCharts::kCreatures)->at(0).x(), 509'000);
    charts.SetTickOrigin(0);
    ExpectTimeRange(charts, 10'000, 20'000);
}

// A view is held within the run and to the least stretch; one that covers the run is the whole
// run. The wheel's zoom keeps the time under the mouse where it is; a drag moves the stretch
// and stops at the run's start.
TEST(HistoryChartsTest, ZoomAndDragStayWithinTheRun) {
    HistoryCharts charts(Words());
    charts.ShowHistory(LongHistory(4'000'000, 100));
    charts.Picture(QSize(1204, 804));
    charts.SetView(HistoryCharts::TickSpan{-50, 8'000'000});
    EXPECT_FALSE(charts.View());
    charts.SetView(HistoryCharts::TickSpan{5000, 5001});
    ASSERT_TRUE(charts.View());
    EXPECT_DOUBLE_EQ(charts.View()->last - charts.View()->first, HistoryCharts::kLeastViewTicks);

    charts.SetView(std::nullopt);
    const int k = HistoryCharts::kTotals;
    const QRectF plot = charts.Chart(k)->plotArea();
    const QPointF at(XAt(charts, k, 1'000'000), plot.center().y());
    charts.ZoomView(k, at, 0.5);
    ASSERT_TRUE(charts.View());
    const double under = *charts.TimeAt(k, at);
    EXPECT_NEAR(under, 1'000'000, 4'000'000 / plot.width() + 1);
    EXPECT_NEAR(charts.View()->last - charts.View()->first, 2'000'000, 1);
    EXPECT_NEAR(XAt(charts, k, under), at.x(), 1);

    const HistoryCharts::TickSpan from = *charts.View();
    charts.PanView(k, plot.width() / 4, from);  // dragged right: earlier by a quarter
    EXPECT_NEAR(charts.View()->first, from.first - 500'000, 1);
    charts.PanView(k, plot.width() * 10, from);
    EXPECT_DOUBLE_EQ(charts.View()->first, 0);
    EXPECT_NEAR(charts.View()->last, 2'000'000, 1);
    charts.ZoomView(k, at, 100);
    EXPECT_FALSE(charts.View());
}

// On an axis of generations each sample lies at the generations estimated by then, ascending;
// the rates are per generation, the marker and a pick go by the same estimate.
TEST(HistoryChartsTest, AnAxisOfGenerationsFollowsTheEstimate) {
    HistoryCharts charts(Words());
    // 50 births per 1000 ticks among 40: a generation every 800 ticks.
    const std::vector<Sample> history = LongHistory(200'000, 100);
    charts.ShowHistory(history);
    charts.SetMarker(8000);
    charts.SetTimeScale(TimeScale::kGenerations);
    charts.Picture(QSize(1204, 804));
    const std::vector<double> estimate = EstimatedGenerations(history);
    const QLineSeries* creatures = charts.Line(HistoryCharts::kCreatures);
    ASSERT_EQ(creatures->count(), static_cast<int>(history.size()));
    for (int i = 0; i < creatures->count(); ++i) {
        ASSERT_DOUBLE_EQ(creatures->at(i).x(), estimate[static_cast<std::size_t>(i)]) << i;
        if (i > 0) {
            ASSERT_GT(creatures->at(i).x(), creatures->at(i - 1).x()) << i;
        }
    }
    ExpectTimeRange(charts, 0, 250);
    for (const auto& [line, rate] :
         {std::pair{HistoryCharts::kBorn, 40.0}, std::pair{HistoryCharts::kEaten, 36.0},
          std::pair{HistoryCharts::kStarved, 4.0}}) {
        for (const QPointF& p : charts.Line(line)->points()) {
            ASSERT_NEAR(p.y(), rate, 1e-9) << line << " at " << p.x();
        }
    }
    EXPECT_DOUBLE_EQ(charts.MarkerLine(HistoryCharts::kMean)->at(0).x(), 10);
    const int k = HistoryCharts::kMean;
    const QRectF plot = charts.Chart(k)->plotArea();
    const auto picked = charts.TickAt(k, QPointF(XAt(charts, k, 10), plot.center().y()));
    ASSERT_TRUE(picked);
    EXPECT_NEAR(static_cast<double>(*picked), 8000, 200'000 / plot.width() + 1);

    // A stretch without births has no rate per generation (nor a division by zero).
    std::vector<Sample> still = history;
    for (Sample& s : still) {
        s.born = 0;
    }
    charts.ShowHistory(still);
    EXPECT_EQ(charts.Line(HistoryCharts::kEaten)->count(), 0);
    charts.SetTimeScale(TimeScale::kTicks);
    EXPECT_EQ(charts.Line(HistoryCharts::kEaten)->count(), static_cast<int>(history.size()) - 1);
}

// The chance through a generation is the chance per exposure to the power of a generation's
// exposures: drawn when chosen and known, told by the bars' facts beside the chance per exposure.
TEST(HistoryChartsTest, TheChanceThroughAGenerationIsDrawnWhenChosen) {
    HistoryCharts charts(Words());
    SparedChances spared{};
    spared.fill(0.976);
    spared[0] = 0;
    spared[47] = 1;
    Sample now = LongHistory(0, 10).back();
    // A generation of 800 ticks, a pass every 40 ticks with 1.1 exposures: 20 passes, 22
    // exposures; a pass every 20 ticks: 44.
    charts.ShowHistory(LongHistory(20'000, 10));
    charts.ShowNow(now, spared, DangerPasses{1.0 / 40, 1.1});
    charts.SetSparedPer(HistoryCharts::SparedPer::kGeneration);
    ASSERT_TRUE(charts.Exposures());
    EXPECT_NEAR(*charts.Exposures(), 22, 1e-9);
    charts.ShowNow(now, spared, DangerPasses{1.0 / 20, 1.1});
    ASSERT_TRUE(charts.Exposures());
    EXPECT_NEAR(*charts.Exposures(), 44, 1e-9);
    const QLineSeries* line = charts.SparedLine();
    ASSERT_EQ(line->count(), kObservedColors);
    EXPECT_NEAR(line->at(10).y(), 100 * std::pow(0.976, 44), 1e-9);
    EXPECT_NEAR(line->at(10).y(), 34, 0.5);
    EXPECT_DOUBLE_EQ(line->at(0).y(), 0);
    EXPECT_DOUBLE_EQ(line->at(47).y(), 100);
    const HistoryCharts::BarFacts facts = charts.Facts(10);
    EXPECT_NEAR(*facts.sparedPercent, 97.6, 1e-9);
    EXPECT_NEAR(*facts.generationPercent, 34, 0.5);

    // Not known yet: no line through a generation, but still the chance per exposure.
    charts.ShowHistory(LongHistory(0, 10));  // no generation yet
    EXPECT_FALSE(charts.Exposures());
    EXPECT_EQ(line->count(), 0);
    EXPECT_FALSE(charts.Facts(10).generationPercent);
    charts.SetSparedPer(HistoryCharts::SparedPer::kPass);
    ASSERT_EQ(line->count(), kObservedColors);
    EXPECT_NEAR(line->at(10).y(), 97.6, 1e-9);
}

}  // namespace
}  // namespace tirhan
