// The text of `tirhan-sim --help`.
#pragma once

#include <string_view>

namespace tirhan {

std::string_view Usage();

}  // namespace tirhan
