#include "ui/observation_charts.h"

#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <functional>

#include "ui/observation_texts.h"
#include "ui/platform.h"

namespace tirhan::ui {

// A chart view that keeps what its painting has cost since it was last asked.
class TimedChartView : public QChartView {
public:
    TimedChartView(QChart* chart, QWidget* parent) : QChartView(chart, parent) {
        setBackgroundBrush(Qt::white);
        setFrameShape(QFrame::NoFrame);
    }

    // The words for the point under the mouse (in the scene), or none.
    std::function<QString(QPointF)> tip;

    qint64 PaintNs() const { return paintNs_; }
    void ForgetPaint() { paintNs_ = 0; }

    // A time chart: a left click picks the tick under it, the context menu also offers the
    // return there.
    void SetPicker(ObservationCharts* charts, int index) {
        picker_ = charts;
        index_ = index;
    }

    // Lays out and paints what has changed now rather than from the event loop, so that the
    // whole cost of a redraw is seen where it is caused.
    void Settle() {
        if (!isVisible()) {
            return;
        }
        QCoreApplication::sendPostedEvents(scene());
        QCoreApplication::sendPostedEvents(chart());
        viewport()->repaint();
        paintNs_ = 0;  // counted by the caller
    }

protected:
    bool viewportEvent(QEvent* event) override {
        if (event->type() == QEvent::ToolTip && tip) {
            auto* help = static_cast<QHelpEvent*>(event);
            const QString text = tip(mapToScene(help->pos()));
            if (text.isEmpty()) {
                QToolTip::hideText();
                event->ignore();
            } else {
                QToolTip::showText(help->globalPos(), text, viewport());
            }
            return true;
        }
        return QChartView::viewportEvent(event);
    }

    void paintEvent(QPaintEvent* event) override {
        QElapsedTimer clock;
        clock.start();
        QChartView::paintEvent(event);
        paintNs_ += clock.nsecsElapsed();
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (picker_ != nullptr && event->button() == Qt::LeftButton) {
            picker_->PickAt(index_, event->position().toPoint(), nullptr);
        }
        QChartView::mousePressEvent(event);
    }

    void contextMenuEvent(QContextMenuEvent* event) override {
        if (picker_ == nullptr) {
            QChartView::contextMenuEvent(event);
            return;
        }
        const QPoint global = event->globalPos();
        picker_->PickAt(index_, event->pos(), &global);
    }

private:
    qint64 paintNs_ = 0;
    ObservationCharts* picker_ = nullptr;
    int index_ = 0;
};

ObservationCharts::ObservationCharts(QWidget* parent)
    : QWidget(parent), charts_(std::make_unique<HistoryCharts>(texts::ChartWords())) {
    setObjectName(QStringLiteral("ObservationCharts"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(HistoryCharts::kSpacing);
    for (int k = 0; k < HistoryCharts::kChartCount; ++k) {
        auto* view = new TimedChartView(charts_->Chart(k), this);
        view->setMinimumSize(HistoryCharts::kLeastChartSize);
        view->setRenderHint(QPainter::Antialiasing, HistoryCharts::Smoothed(k));
        grid->addWidget(view, k / 2, k % 2);
        views_[static_cast<std::size_t>(k)] = view;
        if (k != HistoryCharts::kNow) {
            view->SetPicker(this, k);
        }
    }
    // A bar under the resting mouse tells its class, count, share and spared chance.
    views_[HistoryCharts::kNow]->tip = [this](QPointF at) {
        const std::optional<int> colour = charts_->BarAt(at);
        return colour ? BarTip(*colour) : QString();
    };
}

// The views' scenes delete the charts they show.
ObservationCharts::~ObservationCharts() {
    for (TimedChartView*& view : views_) {
        delete view;
        view = nullptr;
    }
}

void ObservationCharts::ShowNow(const Sample& now, const World& w) {
    QElapsedTimer clock;
    clock.start();
    charts_->ShowNow(now, SparedChancesOf(w));
    views_[HistoryCharts::kNow]->ForgetPaint();
    views_[HistoryCharts::kNow]->Settle();
    nowUpdateNs_ = clock.nsecsElapsed();
}

void ObservationCharts::ShowHistory(const std::vector<Sample>& history,
                                    const std::vector<Sample>& branch, std::uint64_t branchFrom) {
    QElapsedTimer clock;
    clock.start();
    charts_->ShowHistory(history, branch, branchFrom);
    for (const int k : {HistoryCharts::kColours, HistoryCharts::kTotals, HistoryCharts::kMean}) {
        views_[static_cast<std::size_t>(k)]->ForgetPaint();
        views_[static_cast<std::size_t>(k)]->Settle();
    }
    historyUpdateNs_ = clock.nsecsElapsed();
}

void ObservationCharts::SetMarker(std::optional<std::uint64_t> tick) {
    charts_->SetMarker(tick);
}

QWidget* ObservationCharts::View(int chart) const {
    return views_[static_cast<std::size_t>(chart)];
}

void ObservationCharts::PickAt(int chart, QPoint viewPoint, const QPoint* menu) {
    const TimedChartView* view = views_[static_cast<std::size_t>(chart)];
    QChart* c = charts_->Chart(chart);
    const auto tick = charts_->TickAt(chart, c->mapFromScene(view->mapToScene(viewPoint)));
    if (!tick) {
        return;
    }
    emit tickPicked(*tick);
    if (menu != nullptr && returnAction_ != nullptr) {
        QMenu offer(this);
        offer.addAction(returnAction_);
        offer.exec(*menu);
    }
}

void ObservationCharts::SetAbsolute(bool absolute) {
    charts_->SetAbsolute(absolute);
}

qint64 ObservationCharts::NowCostNs() const {
    return nowUpdateNs_ + views_[HistoryCharts::kNow]->PaintNs();
}

qint64 ObservationCharts::HistoryCostNs() const {
    return historyUpdateNs_ + views_[HistoryCharts::kColours]->PaintNs() +
           views_[HistoryCharts::kTotals]->PaintNs() + views_[HistoryCharts::kMean]->PaintNs();
}

QString ObservationCharts::BarTip(int colour) const {
    const HistoryCharts::BarFacts facts = charts_->Facts(colour);
    const QLocale locale = ProgramLocale();
    const auto percent = [&locale](double value, int decimals) {
        return locale.toString(value, 'f', decimals) + QStringLiteral(" %");
    };
    return texts::BarTip(colour, facts.count, percent(facts.sharePercent, 1),
                         percent(facts.sparedPercent.value_or(0), 0));
}

QImage ObservationCharts::Picture() {
    return grab().toImage();
}

void ObservationCharts::Paint(QPainter& painter) {
    painter.fillRect(rect(), Qt::white);
    for (int k = 0; k < HistoryCharts::kChartCount; ++k) {
        TimedChartView* view = views_[static_cast<std::size_t>(k)];
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, HistoryCharts::Smoothed(k));
        view->scene()->render(&painter, QRectF(view->geometry()),
                              charts_->Chart(k)->sceneBoundingRect());
        painter.restore();
    }
}

}  // namespace tirhan::ui
