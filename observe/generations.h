// Generations elapsed, estimated from births and the population. Every birth renews one member of
// the population, so while B creatures are born into a population of mean size N, B / N
// generations pass. Between two samples the mean size is taken as the mean of their two
// populations (at least 1, so that a population that dies out between them still counts its
// births); the estimate is the sum over the samples so far.
#pragma once

#include <vector>

#include "observe/observation.h"

namespace tirhan {

// The generations that passed from `earlier` to `later`, `later.born` being the births between
// them.
double GenerationsBetween(const Sample& earlier, const Sample& later);

// The generations elapsed at each sample of a history (the first sample: 0), ascending.
std::vector<double> EstimatedGenerations(const std::vector<Sample>& history);

}  // namespace tirhan
