// The lines the time charts draw from a history: where its samples lie on the time axis (their
// ticks, or the generations estimated to have passed by then, observe/generations.h), and the
// population, food, births and deaths (as rates) and the mean colour at the samples drawn.
#pragma once

#include <QList>
#include <QPointF>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "observe/observation.h"

namespace tirhan {

// Births and deaths are drawn as so many per this many ticks (or per generation).
inline constexpr double kRateTicks = 1000;

// What the time axis counts.
enum class TimeScale { kTicks, kGenerations };

// Which of `count` kept samples a chart draws, in order: all of them while there are at most
// `most`; otherwise `most` of them spread evenly, the first and the last always among them.
std::vector<std::size_t> DrawnSamples(std::size_t count, std::size_t most);
// Which of the samples [begin, end) lying at `places` (ascending) a chart draws, in order: all of
// them while there are at most `most`; otherwise the nearest to each of `most` places spread
// evenly from the first sample's to the last's, each sample once, the first and the last always
// among them. So a history kept finer in some stretch (its start) is drawn as evenly over time
// as one kept evenly. Where the places do not grow at all, as DrawnSamples.
std::vector<std::size_t> DrawnSamplesAt(const std::vector<double>& places, std::size_t begin,
                                        std::size_t end, std::size_t most);

// Where each sample of a history lies on a time axis of this scale, ascending; on one of ticks,
// its tick counted from `origin` (the tick at which the history's tick 0 lies).
std::vector<double> TimePlaces(const std::vector<Sample>& history, TimeScale scale,
                               std::uint64_t origin = 0);
// Where a tick lies among the samples of a history at `places`, in a straight line between the
// samples around it; before the first sample at the first place, after the last at the last.
double PlaceOfTick(const std::vector<Sample>& history, const std::vector<double>& places,
                   double tick);
// The first tick at this place (the inverse of PlaceOfTick), held to the history's ticks.
double TickOfPlace(const std::vector<Sample>& history, const std::vector<double>& places,
                   double place);

// The samples of a history that lie in the stretch of ticks [first, last], with the one before
// and the one after it, as the half-open range [begin, end) of indices.
std::pair<std::size_t, std::size_t> SamplesAround(const std::vector<Sample>& history, double first,
                                                  double last);

enum TotalsLine {
    kCreaturesLine,
    kFoodLine,
    kBornLine,
    kEatenLine,
    kStarvedLine,
    kMeanColourLine,
    kTotalsLineCount
};

// The lines of the totals chart and the mean colour for the drawn samples of a history: the
// population and the food at each, the births and deaths as rates (from the second drawn sample
// on) over the time since the drawn sample before, or over the last kRateTicks ticks when that is
// shorter: single events of a short run are not spikes. The rates are per kRateTicks ticks, or
// per generation on an axis of generations, then over the last generation at least (none where
// no generation passed).
struct TotalsLines {
    std::array<QList<QPointF>, kTotalsLineCount> lines;
    QList<QPointF> top, bottom;  // the spread
    double mostCreatures = 0, mostFood = 0, mostRate = 0;
};
// Draws at most `most` of the samples [begin, end) of `history` lying at `places`; appends the
// drawn samples to `drawn` and their places to `drawnPlaces`.
void DrawTotals(const std::vector<Sample>& history, const std::vector<double>& places,
                TimeScale scale, std::size_t begin, std::size_t end, std::size_t most,
                std::vector<Sample>& drawn, std::vector<double>& drawnPlaces, TotalsLines& out);

}  // namespace tirhan
