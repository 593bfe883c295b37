// `tirhan-sim render`: one scene of a planet composed as the window shows it, written as a bitmap.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tirhan {

// `args` from the command "render" on. Throws UsageError for a bad command line.
int RunRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tirhan
