// The time charts' time: the stretch in view, its zoom and drag, what the axis counts, and the
// tick under a point.
#include "scene/history_charts.h"

#include <QCategoryAxis>
#include <QChart>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace tirhan {

// Only the horizontal position is tested, so a point above or below the plot still has a time. No
// marker line or a point beside the plot gives nothing. Times below 0 become 0, which lets TickAt
// round the result and cast it to unsigned.
std::optional<double> HistoryCharts::TimeAt(int chart, QPointF point) const {
    QLineSeries* marker = MarkerLine(chart);
    if (marker == nullptr) {
        return std::nullopt;
    }
    QChart* c = charts_[static_cast<std::size_t>(chart)];
    const QRectF plot = c->plotArea();
    if (point.x() < plot.left() || point.x() > plot.right()) {
        return std::nullopt;
    }
    const double tick = TickOf(c->mapToValue(point, marker).x());
    return std::max(0.0, tick);
}

std::optional<std::uint64_t> HistoryCharts::TickAt(int chart, QPointF point) const {
    const std::optional<double> tick = TimeAt(chart, point);
    if (!tick) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(std::llround(*tick));
}

// At least one tick long, so a span never has zero length: a lone sample at tick 40 gives 40 to
// 41, and no samples at all give 0 to 1. A branch can move the end later but not the start.
HistoryCharts::TickSpan HistoryCharts::Whole() const {
    double first = history_.empty() ? 0 : static_cast<double>(history_.front().tick);
    double last = history_.empty() ? 0 : static_cast<double>(history_.back().tick);
    if (!branch_.empty()) {
        last = std::max(last, static_cast<double>(branch_.back().tick));
    }
    return {first, std::max(last, first + 1)};
}

double HistoryCharts::PlaceOf(double tick) const {
    if (history_.empty() && scale_ == TimeScale::kTicks) {
        return tick + static_cast<double>(origin_);
    }
    return PlaceOfTick(history_, places_, tick);
}

void HistoryCharts::SetView(std::optional<TickSpan> view) {
    if (view) {
        const TickSpan whole = Whole();
        view->first = std::max(view->first, whole.first);
        view->last = std::min(view->last, whole.last);
        // Too short a stretch is widened about its middle, then held again within the run's ends.
        if (view->last - view->first < kLeastViewTicks) {
            const double middle = (view->first + view->last) / 2;
            view->first = std::max(whole.first, middle - kLeastViewTicks / 2);
            view->last = std::min(whole.last, view->first + kLeastViewTicks);
        }
        if (view->first <= whole.first && view->last >= whole.last) {
            view.reset();  // the whole run: follow its end again
        }
    }
    view_ = view;
    Redraw();
}

// The view is kept in ticks, so the same stretch stays chosen when the axis changes what it
// counts.
void HistoryCharts::SetTimeScale(TimeScale scale) {
    if (scale_ == scale) {
        return;
    }
    scale_ = scale;
    const bool generations = scale == TimeScale::kGenerations;
    for (const int chart : {kColours, kTotals, kMean}) {
        TimeAxis(chart)->setTitleText(generations ? texts_.generationAxis : texts_.tickAxis);
    }
    rateAxis_->setTitleText(generations ? texts_.generationRateAxis : texts_.rateAxis);
    Redraw();
}

double HistoryCharts::TickOf(double place) const {
    return scale_ == TimeScale::kTicks ? place - static_cast<double>(origin_)
                                       : TickOfPlace(history_, places_, place);
}

void HistoryCharts::SetTickOrigin(std::uint64_t origin) {
    if (origin_ == origin) {
        return;
    }
    origin_ = origin;
    Redraw();
}

// The stretch shown now, in places on the time axis.
std::pair<double, double> HistoryCharts::ShownPlaces() const {
    return {timeFirst_[0], timeLast_[0]};
}

void HistoryCharts::ZoomView(int chart, QPointF point, double factor) {
    const std::optional<double> at = TimeAt(chart, point);
    if (!at || factor <= 0) {
        return;
    }
    // Scaled in places rather than ticks, because the axis is even in places; the place under the
    // point stays where it is. With 0 to 100 shown, place 25 and factor 0.5 give 12.5 to 62.5,
    // where 25 is still a quarter of the way along.
    const double place = PlaceOf(*at);
    const auto [first, last] = ShownPlaces();
    SetView(TickSpan{TickOf(place - (place - first) * factor),
                     TickOf(place + (last - place) * factor)});
}

// The shift is worked out from `from`, not from the view now, so repeated calls with the same
// `from` do not add up.
void HistoryCharts::PanView(int chart, qreal pixels, TickSpan from) {
    const qreal width = Chart(chart)->plotArea().width();
    if (width <= 0) {
        return;
    }
    double first = PlaceOf(from.first);
    double last = PlaceOf(from.last);
    const TickSpan whole = Whole();
    const double lowest = PlaceOf(whole.first);
    const double highest = PlaceOf(whole.last);
    // Dragged right, earlier times come into view; held at the run's ends, the stretch as long.
    double shift = -pixels * (last - first) / width;
    // With a run of 0 to 100, 60 to 90 shown and a wish to move by 20, the shift is held at 10,
    // giving 70 to 100. The inner max keeps the upper bound from falling below the lower one,
    // which std::clamp requires.
    shift = std::clamp(shift, lowest - first, std::max(highest - last, lowest - first));
    first += shift;
    last += shift;
    SetView(TickSpan{TickOf(first), TickOf(last)});
}

double HistoryCharts::Finest() const {
    return scale_ == TimeScale::kGenerations ? 0.1 : 1.0;
}

}  // namespace tirhan
