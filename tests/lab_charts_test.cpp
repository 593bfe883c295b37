// The lab's picture: the lines and bands follow the summary, the dots leave out the runs that
// died out, the table shows an undefined value as a dash.
#include "scene/lab_charts.h"

#include <gtest/gtest.h>

#include <QAreaSeries>
#include <QColor>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>

#include "observe/lab_statistics.h"

namespace tirhan {
namespace {

// Fills the fields in order: tick, creature count, mean colour, mean generations. A run with no
// creature left has a count of 0 and no colour, written as std::nullopt.
LabPoint P(std::uint64_t tick, std::uint32_t n, std::optional<double> colour, double generations) {
    return {tick, n, colour, generations};
}

// Two conditions of three replicates; seed 12 of the reference dies out at tick 200.
LabFolder SmallLab() {
    LabFolder lab;
    lab.name = "Проба";
    lab.conditions = {"без отбора", "отбор"};
    // Each run gives its condition index, replicate, seed and points. Both conditions use the
    // seeds 11, 12 and 13, which is what lets the contrasts pair their runs.
    const std::vector<LabRun> runs{
        {0, 0, 11, {P(0, 10, 20, 0), P(100, 12, 21, 1.5), P(200, 14, 22, 3)}},
        {0, 1, 12, {P(0, 10, 20, 0), P(100, 4, 19, 1), P(200, 0, std::nullopt, 1.3)}},
        {0, 2, 13, {P(0, 10, 20, 0), P(100, 8, 23, 2), P(200, 9, 24, 3.5)}},
        {1, 0, 11, {P(0, 10, 20, 0), P(100, 12, 24, 1.75), P(200, 16, 28, 3.5)}},
        {1, 1, 12, {P(0, 10, 20, 0), P(100, 10, 25, 2), P(200, 12, 30, 4)}},
        {1, 2, 13, {P(0, 10, 20, 0), P(100, 9, 23, 1.5), P(200, 9, 26, 3)}},
    };
    // The rows go out as CSV and come back, so they hold the rounded decimals that a folder on
    // disk would give, not the full-precision means.
    lab.summary = ReadSummaryCsv(SummaryCsv(lab.conditions, runs)).rows;
    lab.contrasts = ReadContrastsCsv(ContrastsCsv(lab.conditions, runs, {100})).rows;
    for (const LabRun& run : runs) {
        LabFolderRun r;
        r.index = lab.runs.size();
        r.condition = run.condition;
        r.replicate = run.replicate;
        r.seed = run.seed;
        // The last point decides this value, so it stays empty for seed 12, whose last point is
        // its death.
        r.finalMeanColour = run.points.back().meanColour;
        r.points = run.points;
        lab.runs.push_back(r);
    }
    return lab;
}

template <typename Series>
std::vector<Series*> SeriesOf(QChart* chart) {
    std::vector<Series*> found;
    for (QAbstractSeries* s : chart->series()) {
        // qobject_cast gives null for a series of another class, so lines, areas and scatters sort
        // themselves out by type.
        if (auto* typed = qobject_cast<Series*>(s)) {
            found.push_back(typed);
        }
    }
    return found;
}

// The mean is found by its condition's name, because the thin replicate lines have the same type.
// The first match wins; no match gives nullptr, which the caller must check before use.
QLineSeries* Named(QChart* chart, const QString& name) {
    for (QLineSeries* s : SeriesOf<QLineSeries>(chart)) {
        if (s->name() == name) {
            return s;
        }
    }
    return nullptr;
}

TEST(LabCharts, MeansAndBandsFollowTheSummaryAgainstTicksAndGenerations) {
    const LabFolder lab = SmallLab();
    LabCharts charts(lab, QSize(1600, 1000));
    for (const int index : {LabCharts::kByTicks, LabCharts::kByGenerations}) {
        SCOPED_TRACE(index);
        QChart* chart = charts.Chart(index);
        // Per condition: a thin line per replicate, the band, the mean.
        EXPECT_EQ(SeriesOf<QLineSeries>(chart).size(), 6u + 2u);
        const std::vector<QAreaSeries*> bands = SeriesOf<QAreaSeries>(chart);
        // Fatal on a mismatch, since bands[0] is read further down.
        ASSERT_EQ(bands.size(), 2u);
        QLineSeries* mean = Named(chart, QStringLiteral("без отбора"));
        ASSERT_NE(mean, nullptr);
        QList<QPointF> expected;
        QList<QPointF> top;
        // Both charts share their y values and differ only in x. At tick 200 the reference has the
        // colours 22 and 24: mean 23, standard error 1, and with one degree of freedom the band's
        // top is 23 + 12.7062 = 35.7062.
        for (const SummaryRow& row : lab.summary) {
            if (row.condition == "без отбора") {
                const double x =
                    index == LabCharts::kByTicks ? double(row.tick) : row.meanGenerations;
                expected.append(QPointF(x, *row.meanColour));
                // A row with fewer than two living runs has no interval and would give the band no
                // point.
                if (row.ciHigh) {
                    top.append(QPointF(x, *row.ciHigh));
                }
            }
        }
        EXPECT_EQ(mean->points(), expected);
        EXPECT_EQ(bands[0]->upperSeries()->points(), top);
    }
    // The dead run's thin line ends where its colour does.
    EXPECT_EQ(SeriesOf<QLineSeries>(charts.Chart(LabCharts::kByTicks))[1]->count(), 2);
}

TEST(LabCharts, FinalDotsLeaveOutTheExtinctAndTheTableDashesTheUndefined) {
    const LabFolder lab = SmallLab();
    LabCharts charts(lab, QSize(1600, 1000));
    const std::vector<QScatterSeries*> dots =
        SeriesOf<QScatterSeries>(charts.Chart(LabCharts::kFinal));
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_EQ(dots[0]->count(), 2);  // seed 12 died out
    EXPECT_EQ(dots[1]->count(), 3);

    const std::vector<QStringList>& rows = charts.TableRows();
    ASSERT_EQ(rows.size(), 3u);  // the header, tick 100, the end
    EXPECT_EQ(rows[1][1], QStringLiteral("такт 100"));
    EXPECT_EQ(rows[2][1], QStringLiteral("в конце"));
    // Only the first five characters are compared, the signed difference with its decimal comma;
    // what follows it in the cell is left open.
    EXPECT_EQ(rows[2][2].left(5), QStringLiteral("+5,00"));  // 28 against (22 + 24) / 2
    EXPECT_EQ(rows[2][6], QStringLiteral("2 / 0 / 0"));      // seed 12 has no pair at the end
    EXPECT_EQ(charts.Title(), QStringLiteral("Проба"));

    // A lab of one condition: nothing to compare, a table of its header.
    LabFolder one = lab;
    // The parts of the folder must shrink together. Keeping three runs is right only because
    // SmallLab lists the first condition's three runs first.
    one.conditions.resize(1);
    one.contrasts.clear();
    one.runs.resize(3);
    // Summary rows carry the condition's name, not its index, so they are filtered by name.
    std::erase_if(one.summary, [](const SummaryRow& r) { return r.condition != "без отбора"; });
    LabCharts alone(one, QSize(800, 500));
    EXPECT_EQ(alone.TableRows().size(), 1u);
    // A new QImage has undefined pixels, so the white corner checked below has to come from Paint
    // filling its background to the edge.
    QImage picture(alone.Size(), QImage::Format_RGB32);
    QPainter painter(&picture);
    alone.Paint(painter);
    painter.end();
    EXPECT_EQ(QColor(picture.pixel(0, picture.height() - 1)), QColor(Qt::white));
}

TEST(LabCharts, PTexts) {
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    // Below 0.001 the text is a bound rather than a rounded zero; from there on it has three
    // decimals, trailing zeros kept.
    EXPECT_EQ(PText(0.0004, russian), QStringLiteral("< 0,001"));
    EXPECT_EQ(PText(0.0345, russian), QStringLiteral("0,035"));
    EXPECT_EQ(PText(1, russian), QStringLiteral("1,000"));
}

}  // namespace
}  // namespace tirhan
