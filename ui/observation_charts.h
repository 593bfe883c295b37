// The observation window's four charts (scene/history_charts.h), each in its own view, two rows
// of two; a bar under the mouse tells its class, count, share and spared chance.
#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "observe/observation.h"
#include "scene/history_charts.h"
#include "sim/world.h"

class QAction;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QPainter;
class QToolButton;
class QVBoxLayout;

namespace tirhan::ui {

class TimedChartView;

class ObservationCharts : public QWidget {
    Q_OBJECT

public:
    explicit ObservationCharts(QWidget* parent = nullptr);
    ~ObservationCharts() override;

    // The bars of the population `now` and the spared chance of each colour in world `w`.
    void ShowNow(const Sample& now, const World& w);
    // The three time charts; with the history of a branch the run has left (empty for none),
    // drawn faintly from the moment `branchFrom` on.
    void ShowHistory(const std::vector<Sample>& history, const std::vector<Sample>& branch = {},
                     std::uint64_t branchFrom = 0);
    template <typename Branch>
    void ShowHistory(const std::vector<Sample>& history, const Branch& branch) {
        ShowHistory(history, branch.history, branch.from);
    }
    // Where the history's tick 0 lies on the time axes (HistoryCharts::SetTickOrigin).
    void SetTickOrigin(std::uint64_t origin);
    // A dashed line at this tick across the three time charts, or none.
    void SetMarker(std::optional<std::uint64_t> tick);
    // The command the time charts' context menu offers, at the tick under the mouse.
    void SetReturnAction(QAction* action) { returnAction_ = action; }
    // The view of a chart.
    QWidget* View(int chart) const;
    // Counts of creatures instead of shares in the colours chart.
    void SetAbsolute(bool absolute);
    bool Absolute() const { return charts_->Absolute(); }

    // The stretch of ticks the time charts show (none: the whole run, following its end), as
    // the wheel, a drag and the button "весь ход" set it.
    void SetView(std::optional<HistoryCharts::TickSpan> view);
    // Zooms the time charts about the time under a point of a chart's view: `factor` times the
    // stretch shown.
    void ZoomAt(int chart, QPoint viewPoint, double factor);
    // What the time axes count, and which spared chance the population chart draws (as their
    // choices above the charts set them).
    void SetTimeScale(TimeScale scale);
    void SetSparedPer(HistoryCharts::SparedPer per);
    // The controls above the charts.
    QToolButton* WholeRunButton() const { return wholeRun_; }
    QComboBox* TimeScaleChoice() const { return timeScale_; }
    QComboBox* SparedChoice() const { return sparedPer_; }

    // Folded, the population and the mean colour stay here in one column, and the colours over
    // time and the totals go to a page of their own, More(), for the owner to show elsewhere.
    void SetFolded(bool folded);
    bool Folded() const { return folded_; }
    QWidget* More() const { return more_; }
    // The smallest width of the charts in two columns and in one, whichever is shown now.
    int LeastWidth(bool folded) const;

    // The four charts in two rows of two whichever way they are shown, in one picture of
    // PictureSize(): this widget's size in two columns, in one the same height and twice the
    // column's charts beside each other.
    QSize PictureSize() const;
    QImage Picture();
    // The same, painted (into an SVG file, say).
    void Paint(QPainter& painter);

    // What the latest redraw of the population chart and of the three time charts cost: the
    // update and the painting since, in nanoseconds.
    qint64 NowCostNs() const;
    qint64 HistoryCostNs() const;
    // What a bar says under the mouse.
    QString BarTip(int colour) const;

    // The charts themselves, for whoever checks what is drawn.
    const HistoryCharts& Content() const { return *charts_; }

signals:
    // A left click (or the context menu) on a time chart picked this tick.
    void tickPicked(std::uint64_t tick);

private:
    friend class TimedChartView;
    // Picks the tick under a point of a time chart's view; with `menu`, then offers the return
    // there in a context menu at that place on the screen.
    void PickAt(int chart, QPoint viewPoint, const QPoint* menu);
    // The stretch shown, and the stretch `from` moved by a drag of this many pixels.
    HistoryCharts::TickSpan ShownTicks() const;
    void PanFrom(int chart, int pixels, HistoryCharts::TickSpan from);
    QHBoxLayout* CreateControls();
    void SettleTime();

    std::unique_ptr<HistoryCharts> charts_;
    // Where a chart stands in the picture.
    QRect PictureCell(int chart) const;

    // A view folded away goes with the page that shows it.
    std::array<QPointer<TimedChartView>, HistoryCharts::kChartCount> views_{};
    QGridLayout* grid_ = nullptr;
    QWidget* more_ = nullptr;
    QVBoxLayout* moreColumn_ = nullptr;
    bool folded_ = false;
    qint64 nowUpdateNs_ = 0;
    qint64 historyUpdateNs_ = 0;
    QAction* returnAction_ = nullptr;
    QToolButton* wholeRun_ = nullptr;
    QComboBox* timeScale_ = nullptr;
    QComboBox* sparedPer_ = nullptr;
};

}  // namespace tirhan::ui
