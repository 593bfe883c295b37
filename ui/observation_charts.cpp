#include "ui/observation_charts.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLineSeries>
#include <QPainter>
#include <QPolygonF>
#include <QToolTip>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "scene/palette.h"
#include "sim/simulation.h"
#include "ui/observation_texts.h"
#include "ui/platform.h"

namespace tirhan::ui {

namespace {

constexpr int kColors = kObservedColors;

// The bars of the population stand side by side in one group that spans -0.5 .. 0.5 on the
// colour axis; colour c is the c-th of 48 equal parts.
constexpr double kGroupLeft = -0.5;
double ColourCentre(int colour) {
    return kGroupLeft + (colour + 0.5) / kColors;
}

// The smallest of 1, 2 and 5 times a power of ten that is at least `value` (and at least
// `least`): the top of an axis.
double NiceCeiling(double value, double least) {
    value = std::max(value, least);
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (const double step : {1.0, 2.0, 5.0, 10.0}) {
        if (step * power >= value) {
            return step * power;
        }
    }
    return 10 * power;
}

QValueAxis* NewValueAxis(const QString& title, const char* format) {
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setLabelFormat(QString::fromLatin1(format));
    return axis;
}

// An axis from 0 to `top` (1, 2 or 5 times a power of ten) marked at whole fifths or tenths.
void SetCountRange(QValueAxis* axis, double top) {
    if (axis->min() == 0 && axis->max() == top) {
        return;
    }
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(NiceCeiling(top / 5, 1));
    axis->setRange(0, top);
}

QValueAxis* NewTickAxis() {
    QValueAxis* axis = NewValueAxis(texts::TickAxis(), "%.0f");
    axis->setTickType(QValueAxis::TicksDynamic);
    return axis;
}

QChart* NewChart(const QString& title) {
    auto* chart = new QChart;
    chart->setTitle(title);
    QFont font = chart->titleFont();
    font.setBold(true);
    chart->setTitleFont(font);
    chart->setLocalizeNumbers(true);
    chart->setLocale(ProgramLocale());
    chart->setMargins(QMargins(4, 4, 4, 4));
    // The views paint the white under the charts (the colour bands lie on it too).
    chart->setBackgroundVisible(false);
    return chart;
}

// The time axis runs from the first drawn tick to the last (one tick at least), marked at round
// numbers of ticks.
void SetTickRange(QValueAxis* axis, const std::vector<Sample>& drawn) {
    const double first = drawn.empty() ? 0 : static_cast<double>(drawn.front().tick);
    const double last =
        std::max(drawn.empty() ? 1 : static_cast<double>(drawn.back().tick), first + 1);
    // The marks first: a wide range with the narrow marks of a short one would make thousands.
    axis->setTickAnchor(0);
    axis->setTickInterval(NiceCeiling((last - first) / 5, 1));
    axis->setRange(first, last);
}

void Replace(QLineSeries* series, const QList<QPointF>& points) {
    series->replace(points);
}

}  // namespace

// A chart view that keeps what its painting has cost since it was last asked.
class TimedChartView : public QChartView {
public:
    TimedChartView(QChart* chart, QWidget* parent) : QChartView(chart, parent) {
        setBackgroundBrush(Qt::white);
        setFrameShape(QFrame::NoFrame);
    }

    qint64 PaintNs() const { return paintNs_; }
    void ForgetPaint() { paintNs_ = 0; }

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
    void paintEvent(QPaintEvent* event) override {
        QElapsedTimer clock;
        clock.start();
        QChartView::paintEvent(event);
        paintNs_ += clock.nsecsElapsed();
    }

private:
    qint64 paintNs_ = 0;
};

// The colours chart's view: under the chart's grid and axes, each colour's band between its own
// upper edge and the one below, in the palette's colours.
class BandsView : public TimedChartView {
public:
    BandsView(QChart* chart, const ObservationCharts& charts, QWidget* parent)
        : TimedChartView(chart, parent), charts_(charts) {}

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override {
        QChartView::drawBackground(painter, rect);
        const QList<QPointF>& top = charts_.edges_[kColors - 1];
        if (top.size() < 2) {
            return;
        }
        QChart* c = chart();
        painter->save();
        painter->setClipRect(c->mapToScene(c->plotArea()).boundingRect());
        painter->setPen(Qt::NoPen);
        QList<QPointF> lower;
        for (const QPointF& p : top) {
            lower.append(c->mapToScene(c->mapToPosition(QPointF(p.x(), 0), charts_.topEdge_)));
        }
        QPolygonF band;
        for (int colour = 0; colour < kColors; ++colour) {
            QList<QPointF> upper;
            for (const QPointF& p : charts_.edges_[static_cast<std::size_t>(colour)]) {
                upper.append(c->mapToScene(c->mapToPosition(p, charts_.topEdge_)));
            }
            band.clear();
            band << upper;
            for (auto it = lower.crbegin(); it != lower.crend(); ++it) {
                band << *it;
            }
            painter->setBrush(QColor(PaletteColor(colour)));
            painter->drawPolygon(band);
            lower = std::move(upper);
        }
        painter->restore();
    }

private:
    const ObservationCharts& charts_;
};

double SparedChance(std::int64_t survivalValue) {
    if (survivalValue <= 1) {
        return 0;
    }
    if (survivalValue == 80) {
        return 1;
    }
    return 1.0 - 1.0 / static_cast<double>(survivalValue);
}

std::vector<std::size_t> DrawnSamples(std::size_t count, std::size_t most) {
    most = std::max<std::size_t>(most, 2);
    std::vector<std::size_t> drawn;
    if (count <= most) {
        for (std::size_t k = 0; k < count; ++k) {
            drawn.push_back(k);
        }
        return drawn;
    }
    // The nearest sample to each of `most` evenly spaced places; the step is over 1, so no
    // sample comes twice.
    for (std::size_t k = 0; k < most; ++k) {
        drawn.push_back((k * (count - 1) + (most - 1) / 2) / (most - 1));
    }
    return drawn;
}

ObservationCharts::ObservationCharts(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ObservationCharts"));
    CreateNowChart();
    CreateColoursChart();
    CreateTotalsChart();
    CreateMeanChart();
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    for (std::size_t k = 0; k < views_.size(); ++k) {
        views_[k] = k == kColours ? new BandsView(charts_[k], *this, this)
                                  : new TimedChartView(charts_[k], this);
        views_[k]->setMinimumSize(380, 250);
        // Lines and bars look better smoothed; 48 bands of colour cost too much for it.
        views_[k]->setRenderHint(QPainter::Antialiasing, k != kColours);
        grid->addWidget(views_[k], static_cast<int>(k / 2), static_cast<int>(k % 2));
    }
    ShowNow(Sample{}, World{});
    ShowHistory({});
}

// The views own the charts and the charts their series; the line series that bound the spread
// are children of this widget and go after them.
ObservationCharts::~ObservationCharts() {
    for (TimedChartView*& view : views_) {
        delete view;
        view = nullptr;
    }
}

void ObservationCharts::CreateNowChart() {
    QChart* chart = NewChart(texts::NowTitle());
    charts_[kNow] = chart;
    chart->legend()->hide();

    barSeries_ = new QBarSeries;
    barSeries_->setBarWidth(1.0);
    for (int c = 0; c < kColors; ++c) {
        auto* bar = new QBarSet(QString::number(c));
        bar->append(0);
        const QColor fill(PaletteColor(c));
        bar->setColor(fill);
        bar->setBorderColor(fill.darker(150));
        barSeries_->append(bar);
        bars_[static_cast<std::size_t>(c)] = bar;
    }
    chart->addSeries(barSeries_);

    sparedLine_ = new QLineSeries;
    sparedLine_->setName(texts::Spared());
    sparedLine_->setPen(QPen(QColor(20, 20, 20), 2));
    chart->addSeries(sparedLine_);

    auto* colourAxis = new QCategoryAxis;
    colourAxis->setTitleText(texts::ColourAxis());
    colourAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    colourAxis->setStartValue(kGroupLeft);
    for (int c = 0; c < kColors; c += 6) {
        colourAxis->append(QString::number(c), ColourCentre(c));
    }
    colourAxis->append(QString::number(kColors - 1), ColourCentre(kColors - 1));
    colourAxis->setRange(kGroupLeft, -kGroupLeft);
    countAxis_ = NewValueAxis(texts::CreaturesAxis(), "%.0f");
    auto* sparedAxis = NewValueAxis(texts::SparedAxis(), "%.0f");
    sparedAxis->setRange(0, 100);
    sparedAxis->setLinePenColor(QColor(20, 20, 20));
    chart->addAxis(colourAxis, Qt::AlignBottom);
    chart->addAxis(countAxis_, Qt::AlignLeft);
    chart->addAxis(sparedAxis, Qt::AlignRight);
    barSeries_->attachAxis(colourAxis);
    barSeries_->attachAxis(countAxis_);
    sparedLine_->attachAxis(colourAxis);
    sparedLine_->attachAxis(sparedAxis);

    connect(barSeries_, &QBarSeries::hovered, this, [this](bool on, int, QBarSet* bar) {
        const auto it = std::find(bars_.begin(), bars_.end(), bar);
        if (on && it != bars_.end()) {
            QToolTip::showText(QCursor::pos(), BarTip(static_cast<int>(it - bars_.begin())));
        } else {
            QToolTip::hideText();
        }
    });
}

void ObservationCharts::CreateColoursChart() {
    QChart* chart = NewChart(texts::ColoursTitle());
    charts_[kColours] = chart;
    chart->legend()->hide();
    // The bands are painted by the view behind the chart.
    chart->setPlotAreaBackgroundVisible(false);
    coloursTickAxis_ = NewTickAxis();
    shareAxis_ = NewValueAxis(texts::ShareAxis(), "%.0f");
    chart->addAxis(coloursTickAxis_, Qt::AlignBottom);
    chart->addAxis(shareAxis_, Qt::AlignLeft);
    topEdge_ = new QLineSeries;
    topEdge_->setPen(QPen(QColor(60, 60, 60), 1));
    chart->addSeries(topEdge_);
    topEdge_->attachAxis(coloursTickAxis_);
    topEdge_->attachAxis(shareAxis_);
}

void ObservationCharts::CreateTotalsChart() {
    QChart* chart = NewChart(texts::TotalsTitle());
    charts_[kTotals] = chart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    totalsTickAxis_ = NewTickAxis();
    totalsCountAxis_ = NewValueAxis(texts::CreaturesAxis(), "%.0f");
    foodAxis_ = NewValueAxis(texts::FoodAxis(), "%.0f");
    chart->addAxis(totalsTickAxis_, Qt::AlignBottom);
    chart->addAxis(totalsCountAxis_, Qt::AlignLeft);
    chart->addAxis(foodAxis_, Qt::AlignRight);
    const struct {
        LineIndex index;
        QString name;
        QColor colour;
        bool food;
    } lines[] = {
        {kCreatures, texts::Creatures(), QColor(30, 90, 200), false},
        {kFood, texts::Food(), QColor(150, 110, 30), true},
        {kEaten, texts::EatenTotal(), QColor(200, 30, 30), false},
        {kStarved, texts::StarvedTotal(), QColor(110, 110, 110), false},
    };
    for (const auto& line : lines) {
        auto* series = new QLineSeries;
        series->setName(line.name);
        series->setPen(QPen(line.colour, 2));
        chart->addSeries(series);
        series->attachAxis(totalsTickAxis_);
        series->attachAxis(line.food ? foodAxis_ : totalsCountAxis_);
        lines_[line.index] = series;
    }
}

void ObservationCharts::CreateMeanChart() {
    QChart* chart = NewChart(texts::MeanTitle());
    charts_[kMean] = chart;
    chart->legend()->setAlignment(Qt::AlignBottom);
    meanTickAxis_ = NewTickAxis();
    auto* colourAxis = NewValueAxis(texts::ColourAxis(), "%.0f");
    colourAxis->setRange(0, kColors);
    colourAxis->setTickCount(9);  // every sixth colour
    chart->addAxis(meanTickAxis_, Qt::AlignBottom);
    chart->addAxis(colourAxis, Qt::AlignLeft);

    spreadTop_ = new QLineSeries(this);
    spreadBottom_ = new QLineSeries(this);
    auto* spread = new QAreaSeries(spreadTop_, spreadBottom_);
    spread->setName(texts::Spread());
    spread->setColor(QColor(120, 160, 220, 110));
    spread->setPen(Qt::NoPen);
    chart->addSeries(spread);
    spread->attachAxis(meanTickAxis_);
    spread->attachAxis(colourAxis);

    auto* mean = new QLineSeries;
    mean->setName(texts::MeanColour());
    mean->setPen(QPen(QColor(20, 50, 120), 2));
    chart->addSeries(mean);
    mean->attachAxis(meanTickAxis_);
    mean->attachAxis(colourAxis);
    lines_[kMeanLine] = mean;
}

void ObservationCharts::ShowNow(const Sample& now, const World& w) {
    QElapsedTimer clock;
    clock.start();
    now_ = now;
    std::uint32_t most = 0;
    QList<QPointF> spared;
    for (int c = 0; c < kColors; ++c) {
        const std::uint32_t count = now.counts[static_cast<std::size_t>(c)];
        most = std::max(most, count);
        QBarSet* bar = bars_[static_cast<std::size_t>(c)];
        if (bar->at(0) != count) {
            bar->replace(0, count);
        }
        const double chance = SparedChance(SurvivalValue(w, static_cast<Word>(c)));
        spared_[static_cast<std::size_t>(c)] = chance;
        spared.append(QPointF(ColourCentre(c), 100 * chance));
    }
    if (sparedLine_->points() != spared) {
        sparedLine_->replace(spared);
    }
    SetCountRange(countAxis_, NiceCeiling(most, 5));
    views_[kNow]->ForgetPaint();
    views_[kNow]->Settle();
    nowUpdateNs_ = clock.nsecsElapsed();
}

qint64 ObservationCharts::NowCostNs() const {
    return nowUpdateNs_ + views_[kNow]->PaintNs();
}

qint64 ObservationCharts::HistoryCostNs() const {
    return historyUpdateNs_ + views_[kColours]->PaintNs() + views_[kTotals]->PaintNs() +
           views_[kMean]->PaintNs();
}

QString ObservationCharts::BarTip(int colour) const {
    const std::uint32_t count = now_.counts[static_cast<std::size_t>(colour)];
    const QLocale locale = ProgramLocale();
    const QString share =
        locale.toString(now_.creatures == 0 ? 0.0 : 100.0 * count / now_.creatures, 'f', 1) +
        QStringLiteral(" %");
    const QString spared =
        locale.toString(100 * spared_[static_cast<std::size_t>(colour)], 'f', 0) +
        QStringLiteral(" %");
    return texts::BarTip(colour, count, share, spared);
}

void ObservationCharts::ShowHistory(const std::vector<Sample>& history) {
    QElapsedTimer clock;
    clock.start();
    // Deaths add up over the whole history, drawn or not.
    std::vector<std::uint64_t> eaten(history.size());
    std::vector<std::uint64_t> starved(history.size());
    std::uint64_t eatenSum = 0;
    std::uint64_t starvedSum = 0;
    for (std::size_t k = 0; k < history.size(); ++k) {
        eatenSum += history[k].eaten;
        starvedSum += history[k].starved;
        eaten[k] = eatenSum;
        starved[k] = starvedSum;
    }

    drawn_.clear();
    QList<QPointF> creatures, food, eatenLine, starvedLine, mean, top, bottom;
    double mostCount = 0;
    double mostFood = 0;
    for (const std::size_t k : DrawnSamples(history.size(), kMostPoints)) {
        const Sample& s = history[k];
        drawn_.push_back(s);
        const double t = static_cast<double>(s.tick);
        creatures.append({t, static_cast<double>(s.creatures)});
        food.append({t, static_cast<double>(s.food)});
        eatenLine.append({t, static_cast<double>(eaten[k])});
        starvedLine.append({t, static_cast<double>(starved[k])});
        mostCount = std::max({mostCount, static_cast<double>(s.creatures),
                              static_cast<double>(eaten[k]), static_cast<double>(starved[k])});
        mostFood = std::max(mostFood, static_cast<double>(s.food));
        mean.append({t, s.meanColour});
        top.append({t, std::min(s.meanColour + s.sdColour, double{kColors - 1})});
        bottom.append({t, std::max(s.meanColour - s.sdColour, 0.0)});
    }
    Replace(lines_[kCreatures], creatures);
    Replace(lines_[kFood], food);
    Replace(lines_[kEaten], eatenLine);
    Replace(lines_[kStarved], starvedLine);
    Replace(lines_[kMeanLine], mean);
    Replace(spreadTop_, top);
    Replace(spreadBottom_, bottom);
    SetTickRange(totalsTickAxis_, drawn_);
    SetTickRange(meanTickAxis_, drawn_);
    SetCountRange(totalsCountAxis_, NiceCeiling(mostCount, 5));
    SetCountRange(foodAxis_, NiceCeiling(mostFood, 10));
    DrawColours();
    for (const int k : {kColours, kTotals, kMean}) {
        views_[static_cast<std::size_t>(k)]->ForgetPaint();
        views_[static_cast<std::size_t>(k)]->Settle();
    }
    historyUpdateNs_ = clock.nsecsElapsed();
}

void ObservationCharts::SetAbsolute(bool absolute) {
    if (absolute_ == absolute) {
        return;
    }
    absolute_ = absolute;
    shareAxis_->setTitleText(absolute ? texts::CreaturesAxis() : texts::ShareAxis());
    DrawColours();
}

// The share (or the count) of colours 0..c at each drawn moment is the upper edge of colour c.
void ObservationCharts::DrawColours() {
    double most = 0;
    for (QList<QPointF>& edge : edges_) {
        edge.clear();
    }
    for (const Sample& s : drawn_) {
        const double t = static_cast<double>(s.tick);
        const double scale =
            absolute_ ? 1.0 : (s.creatures == 0 ? 0.0 : 100.0 / static_cast<double>(s.creatures));
        std::uint64_t sum = 0;
        for (int c = 0; c < kColors; ++c) {
            sum += s.counts[static_cast<std::size_t>(c)];
            edges_[static_cast<std::size_t>(c)].append({t, scale * static_cast<double>(sum)});
        }
        most = std::max(most, static_cast<double>(sum));
    }
    SetTickRange(coloursTickAxis_, drawn_);
    SetCountRange(shareAxis_, absolute_ ? NiceCeiling(most, 5) : 100);
    Replace(topEdge_, edges_[kColors - 1]);
    views_[kColours]->viewport()->update();
}

QImage ObservationCharts::Picture() {
    return grab().toImage();
}

}  // namespace tirhan::ui
