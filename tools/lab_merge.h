// `tirhan-sim merge DIR... --out DIR`: the finished folders of a sweep's or lab's shards joined
// into the folder one run of the whole writes, table for table the same bytes.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tirhan {

int RunMerge(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tirhan
