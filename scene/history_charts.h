// The four charts of a population's history (Qt Charts): the population now with each colour's
// chance of being spared by the monster, the colours' shares over time as a stacked area with a
// key of the palette, the population, food, births and deaths by cause over time (each on an axis
// that follows it: the events as rates), and the mean colour with its spread. Time axes are
// marked in short forms ("250 тыс.", "10 млн"), as many marks as fit their width. They are
// built from a Sample and a history, in the palette's colours, with the texts the caller gives;
// a window shows them in its views, a headless program paints them (offscreen platform, inside a
// QApplication: Qt Charts draws with Qt Widgets).
#pragma once

#include <QChart>
#include <QFontMetricsF>
#include <QList>
#include <QLocale>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSize>
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "observe/danger_passes.h"
#include "observe/observation.h"
#include "scene/chart_texts.h"
#include "scene/colour_bands.h"
#include "scene/history_lines.h"
#include "scene/time_axis.h"
#include "sim/world.h"

class QBarSeries;
class QBarSet;
class QCategoryAxis;
class QGraphicsScene;
class QImage;
class QLineSeries;
class QPainter;
class QValueAxis;

namespace tirhan {

// The chance that one exposure in the danger zone spares a creature whose colour has this
// survival value: 0 at 1 or below (always eaten), 1 at 80 (never eaten), 1 - 1/v otherwise.
double SparedChance(std::int64_t survivalValue);
using SparedChances = std::array<double, kObservedColors>;
// The spared chance of each colour under world w's survival curve.
SparedChances SparedChancesOf(const World& w);

class HistoryCharts : public QObject {
    Q_OBJECT

public:
    // The most points a time chart draws (the history keeps many more).
    static constexpr std::size_t kMostPoints = 400;
    // The least size a chart is readable at, and the gap between charts in a picture.
    static constexpr QSize kLeastChartSize{380, 250};
    static constexpr int kSpacing = 4;

    explicit HistoryCharts(const ChartTexts& texts, QObject* parent = nullptr);
    // Deletes the charts that no view's scene has deleted yet.
    ~HistoryCharts() override;

    // The bars of the population `now` and, when given, the spared chance of each colour (the
    // line is left out without it); with how often the creatures pass through the danger zone,
    // the chance of being spared through a generation is known too once the history shows how
    // long a generation lasts.
    void ShowNow(const Sample& now, const std::optional<SparedChances>& spared,
                 std::optional<DangerPasses> passes = std::nullopt);
    // The exposures a generation brings, when known.
    std::optional<double> Exposures() const { return exposures_; }
    // Which spared chance the line shows: per exposure, or through a generation (left out while
    // the exposures a generation brings are not known).
    enum class SparedPer { kPass, kGeneration };
    void SetSparedPer(SparedPer per);
    SparedPer SparedShown() const { return per_; }
    // The history the time charts show.
    const std::vector<Sample>& History() const { return history_; }
    // The three time charts; with the history of a branch the run has left (empty for none),
    // drawn faintly from the moment `branchFrom` on, under the run's own.
    void ShowHistory(const std::vector<Sample>& history, const std::vector<Sample>& branch = {},
                     std::uint64_t branchFrom = 0);
    // The tick at which the history's tick 0 lies: an axis of ticks is marked from it (the
    // world's ticks for a history begun late in its run). The ticks this object takes and gives
    // (views, the marker, the tick at a point) stay the history's own.
    void SetTickOrigin(std::uint64_t origin);
    std::uint64_t TickOrigin() const { return origin_; }
    // What the time axes count: ticks, or the generations estimated to have passed (the rates
    // of births and deaths then per generation).
    void SetTimeScale(TimeScale scale);
    TimeScale Scale() const { return scale_; }
    // A stretch of ticks.
    struct TickSpan {
        double first = 0, last = 0;
    };
    // The least stretch a view shows.
    static constexpr double kLeastViewTicks = 20;
    // The stretch of ticks the time charts show, held to the run and to at least kLeastViewTicks;
    // none (or one that covers the whole run): the whole run, following its end as it grows.
    void SetView(std::optional<TickSpan> view);
    std::optional<TickSpan> View() const { return view_; }
    // The ticks of the whole run, the branch left behind included.
    TickSpan Whole() const;
    // Where a tick lies on the time axes (the tick itself, or the generations by then), and the
    // tick at a place.
    double PlaceOf(double tick) const;
    double TickOf(double place) const;
    // Shows `factor` times the stretch now shown, about the time under this point of a time
    // chart (chart coordinates; nothing when it is not over the plot area).
    void ZoomView(int chart, QPointF point, double factor);
    // Shows the stretch `from` moved by this many pixels of a time chart's plot area (dragged
    // right: earlier), held within the run.
    void PanView(int chart, qreal pixels, TickSpan from);
    // A dashed line across the three time charts at this tick, or none.
    void SetMarker(std::optional<std::uint64_t> tick);
    std::optional<std::uint64_t> Marker() const { return marker_; }
    // The tick under a point of a time chart (kColours, kTotals, kMean; chart coordinates) when
    // it lies over the plot area, left to right; never below 0.
    std::optional<std::uint64_t> TickAt(int chart, QPointF point) const;
    // The same, unrounded.
    std::optional<double> TimeAt(int chart, QPointF point) const;
    // Counts of creatures instead of shares in the colours chart.
    void SetAbsolute(bool absolute);
    bool Absolute() const { return absolute_; }

    // What a bar of the population chart stands for: its count, its share of the population and
    // its spared chance per exposure and through a generation, in per cent (none when no curve
    // was given or the generation's exposures are not known).
    struct BarFacts {
        std::uint32_t count = 0;
        double sharePercent = 0;
        std::optional<double> sparedPercent;
        std::optional<double> generationPercent;  // spared through a generation
    };
    BarFacts Facts(int colour) const;
    // The colour whose bar of the population chart covers this point of the chart's scene, if
    // any (an empty class has no bar to point at).
    std::optional<int> BarAt(QPointF scenePoint) const;

    // The charts, in reading order (two rows of two). A view may show a chart (a QChartView
    // takes it into its own scene, which deletes it with the view).
    enum ChartIndex { kNow, kColours, kTotals, kMean, kChartCount };
    QChart* Chart(int index) const { return charts_[static_cast<std::size_t>(index)]; }
    // Whether a chart is drawn smoothed: lines and bars are, the 48 colour bands cost too much.
    static bool Smoothed(int index) { return index != kColours; }

    // The four charts in two rows of two, kSpacing apart, on white, filling `size`. Charts that
    // no view shows are laid out to their part of `size` first; charts in a view are painted as
    // the view shows them, scaled into their part.
    void Paint(QPainter& painter, QSize size);
    QImage Picture(QSize size);

    // The parts, for whoever checks what is drawn.
    QBarSeries* Bars() const { return barSeries_; }
    QBarSet* Bar(int colour) const { return bars_[static_cast<std::size_t>(colour)]; }
    QLineSeries* SparedLine() const { return sparedLine_; }
    // The upper edge of a colour's band at each drawn moment: the sum of its share (or count)
    // and those of the lower colours.
    const QList<QPointF>& ColourTop(int colour) const {
        return edges_[static_cast<std::size_t>(colour)];
    }
    enum LineIndex {
        kCreatures = kCreaturesLine,
        kFood = kFoodLine,
        kBorn = kBornLine,
        kEaten = kEatenLine,
        kStarved = kStarvedLine,
        kMeanLine = kMeanColourLine,
        kLineCount = kTotalsLineCount
    };
    QLineSeries* Line(int index) const { return lines_[static_cast<std::size_t>(index)]; }
    // The faint lines of the branch left behind, by the same index, and its colours' edges.
    QLineSeries* BranchLine(int index) const {
        return branchLines_[static_cast<std::size_t>(index)];
    }
    const QList<QPointF>& BranchColourTop(int colour) const {
        return branchEdges_[static_cast<std::size_t>(colour)];
    }
    // The marker line of a time chart; null for the population chart.
    QLineSeries* MarkerLine(int chart) const;
    // The time axis of a time chart; null for the population chart.
    QCategoryAxis* TimeAxis(int chart) const;
    // The vertical axes of the totals chart: the population, the food, the events' rates.
    QValueAxis* CreaturesAxis() const { return totalsCountAxis_; }
    QValueAxis* FoodAxis() const { return foodAxis_; }
    QValueAxis* RateAxis() const { return rateAxis_; }

private:
    void CreateNowChart();
    void CreateColoursChart();
    void CreateTotalsChart();
    void CreateMeanChart();
    void CreateMarkers();
    void PlaceMarkers();
    void DrawColours();
    void MarkTime(int chart);
    void Redraw();
    std::pair<double, double> ShownPlaces() const;
    void ShowSpared();
    double Finest() const;
    qreal TimeRoom(int chart) const;

    ChartTexts texts_;
    std::array<QPointer<QChart>, kChartCount> charts_{};
    // The scenes of the charts no view has taken, made when they are first painted.
    std::array<std::unique_ptr<QGraphicsScene>, kChartCount> scenes_;

    QBarSeries* barSeries_ = nullptr;
    std::array<QBarSet*, kObservedColors> bars_{};
    QLineSeries* sparedLine_ = nullptr;
    QValueAxis* countAxis_ = nullptr;
    QValueAxis* sparedAxis_ = nullptr;
    Sample now_;
    std::optional<SparedChances> spared_;
    std::optional<DangerPasses> passes_;
    std::optional<double> ticksPerGeneration_;  // as the history shown tells it
    std::optional<double> exposures_;
    SparedPer per_ = SparedPer::kPass;

    // The 48 bands are painted under the colours chart's grid from these edges (as many area
    // series cost tens of milliseconds a redraw); the top edge is a series of the chart, which
    // carries its axes.
    ColourEdges edges_;
    ColourBands* bands_ = nullptr;
    QLineSeries* topEdge_ = nullptr;
    QCategoryAxis* coloursTickAxis_ = nullptr;
    QValueAxis* shareAxis_ = nullptr;
    bool absolute_ = false;
    // The history shown, the branch left behind and where it left, and their samples' places on
    // the time axis.
    std::vector<Sample> history_, branch_;
    std::uint64_t branchFrom_ = 0;
    std::vector<double> places_, branchPlaces_;
    std::uint64_t origin_ = 0;
    TimeScale scale_ = TimeScale::kTicks;
    std::optional<TickSpan> view_;
    std::vector<Sample> drawn_;        // the samples the time charts show
    std::vector<Sample> branchDrawn_;  // those of the branch left behind
    std::vector<double> drawnPlaces_, branchDrawnPlaces_;
    ColourEdges branchEdges_;
    std::array<QLineSeries*, kLineCount> branchLines_{};
    std::array<QLineSeries*, 3> markers_{};  // on kColours, kTotals, kMean
    std::optional<std::uint64_t> marker_;
    QValueAxis* meanColourAxis_ = nullptr;

    std::array<QLineSeries*, kLineCount> lines_{};
    QLineSeries* spreadTop_ = nullptr;
    QLineSeries* spreadBottom_ = nullptr;
    QCategoryAxis* totalsTickAxis_ = nullptr;
    QValueAxis* totalsCountAxis_ = nullptr;
    QValueAxis* foodAxis_ = nullptr;
    QValueAxis* rateAxis_ = nullptr;
    QCategoryAxis* meanTickAxis_ = nullptr;
    // The time range each time axis spans and the width its marks were made for.
    std::array<double, 3> timeFirst_{}, timeLast_{}, markedWidth_{};
};

}  // namespace tirhan
