// A lab's plan file, plan.ini: the plan of a sweep or a lab as plain text that a teacher reads
// and edits. Lines are "KEY = VALUE"; "#" or ";" starts a comment line; "[set]", "[vary]" and
// "[condition NAME]" start sections. The keys before the first section: name, ticks, until
// (repeatable), every, replicates, seed or seeds, contrast-at, counts, food, max-size, strict.
// [set] holds settings every run takes, [vary] the grid (NAME = V1,V2,...), each [condition]
// the values it changes (settings, food, max-size, counts); the first condition is the
// reference. A folder's plan.ini, run again, gives the folder's tables byte for byte.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "tools/sweep_plan.h"

namespace tirhan {

struct RunnerOptions;

// The plan file of a sweep, in one spelling (the same plan always gives the same bytes).
std::string PlanText(const SweepPlan& sweep);

// Reads a plan file's text into `sweep` (whose other fields stay) and checks it (CheckPlan).
// Throws UsageError naming `fileName` and the line at fault.
void ReadPlanText(SweepPlan& sweep, std::string_view text, const std::string& fileName);

// `tirhan-sim lab PLAN --out DIR [--jobs J] [--shard K/N] [--resume | --replace]`.
int RunLab(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const RunnerOptions& options);

}  // namespace tirhan
