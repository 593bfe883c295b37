/*
 * Turns a history of samples into points ready to plot: the samples get places along the time
 * axis, a stretch of them is picked and thinned, and the points and greatest values are gathered
 * for the caller. SamplesAround gives the index range that DrawTotals takes, and DrawTotals has
 * DrawnSamplesAt choose within it. Nothing is kept between calls. The functions share one
 * contract: places run parallel to the history, one per sample by index, and both ticks and places
 * ascend, since the lookups are binary searches.
 */
#include "scene/history_lines.h"

#include <algorithm>
#include <optional>

#include "observe/generations.h"

namespace tirhan {

namespace {

// The births and deaths by cause up to each sample of a history.
struct Events {
    std::vector<std::uint64_t> born, eaten, starved;
};
// Running totals, each including its own sample's count, so the events after sample a up to sample
// b are sum[b] - sum[a] without walking the samples between.
Events EventsUpTo(const std::vector<Sample>& history) {
    Events sums;
    std::uint64_t born = 0, eaten = 0, starved = 0;
    for (const Sample& s : history) {
        sums.born.push_back(born += s.born);
        sums.eaten.push_back(eaten += s.eaten);
        sums.starved.push_back(starved += s.starved);
    }
    return sums;
}

// The index of the first sample at or after this tick.
std::size_t FirstFrom(const std::vector<Sample>& history, std::size_t end, double tick) {
    // Searches only the first `end` samples and gives `end` itself when all of them are earlier.
    return static_cast<std::size_t>(
        std::lower_bound(
            history.begin(), history.begin() + static_cast<std::ptrdiff_t>(end), tick,
            [](const Sample& a, double t) { return static_cast<double>(a.tick) < t; }) -
        history.begin());
}

}  // namespace

std::vector<std::size_t> DrawnSamples(std::size_t count, std::size_t most) {
    // At least 2, as most - 1 is the divisor below.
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
        // Adding half the divisor rounds to the nearest index. With count 11 and most 4 the places
        // 0, 3.33, 6.67 and 10 give samples 0, 3, 7 and 10.
        drawn.push_back((k * (count - 1) + (most - 1) / 2) / (most - 1));
    }
    return drawn;
}

std::vector<std::size_t> DrawnSamplesAt(const std::vector<double>& places, std::size_t begin,
                                        std::size_t end, std::size_t most) {
    most = std::max<std::size_t>(most, 2);
    const std::size_t count = end > begin ? end - begin : 0;
    std::vector<std::size_t> drawn;
    // The places are read only when count exceeds most, so an empty range never gets indexed.
    if (count <= most || !(places[end - 1] > places[begin])) {
        for (const std::size_t d : DrawnSamples(count, most)) {
            drawn.push_back(begin + d);
        }
        return drawn;
    }
    const double first = places[begin];
    const double span = places[end - 1] - first;
    std::size_t j = begin;  // the first sample at or after the place wanted
    // Samples at places 0, 1, 2, 3 and 10 with most 3: the middle place wanted is 5, its nearest
    // sample is the one at 3, so indices 0, 3 and 4 are drawn. The last place is left to the step
    // after the loop.
    for (std::size_t k = 0; k + 1 < most; ++k) {
        const double wanted = first + span * static_cast<double>(k) / static_cast<double>(most - 1);
        // j only moves forward, as the places wanted ascend, so the whole choice is one pass over
        // the range.
        while (j + 1 < end && places[j] < wanted) {
            ++j;
        }
        std::size_t nearest = j;
        if (j > begin && wanted - places[j - 1] <= places[j] - wanted) {
            nearest = j - 1;
        }
        // Across a gap several places wanted can share a nearest sample; it is kept once, so fewer
        // than `most` may come back.
        if (drawn.empty() || nearest > drawn.back()) {
            drawn.push_back(nearest);
        }
    }
    if (drawn.back() != end - 1) {
        drawn.push_back(end - 1);
    }
    return drawn;
}

std::vector<double> TimePlaces(const std::vector<Sample>& history, TimeScale scale,
                               std::uint64_t origin) {
    // The origin plays no part here: generations are counted from the history alone.
    if (scale == TimeScale::kGenerations) {
        return EstimatedGenerations(history);
    }
    std::vector<double> places;
    places.reserve(history.size());
    for (const Sample& s : history) {
        places.push_back(static_cast<double>(origin + s.tick));
    }
    return places;
}

double PlaceOfTick(const std::vector<Sample>& history, const std::vector<double>& places,
                   double tick) {
    if (history.empty()) {
        return tick;
    }
    const std::size_t k = FirstFrom(history, history.size(), tick);
    if (k == 0) {
        return places.front();
    }
    if (k == history.size()) {
        return places.back();
    }
    // Sample k - 1 lies before the tick and sample k at or after it, so t1 > t0 and the division
    // is sound. Ticks 100 and 200 at places 2 and 4 put tick 150 at 3.
    const double t0 = static_cast<double>(history[k - 1].tick);
    const double t1 = static_cast<double>(history[k].tick);
    return places[k - 1] + (places[k] - places[k - 1]) * (tick - t0) / (t1 - t0);
}

double TickOfPlace(const std::vector<Sample>& history, const std::vector<double>& places,
                   double place) {
    if (history.empty()) {
        return place;
    }
    // Where several samples share a place, the search stops at the first of them, which yields the
    // earliest tick there.
    const auto k = static_cast<std::size_t>(std::lower_bound(places.begin(), places.end(), place) -
                                            places.begin());
    if (k == 0) {
        return static_cast<double>(history.front().tick);
    }
    if (k == places.size()) {
        return static_cast<double>(history.back().tick);
    }
    const double t0 = static_cast<double>(history[k - 1].tick);
    const double t1 = static_cast<double>(history[k].tick);
    const double p0 = places[k - 1];
    // places[k] >= place > p0, so the step is not flat.
    return t0 + (t1 - t0) * (place - p0) / (places[k] - p0);
}

std::pair<std::size_t, std::size_t> SamplesAround(const std::vector<Sample>& history, double first,
                                                  double last) {
    std::size_t begin = FirstFrom(history, history.size(), first);
    std::size_t end = FirstFrom(history, history.size(), last);
    if (end < history.size() && static_cast<double>(history[end].tick) == last) {
        ++end;  // the sample at the stretch's end is in it
    }
    // One sample more on each side lets a line run on to the edges of the stretch. With samples
    // every 100 ticks, the stretch 250 to 400 gives those at 200, 300, 400 and 500.
    begin = begin > 0 ? begin - 1 : 0;
    end = std::min(end + 1, history.size());
    // Keeps the range from being reversed when last lies before first.
    return {begin, std::max(begin, end)};
}

// Appends to `drawn`, `drawnPlaces` and `out` and raises the maxima already there, so the caller
// passes them empty for a fresh drawing.
void DrawTotals(const std::vector<Sample>& history, const std::vector<double>& places,
                TimeScale scale, std::size_t begin, std::size_t end, std::size_t most,
                std::vector<Sample>& drawn, std::vector<double>& drawnPlaces, TotalsLines& out) {
    constexpr double kTop = kObservedColors - 1;
    // Summed over the whole history, not just [begin, end), because a rate's window may reach back
    // before begin.
    const Events sums = EventsUpTo(history);
    std::optional<std::size_t> before;
    for (const std::size_t k : DrawnSamplesAt(places, begin, end, most)) {
        const Sample& s = history[k];
        drawn.push_back(s);
        const double x = places[k];
        drawnPlaces.push_back(x);
        out.lines[kCreaturesLine].append({x, static_cast<double>(s.creatures)});
        out.lines[kFoodLine].append({x, static_cast<double>(s.food)});
        out.lines[kMeanColourLine].append({x, s.meanColour});
        out.top.append({x, std::min(s.meanColour + s.sdColour, kTop)});
        out.bottom.append({x, std::max(s.meanColour - s.sdColour, 0.0)});
        out.mostCreatures = std::max(out.mostCreatures, static_cast<double>(s.creatures));
        out.mostFood = std::max(out.mostFood, static_cast<double>(s.food));
        if (before) {
            // The first kept sample in the last kRateTicks ticks, or the drawn one before.
            const double t = static_cast<double>(s.tick);
            // The earlier of the two starts wins. At tick 5000 with the drawn sample before at
            // 4800, the window starts from 4000; with that one at 3000, it starts there, so no
            // events between drawn samples are missed.
            const double since =
                std::min(t - kRateTicks, static_cast<double>(history[*before].tick));
            std::size_t from = FirstFrom(history, k, since);
            if (scale == TimeScale::kGenerations) {
                // Per generation: over the last generation at least.
                const auto last = static_cast<std::size_t>(
                    std::lower_bound(places.begin(),
                                     places.begin() + static_cast<std::ptrdiff_t>(k),
                                     places[k] - 1) -
                    places.begin());
                // The earlier start again, so this can only lengthen the window.
                from = std::min(from, last);
            }
            // The start is never later than the drawn sample before, hence from < k and the
            // unsigned subtraction can't wrap.
            const double ticks = static_cast<double>(history[k].tick - history[from].tick);
            const double generations = places[k] - places[from];
            const std::pair<TotalsLine, const std::vector<std::uint64_t>*> rates[] = {
                {kBornLine, &sums.born}, {kEatenLine, &sums.eaten}, {kStarvedLine, &sums.starved}};
            for (const auto& [index, sum] : rates) {
                const auto events = static_cast<double>((*sum)[k] - (*sum)[from]);
                double rate = 0;
                if (scale == TimeScale::kGenerations) {
                    if (generations <= 0) {
                        continue;  // no generation passed: no rate per generation
                    }
                    rate = events / generations;
                } else if (ticks > 0) {
                    // Scaled by the true length of the window, which is shorter near the start of
                    // a history: 30 births over 500 ticks are drawn as 60.
                    rate = kRateTicks * events / ticks;
                }
                out.lines[index].append({x, rate});
                out.mostRate = std::max(out.mostRate, rate);
            }
        }
        // An index into the history, not into `drawn`; until it is set, the first drawn sample
        // gets no rates.
        before = k;
    }
}

}  // namespace tirhan
