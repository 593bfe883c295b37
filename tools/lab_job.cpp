/*
 * Runs a sweep plan on a background thread and, separately, follows the folder it fills. LabJob
 * starts RunSweepPlan from its constructor and reports the end through finished_, set after the
 * result fields. Stopping goes through the runner's shared stop request, so construction and
 * destruction both clear it. LabProgress meets the job only in the folder on the disk: Refresh
 * picks up new run tables and rebuilds the chart's data from all the runs read so far.
 */
#include "tools/lab_job.h"

#include <algorithm>
#include <csignal>
#include <exception>
#include <sstream>
#include <system_error>
#include <utility>

#include "observe/csv.h"
#include "tools/lab_tables.h"
#include "tools/runner.h"
#include "tools/stop_signals.h"
#include "tools/sweep.h"

namespace tirhan {

namespace fs = std::filesystem;

LabJob::LabJob(SweepPlan plan, unsigned jobs, bool resume) : plan_(std::move(plan)) {
    plan_.jobs = std::max(1u, jobs);
    plan_.resume = resume;
    plan_.replace = false;
    // A request left from an earlier stop would end this lab at once, so it is cleared before the
    // thread starts.
    ClearStopRequest();
    thread_ = std::thread([this] { Run(); });
}

LabJob::~LabJob() {
    Stop();
    // Joined before the request is cleared, or runs that have not yet looked would miss it and go
    // on.
    thread_.join();
    ClearStopRequest();
}

void LabJob::Stop() {
    if (!finished_.load()) {
        RequestStop(SIGINT);
    }
}

std::string LabJob::Messages() const {
    const std::lock_guard<std::mutex> hold(lock_);
    return messages_;
}

void LabJob::Run() {
    std::ostringstream out;
    std::ostringstream err;
    int code = kExitFileError;
    // An exception leaving the thread's function would end the process; here it becomes a message
    // and kExitFileError.
    try {
        code = RunSweepPlan(plan_, out, err, RunnerOptions{});
    } catch (const std::exception& e) {
        err << e.what() << "\n";
    }
    {
        const std::lock_guard<std::mutex> hold(lock_);
        messages_ = err.str().empty() ? out.str() : err.str();
        code_ = code;
        stopped_ = code == SignalExitCode(SIGINT);
    }
    // Stored last: Complete and Stopped read code_ and stopped_ without the lock once this is
    // true.
    finished_.store(true);
}

unsigned LabJobsFor(unsigned cores) {
    // 8 cores give 7 jobs; 0 or 1 gives 1.
    return cores > 1 ? cores - 1 : 1;
}

LabProgress::LabProgress(const SweepPlan& plan) : plan_(plan) {
    for (std::uint64_t g = 0; g < plan_.groups; ++g) {
        conditions_.push_back(MakePoint(plan_, g).group);
    }
    folder_.name = plan_.name;
    folder_.conditions = conditions_;
}

bool LabProgress::Refresh(const fs::path& folder) {
    bool fresh = false;
    for (std::uint64_t index = 0; index < plan_.total; ++index) {
        if (runs_.contains(index)) {
            continue;
        }
        // A run's table appears whole when the run has finished (written all or nothing).
        const fs::path file = folder / SeriesName(index, plan_.total);
        std::error_code error;
        if (!fs::is_regular_file(file, error)) {
            continue;
        }
        std::string why;
        const std::optional<std::string> text = ReadWholeFile(file, why);
        if (!text) {
            continue;
        }
        const CsvRead table = ReadHistoryCsv(*text);
        // A malformed table, like an unreadable one, is not recorded in runs_, so the next Refresh
        // tries it again.
        if (table.fault) {
            continue;
        }
        LabRun run{static_cast<std::size_t>(plan_.GroupOf(index)), plan_.ReplicateOf(index),
                   plan_.SeedOf(index), LabPointsOf(table.samples)};
        runs_.emplace(index, std::move(run));
        fresh = true;
    }
    if (!fresh) {
        return false;
    }
    std::vector<LabRun> runs;
    folder_.runs.clear();
    for (const auto& [index, run] : runs_) {
        runs.push_back(run);
        LabFolderRun shown{index, run.condition, run.replicate, run.seed, {}, run.points};
        if (!run.points.empty()) {
            shown.finalMeanColour = run.points.back().meanColour;
        }
        folder_.runs.push_back(std::move(shown));
    }
    folder_.summary = ReadSummaryCsv(SummaryCsv(conditions_, runs)).rows;
    folder_.contrasts = ReadContrastsCsv(ContrastsCsv(conditions_, runs, plan_.contrastTicks)).rows;
    return true;
}

std::vector<std::pair<std::uint64_t, std::uint64_t>> LabProgress::PerCondition() const {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> counts(conditions_.size(),
                                                                {0, plan_.replicates});
    for (const auto& [index, run] : runs_) {
        ++counts[run.condition].first;
    }
    return counts;
}

}  // namespace tirhan
