#include "scene/history_charts.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QCoreApplication>
#include <QGraphicsItem>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPaintEngine>
#include <QPainter>
#include <QPolygonF>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "scene/palette.h"
#include "sim/simulation.h"

namespace tirhan {

namespace {

constexpr int kColors = kObservedColors;

// Under the chart's grid (Qt Charts stacks the plot area's background at 0, its shades, grid,
// axes and series above), over the chart's background.
constexpr qreal kBandsZ = 0.5;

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

QValueAxis* NewTickAxis(const QString& title) {
    QValueAxis* axis = NewValueAxis(title, "%.0f");
    axis->setTickType(QValueAxis::TicksDynamic);
    return axis;
}

// A legend under the chart, a little smaller than the axes' labels, so that four lines' names
// fit under a chart of the least size.
void PutLegendBelow(QChart* chart) {
    QLegend* legend = chart->legend();
    legend->setAlignment(Qt::AlignBottom);
    QFont font = legend->font();
    font.setPointSizeF(font.pointSizeF() - 1);
    legend->setFont(font);
}

QChart* NewChart(const QString& title, const QLocale& locale) {
    auto* chart = new QChart;
    chart->setTitle(title);
    QFont font = chart->titleFont();
    font.setBold(true);
    chart->setTitleFont(font);
    chart->setLocalizeNumbers(true);
    chart->setLocale(locale);
    chart->setMargins(QMargins(4, 4, 4, 4));
    // The charts lie on one white, painted under them (the colour bands lie on it too).
    chart->setBackgroundVisible(false);
    return chart;
}

// The time axis runs from the first drawn tick to the last (one tick at least), marked at round
// numbers of ticks.
void SetTickRange(QValueAxis* axis, const std::vector<Sample>& drawn,
                  const std::vector<Sample>& branch) {
    const double first = drawn.empty() ? 0 : static_cast<double>(drawn.front().tick);
    double last = drawn.empty() ? 1 : static_cast<double>(drawn.back().tick);
    if (!branch.empty()) {
        last = std::max(last, static_cast<double>(branch.back().tick));  // the branch goes on
    }
    last = std::max(last, first + 1);
    // The marks first: a wide range with the narrow marks of a short one would make thousands.
    axis->setTickAnchor(0);
    axis->setTickInterval(NiceCeiling((last - first) / 5, 1));
    axis->setRange(first, last);
}

// The faint colour of a line of the branch left behind.
QColor Faint(QColor colour) {
    colour.setAlpha(80);
    return colour;
}

// The faint colour of a band of the branch left behind: its hue, paler.
QColor FaintBand(QColor colour) {
    return QColor::fromHsv(colour.hsvHue(), colour.hsvSaturation() / 3,
                           255 - (255 - colour.value()) / 3);
}

// A series the legend does not list.
void Unlisted(QChart* chart, QAbstractSeries* series) {
    for (QLegendMarker* marker : chart->legend()->markers(series)) {
        marker->setVisible(false);
    }
}

// The deaths by cause up to each sample of a history.
void Deaths(const std::vector<Sample>& history, std::vector<std::uint64_t>& eaten,
            std::vector<std::uint64_t>& starved) {
    eaten.assign(history.size(), 0);
    starved.assign(history.size(), 0);
    std::uint64_t eatenSum = 0;
    std::uint64_t starvedSum = 0;
    for (std::size_t k = 0; k < history.size(); ++k) {
        eatenSum += history[k].eaten;
        starvedSum += history[k].starved;
        eaten[k] = eatenSum;
        starved[k] = starvedSum;
    }
}

// Where the chart at `index` lies in a picture of `size`: two rows of two, kSpacing apart.
QRectF Cell(int index, QSize size) {
    const qreal width = (size.width() - HistoryCharts::kSpacing) / 2.0;
    const qreal height = (size.height() - HistoryCharts::kSpacing) / 2.0;
    return QRectF((index % 2) * (width + HistoryCharts::kSpacing),
                  (index / 2) * (height + HistoryCharts::kSpacing), width, height);
}

}  // namespace

// Each colour's band of the colours chart, between its own upper edge and the one below, in the
// palette's colours, clipped to the plot area.
class ColourBands : public QGraphicsItem {
public:
    ColourBands(QChart* chart, const HistoryCharts& charts)
        : QGraphicsItem(chart), chart_(chart), charts_(charts) {
        setZValue(kBandsZ);
        setFlag(ItemClipsToShape);
    }

    // The plot area has moved or changed its size.
    void Moved() { prepareGeometryChange(); }

    QRectF boundingRect() const override { return chart_->plotArea(); }

    // The branch left behind first, paler: it shows where the run's own bands do not reach.
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override {
        painter->save();
        painter->setClipRect(boundingRect());
        // Drawn as lines and smoothed (an SVG), bands without an edge show hairlines of the
        // white between them: there each band carries an edge of its own colour.
        const bool vector = painter->paintEngine()->type() == QPaintEngine::SVG;
        painter->setPen(Qt::NoPen);
        Paint(painter, charts_.branchEdges_, true, vector);
        Paint(painter, charts_.edges_, false, vector);
        painter->restore();
    }

private:
    void Paint(QPainter* painter, const std::array<QList<QPointF>, kColors>& edges, bool faint,
               bool vector) {
        const QList<QPointF>& top = edges[kColors - 1];
        if (top.size() < 2) {
            return;
        }
        QList<QPointF> lower;
        for (const QPointF& p : top) {
            lower.append(chart_->mapToPosition(QPointF(p.x(), 0), charts_.topEdge_));
        }
        QPolygonF band;
        for (int colour = 0; colour < kColors; ++colour) {
            QList<QPointF> upper;
            for (const QPointF& p : edges[static_cast<std::size_t>(colour)]) {
                upper.append(chart_->mapToPosition(p, charts_.topEdge_));
            }
            band.clear();
            band << upper;
            for (auto it = lower.crbegin(); it != lower.crend(); ++it) {
                band << *it;
            }
            const QColor fill(PaletteColor(colour));
            const QColor shown = faint ? FaintBand(fill) : fill;
            painter->setBrush(shown);
            if (vector) {
                painter->setPen(QPen(shown, 0.8));
            }
            painter->drawPolygon(band);
            lower = std::move(upper);
        }
    }

    QChart* chart_;
    const HistoryCharts& charts_;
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

SparedChances SparedChancesOf(const World& w) {
    SparedChances spared{};
    for (int c = 0; c < kColors; ++c) {
        spared[static_cast<std::size_t>(c)] = SparedChance(SurvivalValue(w, static_cast<Word>(c)));
    }
    return spared;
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

HistoryCharts::HistoryCharts(const ChartTexts& texts, QObject* parent)
    : QObject(parent), texts_(texts) {
    CreateNowChart();
    CreateColoursChart();
    CreateTotalsChart();
    CreateMeanChart();
    CreateMarkers();
    ShowNow(Sample{}, std::nullopt);
    ShowHistory({});
}

// A chart goes with the scene it is in: a view's, or one of ours. The line series that bound the
// spread are children of this object and go after the charts.
HistoryCharts::~HistoryCharts() {
    for (QPointer<QChart>& chart : charts_) {
        delete chart.data();
    }
}

void HistoryCharts::CreateNowChart() {
    QChart* chart = NewChart(texts_.nowTitle, texts_.locale);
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
    sparedLine_->setName(texts_.spared);
    sparedLine_->setPen(QPen(QColor(20, 20, 20), 2));
    chart->addSeries(sparedLine_);

    auto* colourAxis = new QCategoryAxis;
    colourAxis->setTitleText(texts_.colourAxis);
    colourAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    colourAxis->setStartValue(kGroupLeft);
    for (int c = 0; c < kColors; c += 6) {
        colourAxis->append(QString::number(c), ColourCentre(c));
    }
    colourAxis->append(QString::number(kColors - 1), ColourCentre(kColors - 1));
    colourAxis->setRange(kGroupLeft, -kGroupLeft);
    countAxis_ = NewValueAxis(texts_.creaturesAxis, "%.0f");
    sparedAxis_ = NewValueAxis(texts_.sparedAxis, "%.0f");
    sparedAxis_->setRange(0, 100);
    sparedAxis_->setLinePenColor(QColor(20, 20, 20));
    chart->addAxis(colourAxis, Qt::AlignBottom);
    chart->addAxis(countAxis_, Qt::AlignLeft);
    chart->addAxis(sparedAxis_, Qt::AlignRight);
    barSeries_->attachAxis(colourAxis);
    barSeries_->attachAxis(countAxis_);
    sparedLine_->attachAxis(colourAxis);
    sparedLine_->attachAxis(sparedAxis_);
}

void HistoryCharts::CreateColoursChart() {
    QChart* chart = NewChart(texts_.coloursTitle, texts_.locale);
    charts_[kColours] = chart;
    chart->legend()->hide();
    // The bands lie where the plot area's background would be.
    chart->setPlotAreaBackgroundVisible(false);
    coloursTickAxis_ = NewTickAxis(texts_.tickAxis);
    shareAxis_ = NewValueAxis(texts_.shareAxis, "%.0f");
    chart->addAxis(coloursTickAxis_, Qt::AlignBottom);
    chart->addAxis(shareAxis_, Qt::AlignLeft);
    topEdge_ = new QLineSeries;
    topEdge_->setPen(QPen(QColor(60, 60, 60), 1));
    chart->addSeries(topEdge_);
    topEdge_->attachAxis(coloursTickAxis_);
    topEdge_->attachAxis(shareAxis_);
    bands_ = new ColourBands(chart, *this);
    connect(chart, &QChart::plotAreaChanged, this, [this] { bands_->Moved(); });
}

void HistoryCharts::CreateTotalsChart() {
    QChart* chart = NewChart(texts_.totalsTitle, texts_.locale);
    charts_[kTotals] = chart;
    PutLegendBelow(chart);
    totalsTickAxis_ = NewTickAxis(texts_.tickAxis);
    totalsCountAxis_ = NewValueAxis(texts_.creaturesAxis, "%.0f");
    foodAxis_ = NewValueAxis(texts_.foodAxis, "%.0f");
    chart->addAxis(totalsTickAxis_, Qt::AlignBottom);
    chart->addAxis(totalsCountAxis_, Qt::AlignLeft);
    chart->addAxis(foodAxis_, Qt::AlignRight);
    const struct {
        LineIndex index;
        QString name;
        QColor colour;
        bool food;
    } lines[] = {
        {kCreatures, texts_.creatures, QColor(30, 90, 200), false},
        {kFood, texts_.food, QColor(150, 110, 30), true},
        {kEaten, texts_.eatenTotal, QColor(200, 30, 30), false},
        {kStarved, texts_.starvedTotal, QColor(110, 110, 110), false},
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
    for (const auto& line : lines) {
        auto* series = new QLineSeries;
        series->setName(texts_.branch);
        series->setPen(QPen(Faint(line.colour), 2));
        chart->addSeries(series);
        series->attachAxis(totalsTickAxis_);
        series->attachAxis(line.food ? foodAxis_ : totalsCountAxis_);
        Unlisted(chart, series);
        branchLines_[line.index] = series;
    }
}

void HistoryCharts::CreateMeanChart() {
    QChart* chart = NewChart(texts_.meanTitle, texts_.locale);
    charts_[kMean] = chart;
    PutLegendBelow(chart);
    meanTickAxis_ = NewTickAxis(texts_.tickAxis);
    auto* colourAxis = NewValueAxis(texts_.colourAxis, "%.0f");
    meanColourAxis_ = colourAxis;
    colourAxis->setRange(0, kColors);
    // Marked every twelfth colour, lined every sixth: nine marks would not fit a small chart.
    colourAxis->setTickCount(5);
    colourAxis->setMinorTickCount(1);
    chart->addAxis(meanTickAxis_, Qt::AlignBottom);
    chart->addAxis(colourAxis, Qt::AlignLeft);

    spreadTop_ = new QLineSeries(this);
    spreadBottom_ = new QLineSeries(this);
    auto* spread = new QAreaSeries(spreadTop_, spreadBottom_);
    spread->setName(texts_.spread);
    spread->setColor(QColor(120, 160, 220, 110));
    spread->setPen(Qt::NoPen);
    chart->addSeries(spread);
    spread->attachAxis(meanTickAxis_);
    spread->attachAxis(colourAxis);

    auto* mean = new QLineSeries;
    mean->setName(texts_.meanColour);
    mean->setPen(QPen(QColor(20, 50, 120), 2));
    chart->addSeries(mean);
    mean->attachAxis(meanTickAxis_);
    mean->attachAxis(colourAxis);
    lines_[kMeanLine] = mean;

    auto* branchMean = new QLineSeries;
    branchMean->setName(texts_.branch);
    branchMean->setPen(QPen(Faint(QColor(20, 50, 120)), 2));
    chart->addSeries(branchMean);
    branchMean->attachAxis(meanTickAxis_);
    branchMean->attachAxis(colourAxis);
    Unlisted(chart, branchMean);
    branchLines_[kMeanLine] = branchMean;
}

// The marker of a picked tick: a dashed line across each time chart, over its series.
void HistoryCharts::CreateMarkers() {
    const std::array<std::pair<QValueAxis*, QValueAxis*>, 3> axes = {
        std::pair{coloursTickAxis_, shareAxis_}, std::pair{totalsTickAxis_, totalsCountAxis_},
        std::pair{meanTickAxis_, meanColourAxis_}};
    for (std::size_t k = 0; k < markers_.size(); ++k) {
        QChart* chart = charts_[k + 1];
        auto* marker = new QLineSeries;
        marker->setName(texts_.marker);
        marker->setPen(QPen(QColor(170, 0, 0), 2, Qt::DashLine));
        chart->addSeries(marker);
        marker->attachAxis(axes[k].first);
        marker->attachAxis(axes[k].second);
        Unlisted(chart, marker);
        markers_[k] = marker;
    }
}

QLineSeries* HistoryCharts::MarkerLine(int chart) const {
    return chart >= kColours && chart <= kMean ? markers_[static_cast<std::size_t>(chart - 1)]
                                               : nullptr;
}

void HistoryCharts::SetMarker(std::optional<std::uint64_t> tick) {
    marker_ = tick;
    PlaceMarkers();
}

// From the bottom of each chart's vertical axis to its top, which change as the history grows.
void HistoryCharts::PlaceMarkers() {
    for (QLineSeries* marker : markers_) {
        if (!marker_) {
            marker->clear();
            continue;
        }
        const auto* vertical = qobject_cast<QValueAxis*>(marker->attachedAxes().at(1));
        const double t = static_cast<double>(*marker_);
        marker->replace(QList<QPointF>{{t, vertical->min()}, {t, vertical->max()}});
    }
}

std::optional<std::uint64_t> HistoryCharts::TickAt(int chart, QPointF point) const {
    QLineSeries* marker = MarkerLine(chart);
    if (marker == nullptr) {
        return std::nullopt;
    }
    QChart* c = charts_[static_cast<std::size_t>(chart)];
    const QRectF plot = c->plotArea();
    if (point.x() < plot.left() || point.x() > plot.right()) {
        return std::nullopt;
    }
    const double tick = c->mapToValue(point, marker).x();
    return static_cast<std::uint64_t>(std::llround(std::max(0.0, tick)));
}

void HistoryCharts::ShowNow(const Sample& now, const std::optional<SparedChances>& spared) {
    now_ = now;
    spared_ = spared;
    std::uint32_t most = 0;
    QList<QPointF> line;
    for (int c = 0; c < kColors; ++c) {
        const std::uint32_t count = now.counts[static_cast<std::size_t>(c)];
        most = std::max(most, count);
        QBarSet* bar = bars_[static_cast<std::size_t>(c)];
        if (bar->at(0) != count) {
            bar->replace(0, count);
        }
        if (spared) {
            line.append(QPointF(ColourCentre(c), 100 * (*spared)[static_cast<std::size_t>(c)]));
        }
    }
    if (sparedLine_->points() != line) {
        sparedLine_->replace(line);
    }
    sparedAxis_->setVisible(spared.has_value());
    SetCountRange(countAxis_, NiceCeiling(most, 5));
}

HistoryCharts::BarFacts HistoryCharts::Facts(int colour) const {
    BarFacts facts;
    facts.count = now_.counts[static_cast<std::size_t>(colour)];
    facts.sharePercent = now_.creatures == 0 ? 0.0 : 100.0 * facts.count / now_.creatures;
    if (spared_) {
        facts.sparedPercent = 100 * (*spared_)[static_cast<std::size_t>(colour)];
    }
    return facts;
}

std::optional<int> HistoryCharts::BarAt(QPointF scenePoint) const {
    QChart* chart = Chart(kNow);
    const QPointF inChart = chart->mapFromScene(scenePoint);
    if (!chart->plotArea().contains(inChart)) {
        return std::nullopt;
    }
    const QPointF value = chart->mapToValue(inChart, barSeries_);
    const auto colour = static_cast<int>(std::floor((value.x() - kGroupLeft) * kColors));
    if (colour < 0 || colour >= kColors || value.y() < 0 ||
        value.y() > now_.counts[static_cast<std::size_t>(colour)]) {
        return std::nullopt;
    }
    return colour;
}

void HistoryCharts::ShowHistory(const std::vector<Sample>& history,
                                const std::vector<Sample>& branch, std::uint64_t branchFrom) {
    double mostCount = 0;
    double mostFood = 0;
    // The branch, from its last sample at or before the moment returned to on; its deaths add
    // up over its whole history.
    branchDrawn_.clear();
    {
        std::vector<std::uint64_t> eaten;
        std::vector<std::uint64_t> starved;
        Deaths(branch, eaten, starved);
        std::size_t start = 0;
        while (start + 1 < branch.size() && branch[start + 1].tick <= branchFrom) {
            ++start;
        }
        QList<QPointF> creatures, food, eatenLine, starvedLine, mean;
        const std::size_t count = branch.size() > start ? branch.size() - start : 0;
        for (const std::size_t d : DrawnSamples(count, kMostPoints)) {
            const std::size_t k = start + d;
            const Sample& s = branch[k];
            branchDrawn_.push_back(s);
            const double t = static_cast<double>(s.tick);
            creatures.append({t, static_cast<double>(s.creatures)});
            food.append({t, static_cast<double>(s.food)});
            eatenLine.append({t, static_cast<double>(eaten[k])});
            starvedLine.append({t, static_cast<double>(starved[k])});
            mean.append({t, s.meanColour});
            mostCount = std::max({mostCount, static_cast<double>(s.creatures),
                                  static_cast<double>(eaten[k]), static_cast<double>(starved[k])});
            mostFood = std::max(mostFood, static_cast<double>(s.food));
        }
        branchLines_[kCreatures]->replace(creatures);
        branchLines_[kFood]->replace(food);
        branchLines_[kEaten]->replace(eatenLine);
        branchLines_[kStarved]->replace(starvedLine);
        branchLines_[kMeanLine]->replace(mean);
    }

    // Deaths add up over the whole history, drawn or not.
    std::vector<std::uint64_t> eaten;
    std::vector<std::uint64_t> starved;
    Deaths(history, eaten, starved);
    drawn_.clear();
    QList<QPointF> creatures, food, eatenLine, starvedLine, mean, top, bottom;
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
    lines_[kCreatures]->replace(creatures);
    lines_[kFood]->replace(food);
    lines_[kEaten]->replace(eatenLine);
    lines_[kStarved]->replace(starvedLine);
    lines_[kMeanLine]->replace(mean);
    spreadTop_->replace(top);
    spreadBottom_->replace(bottom);
    SetTickRange(totalsTickAxis_, drawn_, branchDrawn_);
    SetTickRange(meanTickAxis_, drawn_, branchDrawn_);
    SetCountRange(totalsCountAxis_, NiceCeiling(mostCount, 5));
    SetCountRange(foodAxis_, NiceCeiling(mostFood, 10));
    DrawColours();
}

void HistoryCharts::SetAbsolute(bool absolute) {
    if (absolute_ == absolute) {
        return;
    }
    absolute_ = absolute;
    shareAxis_->setTitleText(absolute ? texts_.creaturesAxis : texts_.shareAxis);
    DrawColours();
}

// The share (or the count) of colours 0..c at each drawn moment is the upper edge of colour c.
void HistoryCharts::DrawColours() {
    double most = 0;
    const auto stack = [this, &most](const std::vector<Sample>& drawn,
                                     std::array<QList<QPointF>, kColors>& edges) {
        for (QList<QPointF>& edge : edges) {
            edge.clear();
        }
        for (const Sample& s : drawn) {
            const double t = static_cast<double>(s.tick);
            const double scale =
                absolute_ ? 1.0
                          : (s.creatures == 0 ? 0.0 : 100.0 / static_cast<double>(s.creatures));
            std::uint64_t sum = 0;
            for (int c = 0; c < kColors; ++c) {
                sum += s.counts[static_cast<std::size_t>(c)];
                edges[static_cast<std::size_t>(c)].append({t, scale * static_cast<double>(sum)});
            }
            most = std::max(most, static_cast<double>(sum));
        }
    };
    stack(drawn_, edges_);
    stack(branchDrawn_, branchEdges_);
    SetTickRange(coloursTickAxis_, drawn_, branchDrawn_);
    SetCountRange(shareAxis_, absolute_ ? NiceCeiling(most, 5) : 100);
    topEdge_->replace(edges_[kColors - 1]);
    PlaceMarkers();
    bands_->update();
}

void HistoryCharts::Paint(QPainter& painter, QSize size) {
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    for (int k = 0; k < kChartCount; ++k) {
        QChart* chart = Chart(k);
        const QRectF cell = Cell(k, size);
        auto& own = scenes_[static_cast<std::size_t>(k)];
        if (chart->scene() == nullptr) {
            if (!own) {
                own = std::make_unique<QGraphicsScene>();
            }
            own->addItem(chart);
        }
        if (chart->scene() == own.get()) {
            chart->setGeometry(QRectF(QPointF(0, 0), cell.size()));
            // Lay the chart out now: its layout and its series' geometry wait for events.
            QCoreApplication::sendPostedEvents();
            chart->layout()->activate();
        }
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, Smoothed(k));
        chart->scene()->render(&painter, cell, chart->sceneBoundingRect());
        painter.restore();
    }
}

QImage HistoryCharts::Picture(QSize size) {
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    Paint(painter, size);
    return picture;
}

}  // namespace tirhan
