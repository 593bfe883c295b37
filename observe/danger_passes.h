// How often a creature goes down into the danger zone, estimated from the world as it stands, and
// what that makes of the chance of being spared through a whole generation.
//
// The model: a creature swims straight up and down between the surface and the bottom at the
// speed of its rounded vertical velocity (collisions only trade velocities between creatures,
// so the population's speeds stay as they are), turning at the walls' limits and pushed 10
// pixels up at the bottom. Each trip down enters the danger zone once and is exposed there; while
// it stays in the zone (down to the bottom's limit and back up from 10 pixels above it) it is
// exposed again with the monster's appetite's chance per tick. A generation lasts as long as the
// history's births say (observe/generations.h), so the exposures per generation are the trips
// per tick times the exposures per trip times the ticks per generation.
#pragma once

#include <optional>
#include <vector>

#include "observe/observation.h"
#include "sim/world.h"

namespace tirhan {

struct DangerPasses {
    double passesPerTick = 0;     // trips down into the zone, per creature and tick
    double exposuresPerPass = 1;  // exposures per trip, the first on entering among them

    friend bool operator==(const DangerPasses&, const DangerPasses&) = default;
};

// The mean over the living creatures not being eaten (the exposures per trip weighted by the
// trips); none when none of them moves up or down.
std::optional<DangerPasses> DangerPassesOf(const World& w);

// The ticks a generation lasted lately: over the latest stretch of the history in which at least
// kRecentGenerations generations passed, or the whole history when fewer did; none until one
// generation has passed.
inline constexpr double kRecentGenerations = 5;
std::optional<double> TicksPerGeneration(const std::vector<Sample>& history);

// The exposures in a generation of this many ticks.
double ExposuresPerGeneration(const DangerPasses& passes, double ticksPerGeneration);

// The chance of being spared through `exposures` exposures, each spared with `perExposure`.
double GenerationChance(double perExposure, double exposures);

}  // namespace tirhan
