// `tirhan-sim compare`: a lab folder's evidence on one picture (scene/lab_charts.h).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tirhan {

// `args` from the command "compare" on. Throws UsageError for a bad command line, InputRefused
// for a path that is no folder or an output it may not write.
int RunCompare(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tirhan
