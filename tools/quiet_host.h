// A host for benchmarks, the soak runner and the fuzzers: no sound, no pictures, no windows; the
// generator's seed is fixed.
#pragma once

#include "sim/simulation.h"

namespace tirhan {

class QuietHost : public WorldHost {
public:
    void PlayCue(const std::string&) override {}
    void ShowExtinctionNotice() override {}
    void LoadDaytimePictures(bool) override {}
    std::uint64_t ClockSeed() override { return 7; }
};

}  // namespace tirhan
