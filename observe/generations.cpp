/*
 * Turns the births between samples into a running count of generations, GenerationsBetween giving
 * each step and EstimatedGenerations the sum.
 */
#include "observe/generations.h"

#include <algorithm>

namespace tirhan {

double GenerationsBetween(const Sample& earlier, const Sample& later) {
    const double mean =
        (static_cast<double>(earlier.creatures) + static_cast<double>(later.creatures)) / 2;
    // Populations of 90 and 110 with 50 births give 50 / 100 = 0.5.
    return static_cast<double>(later.born) / std::max(mean, 1.0);
}

std::vector<double> EstimatedGenerations(const std::vector<Sample>& history) {
    std::vector<double> generations;
    generations.reserve(history.size());
    double elapsed = 0;
    for (std::size_t i = 0; i < history.size(); ++i) {
        if (i > 0) {
            elapsed += GenerationsBetween(history[i - 1], history[i]);
        }
        generations.push_back(elapsed);
    }
    return generations;
}

}  // namespace tirhan
