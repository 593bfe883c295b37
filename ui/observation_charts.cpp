#include "ui/observation_charts.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGraphicsLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <functional>

#include "observe/danger_passes.h"

#include "ui/observation_texts.h"
#include "ui/platform.h"

namespace tirhan::ui {

namespace {
// A notch of the mouse wheel shows this much less (or more) of the time.
constexpr double kZoomStep = 1.25;
}  // namespace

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

    // A left click without motion picks; dragged, it moves the stretch of time in view.
    void mousePressEvent(QMouseEvent* event) override {
        if (picker_ != nullptr && event->button() == Qt::LeftButton) {
            pressedAt_ = event->position().toPoint();
            dragFrom_ = picker_->ShownTicks();
            dragging_ = false;
        }
        QChartView::mousePressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        if (picker_ != nullptr && pressedAt_ && (event->buttons() & Qt::LeftButton)) {
            const QPoint moved = event->position().toPoint() - *pressedAt_;
            if (dragging_ || moved.manhattanLength() >= QApplication::startDragDistance()) {
                dragging_ = true;
                picker_->PanFrom(index_, moved.x(), dragFrom_);
            }
        }
        QChartView::mouseMoveEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        if (picker_ != nullptr && event->button() == Qt::LeftButton && pressedAt_) {
            if (!dragging_) {
                picker_->PickAt(index_, *pressedAt_, nullptr);
            }
            pressedAt_.reset();
            dragging_ = false;
        }
        QChartView::mouseReleaseEvent(event);
    }

    // The wheel zooms the time about the point under the mouse: a notch up shows 1/1.25 of it.
    void wheelEvent(QWheelEvent* event) override {
        if (picker_ == nullptr || event->angleDelta().y() == 0) {
            QChartView::wheelEvent(event);
            return;
        }
        const double notches = event->angleDelta().y() / 120.0;
        picker_->ZoomAt(index_, event->position().toPoint(), std::pow(kZoomStep, -notches));
        event->accept();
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
    std::optional<QPoint> pressedAt_;
    HistoryCharts::TickSpan dragFrom_;
    bool dragging_ = false;
};

ObservationCharts::ObservationCharts(QWidget* parent)
    : QWidget(parent), charts_(std::make_unique<HistoryCharts>(texts::ChartWords())) {
    setObjectName(QStringLiteral("ObservationCharts"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(HistoryCharts::kSpacing);
    column->addLayout(CreateControls());
    grid_ = new QGridLayout;
    column->addLayout(grid_, 1);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setSpacing(HistoryCharts::kSpacing);
    more_ = new QWidget(this);
    more_->setObjectName(QStringLiteral("MoreCharts"));
    more_->hide();
    moreColumn_ = new QVBoxLayout(more_);
    moreColumn_->setContentsMargins(0, 0, 0, 0);
    moreColumn_->setSpacing(HistoryCharts::kSpacing);
    for (int k = 0; k < HistoryCharts::kChartCount; ++k) {
        auto* view = new TimedChartView(charts_->Chart(k), this);
        view->setMinimumSize(HistoryCharts::kLeastChartSize);
        view->setRenderHint(QPainter::Antialiasing, HistoryCharts::Smoothed(k));
        grid_->addWidget(view, k / 2, k % 2);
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

// A row over the charts: the whole run again, what the time axis counts, which spared chance.
QHBoxLayout* ObservationCharts::CreateControls() {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    wholeRun_ = new QToolButton(this);
    wholeRun_->setObjectName(QStringLiteral("WholeRun"));
    wholeRun_->setText(texts::WholeRun());
    wholeRun_->setToolTip(texts::WholeRunTip());
    wholeRun_->setEnabled(false);
    connect(wholeRun_, &QToolButton::clicked, this, [this] { SetView(std::nullopt); });
    timeScale_ = new QComboBox(this);
    timeScale_->setObjectName(QStringLiteral("TimeScale"));
    timeScale_->addItems(texts::TimeScales());
    connect(timeScale_, &QComboBox::currentIndexChanged, this, [this](int index) {
        SetTimeScale(index == 1 ? TimeScale::kGenerations : TimeScale::kTicks);
    });
    sparedPer_ = new QComboBox(this);
    sparedPer_->setObjectName(QStringLiteral("SparedPer"));
    sparedPer_->addItems(texts::SparedPers());
    sparedPer_->setToolTip(texts::SparedPerTip());
    connect(sparedPer_, &QComboBox::currentIndexChanged, this, [this](int index) {
        SetSparedPer(index == 1 ? HistoryCharts::SparedPer::kGeneration
                                : HistoryCharts::SparedPer::kPass);
    });
    row->addWidget(wholeRun_);
    row->addWidget(timeScale_);
    row->addWidget(sparedPer_);
    row->addStretch(1);
    return row;
}

// The views' scenes delete the charts they show.
ObservationCharts::~ObservationCharts() {
    for (QPointer<TimedChartView>& view : views_) {
        delete view.data();
    }
}

void ObservationCharts::ShowNow(const Sample& now, const World& w) {
    QElapsedTimer clock;
    clock.start();
    charts_->ShowNow(now, SparedChancesOf(w), DangerPassesOf(w));
    views_[HistoryCharts::kNow]->ForgetPaint();
    views_[HistoryCharts::kNow]->Settle();
    nowUpdateNs_ = clock.nsecsElapsed();
}

void ObservationCharts::SetTickOrigin(std::uint64_t origin) {
    charts_->SetTickOrigin(origin);
}

void ObservationCharts::ShowHistory(const std::vector<Sample>& history,
                                    const std::vector<Sample>& branch, std::uint64_t branchFrom) {
    QElapsedTimer clock;
    clock.start();
    charts_->ShowHistory(history, branch, branchFrom);
    SettleTime();
    historyUpdateNs_ = clock.nsecsElapsed();
}

// The time charts have changed: painted now, the button of the whole run as the view is.
void ObservationCharts::SettleTime() {
    wholeRun_->setEnabled(charts_->View().has_value());
    for (const int k : {HistoryCharts::kColours, HistoryCharts::kTotals, HistoryCharts::kMean}) {
        views_[static_cast<std::size_t>(k)]->ForgetPaint();
        views_[static_cast<std::size_t>(k)]->Settle();
    }
}

void ObservationCharts::SetView(std::optional<HistoryCharts::TickSpan> view) {
    charts_->SetView(view);
    SettleTime();
}

HistoryCharts::TickSpan ObservationCharts::ShownTicks() const {
    return charts_->View().value_or(charts_->Whole());
}

void ObservationCharts::ZoomAt(int chart, QPoint viewPoint, double factor) {
    const TimedChartView* view = views_[static_cast<std::size_t>(chart)].data();
    QChart* c = charts_->Chart(chart);
    charts_->ZoomView(chart, c->mapFromScene(view->mapToScene(viewPoint)), factor);
    SettleTime();
}

void ObservationCharts::PanFrom(int chart, int pixels, HistoryCharts::TickSpan from) {
    charts_->PanView(chart, pixels, from);
    SettleTime();
}

void ObservationCharts::SetTimeScale(TimeScale scale) {
    charts_->SetTimeScale(scale);
    const int index = scale == TimeScale::kGenerations ? 1 : 0;
    if (timeScale_->currentIndex() != index) {
        timeScale_->setCurrentIndex(index);  // comes back here, changing nothing more
    }
    SettleTime();
}

void ObservationCharts::SetSparedPer(HistoryCharts::SparedPer per) {
    charts_->SetSparedPer(per);
    const int index = per == HistoryCharts::SparedPer::kGeneration ? 1 : 0;
    if (sparedPer_->currentIndex() != index) {
        sparedPer_->setCurrentIndex(index);
    }
    views_[HistoryCharts::kNow]->Settle();
}

void ObservationCharts::SetMarker(std::optional<std::uint64_t> tick) {
    charts_->SetMarker(tick);
}

QWidget* ObservationCharts::View(int chart) const {
    return views_[static_cast<std::size_t>(chart)];
}

void ObservationCharts::PickAt(int chart, QPoint viewPoint, const QPoint* menu) {
    const TimedChartView* view = views_[static_cast<std::size_t>(chart)].data();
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
    QString tip = texts::BarTip(colour, facts.count, percent(facts.sharePercent, 1),
                                percent(facts.sparedPercent.value_or(0), 0));
    if (facts.generationPercent) {
        tip += texts::GenerationTip(percent(*facts.generationPercent, 0));
    }
    return tip;
}

void ObservationCharts::SetFolded(bool folded) {
    if (folded == folded_) {
        return;
    }
    folded_ = folded;
    for (const QPointer<TimedChartView>& view : views_) {
        grid_->removeWidget(view);
        moreColumn_->removeWidget(view);
    }
    const auto view = [this](int k) { return views_[static_cast<std::size_t>(k)].data(); };
    if (folded) {
        grid_->addWidget(view(HistoryCharts::kNow), 0, 0);
        grid_->addWidget(view(HistoryCharts::kMean), 1, 0);
        moreColumn_->addWidget(view(HistoryCharts::kColours), 1);
        moreColumn_->addWidget(view(HistoryCharts::kTotals), 1);
    } else {
        for (int k = 0; k < HistoryCharts::kChartCount; ++k) {
            grid_->addWidget(view(k), k / 2, k % 2);
        }
    }
    for (const QPointer<TimedChartView>& moved : views_) {
        moved->show();  // a widget given a new parent is hidden
    }
    updateGeometry();
}

int ObservationCharts::LeastWidth(bool folded) const {
    const int columns = folded ? 1 : 2;
    const int charts =
        columns * HistoryCharts::kLeastChartSize.width() + (columns - 1) * HistoryCharts::kSpacing;
    const int controls = layout()->itemAt(0)->minimumSize().width();
    return std::max(charts, controls);
}

QSize ObservationCharts::PictureSize() const {
    if (!folded_) {
        return size();
    }
    const int column = views_[HistoryCharts::kNow]->width();
    return {2 * column + HistoryCharts::kSpacing, height()};
}

// Two columns: where the views are. One: each chart where it stands in two columns, in rows as
// high as the column's.
QRect ObservationCharts::PictureCell(int chart) const {
    if (!folded_) {
        return views_[static_cast<std::size_t>(chart)]->geometry();
    }
    const QRect now = views_[HistoryCharts::kNow]->geometry();
    const QRect mean = views_[HistoryCharts::kMean]->geometry();
    switch (chart) {
        case HistoryCharts::kNow:
            return now;
        case HistoryCharts::kColours:
            return now.translated(now.width() + HistoryCharts::kSpacing, 0);
        case HistoryCharts::kTotals:
            return mean;
        default:
            return mean.translated(mean.width() + HistoryCharts::kSpacing, 0);
    }
}

namespace {
// Lays a chart out at this geometry now: its layout and its series' geometry wait for events.
// Twice: the time axis is marked anew for the width the first layout gives.
void LayOut(QChart* chart, const QRectF& geometry) {
    chart->setGeometry(geometry);
    for (int pass = 0; pass < 2; ++pass) {
        QCoreApplication::sendPostedEvents();
        chart->layout()->activate();
    }
}
}  // namespace

QImage ObservationCharts::Picture() {
    QImage picture(PictureSize(), QImage::Format_RGB32);
    QPainter painter(&picture);
    Paint(painter);
    return picture;
}

// A chart whose view has another size than its place in the picture is laid out to that place
// for the painting and back to its view after.
void ObservationCharts::Paint(QPainter& painter) {
    painter.fillRect(QRect(QPoint(0, 0), PictureSize()), Qt::white);
    for (int k = 0; k < HistoryCharts::kChartCount; ++k) {
        QChart* chart = charts_->Chart(k);
        const QRect cell = PictureCell(k);
        const QRectF shown = chart->geometry();
        const bool relaid = shown.size() != QSizeF(cell.size());
        if (relaid) {
            LayOut(chart, QRectF(shown.topLeft(), QSizeF(cell.size())));
        }
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, HistoryCharts::Smoothed(k));
        chart->scene()->render(&painter, QRectF(cell), chart->sceneBoundingRect());
        painter.restore();
        if (relaid) {
            LayOut(chart, shown);
        }
    }
}

}  // namespace tirhan::ui
