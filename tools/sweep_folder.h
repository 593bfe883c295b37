// The folder a sweep writes into, and how an earlier result in it is kept safe. A sweep starts in
// an absent or empty folder; continues the folder of an interrupted sweep with --resume; or, with
// --replace, builds beside an old folder and swaps the new one in whole at the end. It never
// removes or replaces a file it did not make.
//
// While it runs the folder holds manifest.txt (what the sweep is: ManifestText), plan.ini (the
// same as a plan file: tools/lab_plan.h), the finished runs' tables (run-I.csv, and a lab's
// run-I-colours.csv and its experiment file run-I-end.yelt, written first, each all or nothing)
// and runs.partial.csv, the rows of the
// finished runs so far in index order; at the end a whole lab's summary.csv and contrasts.csv
// are written and runs.partial.csv becomes runs.csv.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "tools/sweep_plan.h"

namespace tirhan {

class SweepFolder {
public:
    // Makes the folder ready, or throws InputRefused (nothing touched) for a folder the sweep may
    // not use: not a folder, not writable, too small a disk, another sweep's, or holding files
    // without --resume or --replace.
    // `started` and `cores` go into a lab's manifest.
    explicit SweepFolder(const SweepPlan& sweep, const std::string& started = {},
                         unsigned cores = 0);
    ~SweepFolder();
    SweepFolder(const SweepFolder&) = delete;
    SweepFolder& operator=(const SweepFolder&) = delete;

    // Where the tables go: the folder, or the new one beside it when replacing.
    const std::filesystem::path& Work() const { return work_; }
    // How many of the shard's runs, in order, are done already (a resumed sweep's).
    std::uint64_t Done() const { return done_; }
    // The folder was a finished sweep's: nothing is left to run.
    bool Complete() const { return complete_; }

    // Adds finished runs' rows to runs.partial.csv. Nothing on success, otherwise the message.
    std::optional<std::string> AppendRows(std::string_view rows);
    // Every run is done: runs.partial.csv becomes runs.csv (in the plan's form, observe/
    // csv_form.h), and a replacement swaps the new folder in for the old, which then goes.
    // Nothing on success, otherwise the message.
    std::optional<std::string> Finish();
    // The sweep failed: a fresh folder goes back to how it was (what this sweep made in it is
    // removed, and the folder itself when the sweep made it); a replacement's new folder goes;
    // a resumed folder is kept as it is, to be resumed again.
    void Abandon();

    // The file runs.csv of the finished sweep.
    std::filesystem::path RunsFile() const { return target_ / "runs.csv"; }

private:
    // Finish's last step for a table in another form than the standard one.
    std::optional<std::string> WriteRunsInForm();

    void StartFresh(const std::filesystem::path& folder, bool made);
    void Resume(const std::filesystem::path& folder);
    void CheckDisk() const;

    const SweepPlan& sweep_;
    std::string manifest_;
    bool header_ = false;           // whether runs.csv has the header row (shard 0)
    std::filesystem::path target_;  // the folder the user named
    std::filesystem::path work_;
    bool fresh_ = false;       // the folder was absent or empty
    bool madeFolder_ = false;  // the sweep made work_
    bool replacing_ = false;
    bool complete_ = false;
    std::uint64_t done_ = 0;
    int rowsFd_ = -1;
};

}  // namespace tirhan
