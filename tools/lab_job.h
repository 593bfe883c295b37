// A lab run in the background for the window: the same runs, folder and resuming as
// `tirhan-sim lab` (RunSweepPlan), on a thread of its own, and what its folder holds so far.
//
// Stopping uses the runner's stop request (tools/stop_signals.h), which every run looks at after
// each tick: the runs in hand are dropped, the finished ones stay in the folder, and the lab
// resumes from it later (`resume`). One lab job runs in a process at a time.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "observe/lab_folder.h"
#include "tools/sweep_plan.h"

namespace tirhan {

class LabJob {
public:
    // Starts running `plan` (checked, with its folder in outDir) on `jobs` threads; with
    // `resume`, goes on with the folder of an interrupted lab.
    LabJob(SweepPlan plan, unsigned jobs, bool resume);
    // Stops the runs and waits for the thread.
    ~LabJob();
    LabJob(const LabJob&) = delete;
    LabJob& operator=(const LabJob&) = delete;

    // Asks the runs to stop after the tick in hand; Finished() tells when they have.
    void Stop();
    bool Finished() const { return finished_.load(); }
    // Once finished: whether every run is in the folder with its tables, and what the lab said
    // (the error, or the stop's resuming note).
    bool Complete() const { return finished_.load() && code_ == 0; }
    bool Stopped() const { return finished_.load() && stopped_; }
    std::string Messages() const;

private:
    void Run();

    SweepPlan plan_;
    std::atomic<bool> finished_{false};
    bool stopped_ = false;
    int code_ = -1;
    mutable std::mutex lock_;
    std::string messages_;
    std::thread thread_;
};

// The cores a window's lab takes: all but one, at least one.
unsigned LabJobsFor(unsigned cores);

// What a lab's folder holds while it grows: each finished run's table read once, and the
// summary and contrasts of those runs, as the finished lab's tables would say of them.
class LabProgress {
public:
    explicit LabProgress(const SweepPlan& plan);

    // Reads the tables of runs finished since the last look. Whether any was new.
    bool Refresh(const std::filesystem::path& folder);
    // The runs read so far, as a lab folder for the chart (its runs in index order).
    const LabFolder& Folder() const { return folder_; }
    // Per condition (as the plan has them), its runs finished and its runs in all.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> PerCondition() const;
    std::uint64_t Done() const { return runs_.size(); }

private:
    SweepPlan plan_;
    std::vector<std::string> conditions_;
    std::map<std::uint64_t, LabRun> runs_;  // by index
    LabFolder folder_;
};

}  // namespace tirhan
