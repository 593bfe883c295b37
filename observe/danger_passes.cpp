/*
 * Turns the world's creatures and the birth history into what a survival estimate needs: trips
 * down per tick, exposures per trip and ticks per generation. ExposuresPerGeneration multiplies
 * the three, and GenerationChance takes the product as its exponent. No state is kept between
 * calls.
 */
#include "observe/danger_passes.h"

#include <algorithm>
#include <cmath>

#include "observe/generations.h"

namespace tirhan {

namespace {

constexpr double kBottom = 479;  // the bottom wall, as the motion pass measures its limit
constexpr double kDangerBase = 459;
constexpr double kBottomPush = 10;

}  // namespace

std::optional<DangerPasses> DangerPassesOf(const World& w) {
    const double zone = kDangerBase - static_cast<double>(w.MaxSize);
    // An appetite below 2 counts as certain repeated exposure, which also keeps 0 out of the
    // divisor; an appetite of 5 gives 1 / 10.
    const double again = w.MonsterAppetite < 2 ? 1.0 : 1.0 / (2.0 * w.MonsterAppetite);
    double passes = 0, exposures = 0;
    std::size_t counted = 0;
    const std::size_t living = std::min<std::size_t>(w.CreatureCount, w.Creatures.size());
    for (std::size_t i = 0; i < living; ++i) {
        const Creature& c = w.Creatures[i];
        if (c.EatenFrame != 0) {
            continue;
        }
        ++counted;
        // The move adds the velocity rounded to nearest, ties to even (the default mode).
        const double speed = std::fabs(static_cast<double>(std::nearbyint(c.VY)));
        if (speed == 0) {
            continue;
        }
        const double size = c.Size;
        const double top = speed + size + 2;
        const double bottom = kBottom - size - speed - 2;
        // Speed 5 and size 10 turn at 17 and 462, so a round trip is 2 * 445 - 10 = 880 pixels.
        // The floor of one tick's move keeps perTick at 1 or below.
        const double trip = std::max(2 * (bottom - top) - kBottomPush, speed);
        const double perTick = speed / trip;
        // Ticks in the zone: down to the bottom's limit, and up from where the push leaves it.
        const double inZone =
            (std::max(bottom - zone, 0.0) + std::max(bottom - kBottomPush - zone, 0.0)) / speed;
        passes += perTick;
        exposures += perTick * (1 + again * std::max(inZone - 1, 0.0));
    }
    if (counted == 0 || passes == 0) {
        return std::nullopt;
    }
    // Motionless creatures were counted, so they lower passesPerTick but not exposuresPerPass.
    return DangerPasses{passes / static_cast<double>(counted), exposures / passes};
}

std::optional<double> TicksPerGeneration(const std::vector<Sample>& history) {
    const std::vector<double> generations = EstimatedGenerations(history);
    if (generations.empty() || generations.back() < 1) {
        return std::nullopt;
    }
    std::size_t from = generations.size() - 1;
    // The first entry is 0 and the last at least 1, so the divisor below is at least 1 wherever
    // this walk stops.
    while (from > 0 && generations.back() - generations[from] < kRecentGenerations) {
        --from;
    }
    return static_cast<double>(history.back().tick - history[from].tick) /
           (generations.back() - generations[from]);
}

double ExposuresPerGeneration(const DangerPasses& passes, double ticksPerGeneration) {
    return passes.passesPerTick * passes.exposuresPerPass * ticksPerGeneration;
}

double GenerationChance(double perExposure, double exposures) {
    return std::pow(std::clamp(perExposure, 0.0, 1.0), exposures);
}

}  // namespace tirhan
