// A lab's runs.csv: one row per run with its condition, replicate and seed, every setting and
// start value it ran with, how it ended, its colours at the start and the end (empty once it died
// out), its totals and its generations.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "observe/observation.h"
#include "sim/world.h"
#include "tools/experiment.h"

namespace tirhan {

struct SweepPoint;

// The value a setting (sim/settings.h's names) holds in a world, as --set would give it.
int SettingIn(const World& w, std::string_view name);

// The header of a lab's runs.csv, with its CR LF.
std::string LabRunsHeader();

// What a run leaves for its row, beside its outcome (whose totals are those of its table's rows).
struct LabRunFacts {
    std::uint64_t index = 0;
    std::uint64_t replicate = 0;
    std::uint64_t seed = 0;
    std::vector<int> settings;  // SettingIn for each of SettingNames(), before the first tick
};

std::string LabRunsRow(const LabRunFacts& facts, const SweepPoint& p, const RunOutcome& o);

}  // namespace tirhan
