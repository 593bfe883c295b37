// Stand-in for the lab's statistics (observe/lab_statistics.h) where that is not built: the
// same declarations, tables of the runs counted and their mean colour only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tirhan {

struct LabPoint {
    std::uint64_t tick;
    std::uint32_t creatures;
    std::optional<double> meanColour;
    double generations;
};

struct LabRun {
    std::size_t condition;
    std::uint64_t replicate;
    std::uint64_t seed;
    std::vector<LabPoint> points;
};

std::string SummaryCsv(const std::vector<std::string>& conditions, const std::vector<LabRun>& runs);
std::string ContrastsCsv(const std::vector<std::string>& conditions,
                         const std::vector<LabRun>& runs, const std::vector<std::uint64_t>& ticks);

}  // namespace tirhan
