#include "scene/history_charts.h"

#include <QAreaSeries>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QCoreApplication>
#include <QFontMetricsF>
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

#include "scene/colour_bands.h"
#include "scene/palette.h"
#include "sim/simulation.h"

namespace tirhan {

namespace {

constexpr int kColors = kObservedColors;

// The bars of the population stand side by side in one group that spans -0.5 .. 0.5 on the
// colour axis; colour c is the c-th of 48 equal parts.
constexpr double kGroupLeft = -0.5;
double ColourCentre(int colour) {
    return kGroupLeft + (colour + 0.5) / kColors;
}

// The smallest of `steps` times a power of ten that is at least `value` (and at least `least`).
double Ceiling(double value, double least, std::initializer_list<double> steps) {
    value = std::max(value, least);
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (const double step : steps) {
        if (step * power >= value) {
            return step * power;
        }
    }
    return 10 * power;
}

// The smallest of 1, 2 and 5 times a power of ten that is at least `value` (and at least
// `least`): the top of an axis, or its marks' interval.
double NiceCeiling(double value, double least) {
    return Ceiling(value, least, {1.0, 2.0, 5.0, 10.0});
}

// The top of an axis that follows its line closely: the least of finer steps a little over the
// most, so that a steady line runs under the top edge, not on it.
double CloseCeiling(double value, double least) {
    return Ceiling(value * 1.08, least,
                   {1.0, 1.2, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 10.0});
}

QValueAxis* NewValueAxis(const QString& title, const char* format) {
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setLabelFormat(QString::fromLatin1(format));
    return axis;
}

// An axis from 0 to `top` marked at round numbers, about five of them (`least`: the finest
// interval, 1 for whole counts).
void SetCountRange(QValueAxis* axis, double top, double least = 1) {
    if (axis->min() == 0 && axis->max() == top) {
        return;
    }
    axis->setTickType(QValueAxis::TicksDynamic);
    axis->setTickAnchor(0);
    axis->setTickInterval(NiceCeiling(top / 5, least));
    axis->setRange(0, top);
}

// A time axis: marked by TimeMarks, the labels on the marks.
QCategoryAxis* NewTickAxis(const QString& title) {
    auto* axis = new QCategoryAxis;
    axis->setTitleText(title);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    return axis;
}

// An axis in the colour of its lines.
void Colour(QValueAxis* axis, QColor colour) {
    axis->setLabelsColor(colour);
    axis->setTitleBrush(colour);
    axis->setLinePenColor(colour);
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

// The time a chart spans: from the first drawn place to the last (at least `least`).
std::pair<double, double> TimeSpan(const std::vector<double>& drawn,
                                   const std::vector<double>& branch, double least) {
    const double first = drawn.empty() ? 0 : drawn.front();
    double last = drawn.empty() ? least : drawn.back();
    if (!branch.empty()) {
        last = std::max(last, branch.back());  // the branch goes on
    }
    return {first, std::max(last, first + least)};
}

// The faint colour of a line of the branch left behind.
QColor Faint(QColor colour) {
    colour.setAlpha(80);
    return colour;
}

// A series the legend does not list.
void Unlisted(QChart* chart, QAbstractSeries* series) {
    for (QLegendMarker* marker : chart->legend()->markers(series)) {
        marker->setVisible(false);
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

HistoryCharts::HistoryCharts(const ChartTexts& texts, QObject* parent)
    : QObject(parent), texts_(texts) {
    CreateNowChart();
    CreateColoursChart();
    CreateTotalsChart();
    CreateMeanChart();
    CreateMarkers();
    for (const int k : {kColours, kTotals, kMean}) {
        connect(Chart(k), &QChart::plotAreaChanged, this, [this, k](const QRectF& plot) {
            if (std::abs(plot.width() - markedWidth_[static_cast<std::size_t>(k - 1)]) >= 1) {
                MarkTime(k);
            }
        });
    }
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
    QMargins margins = chart->margins();
    margins.setRight(ColourKey::kRoom);
    chart->setMargins(margins);
    coloursTickAxis_ = NewTickAxis(texts_.tickAxis);
    shareAxis_ = NewValueAxis(texts_.shareAxis, "%.0f");
    chart->addAxis(coloursTickAxis_, Qt::AlignBottom);
    chart->addAxis(shareAxis_, Qt::AlignLeft);
    topEdge_ = new QLineSeries;
    topEdge_->setPen(QPen(QColor(60, 60, 60), 1));
    chart->addSeries(topEdge_);
    topEdge_->attachAxis(coloursTickAxis_);
    topEdge_->attachAxis(shareAxis_);
    bands_ = new ColourBands(chart, topEdge_, edges_, branchEdges_);
    auto* key = new ColourKey(chart);
    connect(chart, &QChart::plotAreaChanged, this, [this, key] {
        bands_->Moved();
        key->Moved();
    });
}

// The population on the left, the food and the events' rates on the right, each axis in the
// colour of its lines.
void HistoryCharts::CreateTotalsChart() {
    QChart* chart = NewChart(texts_.totalsTitle, texts_.locale);
    charts_[kTotals] = chart;
    PutLegendBelow(chart);
    totalsTickAxis_ = NewTickAxis(texts_.tickAxis);
    totalsCountAxis_ = NewValueAxis(texts_.creaturesAxis, "%.0f");
    foodAxis_ = NewValueAxis(texts_.foodAxis, "%.0f");
    rateAxis_ = NewValueAxis(texts_.rateAxis, "%.4g");
    const QColor creatures(30, 90, 200);
    const QColor food(150, 110, 30);
    Colour(totalsCountAxis_, creatures);
    Colour(foodAxis_, food);
    chart->addAxis(totalsTickAxis_, Qt::AlignBottom);
    chart->addAxis(totalsCountAxis_, Qt::AlignLeft);
    chart->addAxis(rateAxis_, Qt::AlignRight);
    chart->addAxis(foodAxis_, Qt::AlignRight);
    // Two axes right of a chart of the least size: their labels a little smaller, so that
    // neither is cut.
    for (QValueAxis* axis : {rateAxis_, foodAxis_}) {
        QFont font = axis->labelsFont();
        font.setPointSizeF(font.pointSizeF() - 1);
        axis->setLabelsFont(font);
        font = axis->titleFont();
        font.setPointSizeF(font.pointSizeF() - 1);
        axis->setTitleFont(font);
    }
    // The rates' grid would cross the population's.
    rateAxis_->setGridLineVisible(false);
    foodAxis_->setGridLineVisible(false);
    const struct {
        LineIndex index;
        QString name;
        QColor colour;
        QValueAxis* axis;
    } lines[] = {
        {kCreatures, texts_.creatures, creatures, totalsCountAxis_},
        {kFood, texts_.food, food, foodAxis_},
        {kBorn, texts_.born, QColor(40, 150, 60), rateAxis_},
        {kEaten, texts_.eaten, QColor(200, 30, 30), rateAxis_},
        {kStarved, texts_.starved, QColor(110, 110, 110), rateAxis_},
    };
    for (const bool branch : {false, true}) {
        for (const auto& line : lines) {
            auto* series = new QLineSeries;
            series->setName(branch ? texts_.branch : line.name);
            // The births dashed: where as many are born as die, they run along the deaths.
            series->setPen(QPen(branch ? Faint(line.colour) : line.colour,
                                line.index == kCreatures ? 2.5 : 1.5,
                                line.index == kBorn ? Qt::DashLine : Qt::SolidLine));
            chart->addSeries(series);
            series->attachAxis(totalsTickAxis_);
            series->attachAxis(line.axis);
            (branch ? branchLines_ : lines_)[line.index] = series;
            // The population and the food are named by their axes, in their colours.
            if (branch || line.axis != rateAxis_) {
                Unlisted(chart, series);
            }
        }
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
    // Room for half a time label right of the plot area.
    QMargins margins = chart->margins();
    margins.setRight(24);
    chart->setMargins(margins);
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

QCategoryAxis* HistoryCharts::TimeAxis(int chart) const {
    switch (chart) {
        case kColours:
            return coloursTickAxis_;
        case kTotals:
            return totalsTickAxis_;
        case kMean:
            return meanTickAxis_;
        default:
            return nullptr;
    }
}

// The room right of a time chart's plot area its time labels may take: the margin, or the
// width of the right axes.
qreal HistoryCharts::TimeRoom(int chart) const {
    QChart* c = Chart(chart);
    return c->size().width() > 0 && c->plotArea().width() > 0
               ? c->size().width() - c->plotArea().right()
               : c->margins().right();
}

// Marks the time axis of a chart for the width of its plot area (or, before it is laid out, the
// least a chart has), labels replaced only when they change.
void HistoryCharts::MarkTime(int chart) {
    QCategoryAxis* axis = TimeAxis(chart);
    const auto a = static_cast<std::size_t>(chart - 1);
    const qreal plotWidth = Chart(chart)->plotArea().width();
    const qreal width = plotWidth > 0 ? plotWidth : kLeastChartSize.width() - 120;
    markedWidth_[a] = width;
    const double first = timeFirst_[a];
    const double last = timeLast_[a];
    QStringList labels;
    const std::vector<double> marks = TimeMarks(
        first, last, width, TimeRoom(chart), QFontMetricsF(axis->labelsFont()), texts_, Finest());
    for (const double mark : marks) {
        labels.append(ShortTicks(mark, texts_));
    }
    if (axis->categoriesLabels() != labels || axis->startValue() != first) {
        for (const QString& label : axis->categoriesLabels()) {
            axis->remove(label);
        }
        axis->setStartValue(first);
        for (std::size_t k = 0; k < marks.size(); ++k) {
            axis->append(labels[static_cast<qsizetype>(k)], marks[k]);
        }
    }
    if (axis->min() != first || axis->max() != last) {
        axis->setRange(first, last);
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
        const double t = PlaceOf(static_cast<double>(*marker_));
        marker->replace(QList<QPointF>{{t, vertical->min()}, {t, vertical->max()}});
    }
}

void HistoryCharts::ShowNow(const Sample& now, const std::optional<SparedChances>& spared,
                            std::optional<DangerPasses> passes) {
    now_ = now;
    spared_ = spared;
    passes_ = passes;
    ShowSpared();
    std::uint32_t most = 0;
    for (int c = 0; c < kColors; ++c) {
        const std::uint32_t count = now.counts[static_cast<std::size_t>(c)];
        most = std::max(most, count);
        QBarSet* bar = bars_[static_cast<std::size_t>(c)];
        if (bar->at(0) != count) {
            bar->replace(0, count);
        }
    }
    SetCountRange(countAxis_, NiceCeiling(most, 5));
}

void HistoryCharts::SetSparedPer(SparedPer per) {
    if (per_ != per) {
        per_ = per;
        ShowSpared();
    }
}

// The spared line: per exposure, or through a generation while its exposures are known.
void HistoryCharts::ShowSpared() {
    exposures_.reset();
    if (passes_ && ticksPerGeneration_) {
        exposures_ = ExposuresPerGeneration(*passes_, *ticksPerGeneration_);
    }
    const bool generation = per_ == SparedPer::kGeneration;
    const bool shown = spared_.has_value() && (!generation || exposures_.has_value());
    QList<QPointF> line;
    for (int c = 0; shown && c < kColors; ++c) {
        const BarFacts facts = Facts(c);
        line.append(
            QPointF(ColourCentre(c), generation ? *facts.generationPercent : *facts.sparedPercent));
    }
    if (sparedLine_->points() != line) {
        sparedLine_->replace(line);
    }
    QString title = generation ? texts_.sparedGenerationAxis : texts_.sparedAxis;
    if (generation && texts_.sparedGenerationAxis.contains(QLatin1String("%1"))) {
        title = texts_.sparedGenerationAxis.arg(
            exposures_ ? texts_.locale.toString(*exposures_, 'f', 0) : QStringLiteral("?"));
    }
    if (sparedAxis_->titleText() != title) {
        sparedAxis_->setTitleText(title);
    }
    sparedAxis_->setVisible(spared_.has_value());
}

HistoryCharts::BarFacts HistoryCharts::Facts(int colour) const {
    BarFacts facts;
    facts.count = now_.counts[static_cast<std::size_t>(colour)];
    facts.sharePercent = now_.creatures == 0 ? 0.0 : 100.0 * facts.count / now_.creatures;
    if (spared_) {
        const double chance = (*spared_)[static_cast<std::size_t>(colour)];
        facts.sparedPercent = 100 * chance;
        if (exposures_) {
            facts.generationPercent = 100 * GenerationChance(chance, *exposures_);
        }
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
    history_ = history;
    branch_ = branch;
    branchFrom_ = branchFrom;
    ticksPerGeneration_ = TicksPerGeneration(history_);
    Redraw();
    if (per_ == SparedPer::kGeneration) {
        ShowSpared();  // a generation's length as the history now tells it
    }
}

// The lines from the history kept, over the whole run or the stretch in view.
void HistoryCharts::Redraw() {
    if (view_ && view_->first >= Whole().last) {
        view_.reset();  // the run went back to before the stretch
    }
    places_ = TimePlaces(history_, scale_, origin_);
    branchPlaces_ = TimePlaces(branch_, scale_, origin_);
    // The branch, from its last sample at or before the moment returned to on.
    std::size_t start = 0;
    while (start + 1 < branch_.size() && branch_[start + 1].tick <= branchFrom_) {
        ++start;
    }
    std::size_t begin = 0, end = history_.size();
    std::size_t branchEnd = branch_.size();
    if (view_) {
        std::tie(begin, end) = SamplesAround(history_, view_->first, view_->last);
        const auto [branchBegin, around] = SamplesAround(branch_, view_->first, view_->last);
        start = std::max(start, branchBegin);
        branchEnd = around;
    }
    branchDrawn_.clear();
    branchDrawnPlaces_.clear();
    TotalsLines left;
    DrawTotals(branch_, branchPlaces_, scale_, start, branchEnd, kMostPoints, branchDrawn_,
               branchDrawnPlaces_, left);
    drawn_.clear();
    drawnPlaces_.clear();
    TotalsLines own;
    DrawTotals(history_, places_, scale_, begin, end, kMostPoints, drawn_, drawnPlaces_, own);
    for (int k = 0; k < kLineCount; ++k) {
        const auto line = static_cast<std::size_t>(k);
        branchLines_[line]->replace(left.lines[line]);
        lines_[line]->replace(own.lines[line]);
    }
    spreadTop_->replace(own.top);
    spreadBottom_->replace(own.bottom);
    SetCountRange(totalsCountAxis_,
                  CloseCeiling(std::max(own.mostCreatures, left.mostCreatures), 5));
    SetCountRange(foodAxis_, CloseCeiling(std::max(own.mostFood, left.mostFood), 10));
    SetCountRange(rateAxis_, CloseCeiling(std::max(own.mostRate, left.mostRate), 0.01), 0.001);
    auto [first, last] = TimeSpan(drawnPlaces_, branchDrawnPlaces_, Finest());
    if (view_) {
        first = PlaceOf(view_->first);
        last = std::max(PlaceOf(view_->last), first + Finest());
    }
    for (const int chart : {kColours, kTotals, kMean}) {
        timeFirst_[static_cast<std::size_t>(chart - 1)] = first;
        timeLast_[static_cast<std::size_t>(chart - 1)] = last;
        MarkTime(chart);
    }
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
                                     const std::vector<double>& places, ColourEdges& edges) {
        for (QList<QPointF>& edge : edges) {
            edge.clear();
        }
        for (std::size_t k = 0; k < drawn.size(); ++k) {
            const Sample& s = drawn[k];
            const double t = places[k];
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
    stack(drawn_, drawnPlaces_, edges_);
    stack(branchDrawn_, branchDrawnPlaces_, branchEdges_);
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
            // Lay the chart out now: its layout and its series' geometry wait for events. Twice:
            // the time axis is marked anew for the width the first layout gives.
            for (int pass = 0; pass < 2; ++pass) {
                QCoreApplication::sendPostedEvents();
                chart->layout()->activate();
            }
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
