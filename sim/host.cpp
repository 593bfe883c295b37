#include "sim/host.h"

#include <chrono>

namespace tirhan {

std::uint64_t WorldHost::ClockSeed() {
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

}  // namespace tirhan
