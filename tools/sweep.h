// `tirhan-sim sweep`: a grid of settings and start values times replicates, each run seeded from
// the sweep's seed and its index, run in parallel, summed up in DIR/runs.csv.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tirhan {

struct RunnerOptions;

// `args` from the command "sweep" on. Throws UsageError for a bad command line.
int RunSweep(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const RunnerOptions& options);

struct SweepPlan;
// Runs a sweep or lab already read and checked (ParseSweep, or a plan file).
int RunSweepPlan(const SweepPlan& sweep, std::ostream& out, std::ostream& err,
                 const RunnerOptions& options);

}  // namespace tirhan
