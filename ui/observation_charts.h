// The observation window's four charts (scene/history_charts.h), each in its own view, two rows
// of two; a bar under the mouse tells its class, count, share and spared chance.
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

#include "observe/observation.h"
#include "scene/history_charts.h"
#include "sim/world.h"

class QPainter;

namespace tirhan::ui {

class TimedChartView;

class ObservationCharts : public QWidget {
    Q_OBJECT

public:
    explicit ObservationCharts(QWidget* parent = nullptr);
    ~ObservationCharts() override;

    // The bars of the population `now` and the spared chance of each colour in world `w`.
    void ShowNow(const Sample& now, const World& w);
    // The three time charts.
    void ShowHistory(const std::vector<Sample>& history);
    // Counts of creatures instead of shares in the colours chart.
    void SetAbsolute(bool absolute);
    bool Absolute() const { return charts_->Absolute(); }

    // The four charts as they are shown, in one picture.
    QImage Picture();
    // The four charts as they are shown, painted at their places (into an SVG file, say).
    void Paint(QPainter& painter);

    // What the latest redraw of the population chart and of the three time charts cost: the
    // update and the painting since, in nanoseconds.
    qint64 NowCostNs() const;
    qint64 HistoryCostNs() const;
    // What a bar says under the mouse.
    QString BarTip(int colour) const;

    // The charts themselves, for whoever checks what is drawn.
    const HistoryCharts& Content() const { return *charts_; }

private:
    std::unique_ptr<HistoryCharts> charts_;
    std::array<TimedChartView*, HistoryCharts::kChartCount> views_{};
    qint64 nowUpdateNs_ = 0;
    qint64 historyUpdateNs_ = 0;
};

}  // namespace tirhan::ui
