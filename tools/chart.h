// `tirhan-sim chart`: the observation window's four charts drawn from a population table.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tirhan {

// `args` from the command "chart" on. Throws UsageError for a bad command line.
int RunChart(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tirhan
