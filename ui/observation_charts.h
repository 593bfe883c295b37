// The four charts of the observation window (Qt Charts): the population now with each colour's
// chance of being spared by the monster, the colours' shares over time as a stacked area, the
// population, food and deaths by cause over time, and the mean colour with its spread.
#pragma once

#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "observe/observation.h"
#include "sim/world.h"

class QAreaSeries;
class QBarSeries;
class QBarSet;
class QChart;
class QChartView;
class QLineSeries;
class QValueAxis;

namespace tirhan::ui {

class TimedChartView;

// The chance that one exposure in the danger zone spares a creature whose colour has this
// survival value: 0 at 1 or below (always eaten), 1 at 80 (never eaten), 1 - 1/v otherwise.
double SparedChance(std::int64_t survivalValue);

// Which of `count` kept samples a chart draws, in order: all of them while there are at most
// `most`; otherwise `most` of them spread evenly, the first and the last always among them.
std::vector<std::size_t> DrawnSamples(std::size_t count, std::size_t most);

class ObservationCharts : public QWidget {
    Q_OBJECT
    friend class BandsView;

public:
    // The most points a time chart draws (the history keeps many more).
    static constexpr std::size_t kMostPoints = 400;

    explicit ObservationCharts(QWidget* parent = nullptr);
    ~ObservationCharts() override;

    // The bars of the population `now` and the spared chance of each colour in world `w`.
    void ShowNow(const Sample& now, const World& w);
    // The three time charts.
    void ShowHistory(const std::vector<Sample>& history);
    // Counts of creatures instead of shares in the colours chart.
    void SetAbsolute(bool absolute);
    bool Absolute() const { return absolute_; }

    // The four charts as they are shown, in one picture.
    QImage Picture();

    // What the latest redraw of the population chart and of the three time charts cost: the
    // update and the painting since, in nanoseconds.
    qint64 NowCostNs() const;
    qint64 HistoryCostNs() const;
    // What a bar says under the mouse.
    QString BarTip(int colour) const;

    // The parts, for whoever checks what is drawn.
    enum ChartIndex { kNow, kColours, kTotals, kMean };
    QChart* Chart(int index) const { return charts_[static_cast<std::size_t>(index)]; }
    QBarSet* Bar(int colour) const { return bars_[static_cast<std::size_t>(colour)]; }
    QLineSeries* SparedLine() const { return sparedLine_; }
    // The upper edge of a colour's band at each drawn moment: the sum of its share (or count)
    // and those of the lower colours.
    const QList<QPointF>& ColourTop(int colour) const {
        return edges_[static_cast<std::size_t>(colour)];
    }
    enum LineIndex { kCreatures, kFood, kEaten, kStarved, kMeanLine };
    QLineSeries* Line(int index) const { return lines_[static_cast<std::size_t>(index)]; }

private:
    void CreateNowChart();
    void CreateColoursChart();
    void CreateTotalsChart();
    void CreateMeanChart();
    void DrawColours();

    std::array<QChart*, 4> charts_{};
    std::array<TimedChartView*, 4> views_{};
    qint64 nowUpdateNs_ = 0;
    qint64 historyUpdateNs_ = 0;

    QBarSeries* barSeries_ = nullptr;
    std::array<QBarSet*, kObservedColors> bars_{};
    QLineSeries* sparedLine_ = nullptr;
    QValueAxis* countAxis_ = nullptr;
    Sample now_;
    std::array<double, kObservedColors> spared_{};

    // The 48 bands are painted under the colours chart's grid from these edges (as many area
    // series cost tens of milliseconds a redraw); the top edge is a series of the chart, which
    // carries its axes.
    std::array<QList<QPointF>, kObservedColors> edges_;
    QLineSeries* topEdge_ = nullptr;
    QValueAxis* coloursTickAxis_ = nullptr;
    QValueAxis* shareAxis_ = nullptr;
    bool absolute_ = false;
    std::vector<Sample> drawn_;  // the samples the time charts show

    std::array<QLineSeries*, 5> lines_{};
    QLineSeries* spreadTop_ = nullptr;
    QLineSeries* spreadBottom_ = nullptr;
    QValueAxis* totalsTickAxis_ = nullptr;
    QValueAxis* totalsCountAxis_ = nullptr;
    QValueAxis* foodAxis_ = nullptr;
    QValueAxis* meanTickAxis_ = nullptr;
};

}  // namespace tirhan::ui
