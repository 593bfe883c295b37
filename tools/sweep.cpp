#include "tools/sweep.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <filesystem>
#include <mutex>
#include <new>
#include <optional>
#include <ostream>
#include <system_error>
#include <thread>

#include "observe/colour_ledger.h"
#include "observe/observation.h"
#include "persist/file_system.h"
#include "persist/planet_file.h"
#include "sim/settings.h"
#include "sim/words.h"
#include "sim/work_pool.h"
#include "tools/experiment.h"
#include "tools/lab_rows.h"
#include "tools/lab_tables.h"
#include "tools/options.h"
#include "tools/progress.h"
#include "tools/runner.h"
#include "tools/stop_signals.h"
#include "tools/sweep_folder.h"
#include "tools/sweep_plan.h"
#include "tools/usage.h"

namespace tirhan {

namespace fs = std::filesystem;

namespace {

// What one run leaves.
struct Done {
    bool ready = false;
    bool interrupted = false;
    std::string row;
    std::string error;
};

// Runs the shard's runs from `first` on, with `jobs` threads; the rows reach the folder in index
// order as the runs finish, at most `window` runs ahead of the first unfinished one, so memory
// stays the same at any number of runs.
class Runs {
public:
    Runs(const SweepPlan& sweep, SweepFolder& folder, std::uint64_t first, ProgressLine& progress)
        : sweep_(sweep), folder_(folder), next_(first), written_(first), progress_(progress) {}

    // Nothing when every run finished; otherwise the first error ("" when stopped by a signal).
    std::optional<std::string> Go(std::size_t jobs) {
        window_ = std::max<std::uint64_t>(4096, 64 * jobs);
        slots_.resize(window_);
        // The grid's points once, unless the grid is too large to hold.
        if (sweep_.groups <= kHeldPoints) {
            for (std::uint64_t c = 0; c < sweep_.groups; ++c) {
                points_.push_back(MakePoint(sweep_, c));
            }
        }
        {
            std::vector<std::jthread> threads;
            // Where the system gives fewer threads than asked (a limit on processes or memory),
            // the sweep goes on with those it got: the bytes are the same at any number.
            try {
                for (std::size_t j = 0; j < jobs; ++j) {
                    threads.emplace_back([this] { Work(); });
                }
            } catch (const std::system_error& e) {
                if (threads.empty()) {
                    return Words("Runner", "не удаётся запустить ни одного потока (") +
                           SystemReason(e.code().value()) + ")";
                }
            }
            std::unique_lock<std::mutex> hold(lock_);
            while (written_ < sweep_.Mine() && error_.empty() && !stopped_) {
                finished_.wait_for(hold, std::chrono::milliseconds(50));
                WriteReady(hold);
                stopped_ = stopped_ || StopRequested();
                const std::uint64_t now = written_;
                hold.unlock();
                progress_.Update(now);
                hold.lock();
            }
            stopped_ = stopped_ || !error_.empty();
            room_.notify_all();
        }  // every thread ends here, after the tick it has in hand
        std::unique_lock<std::mutex> hold(lock_);
        WriteReady(hold);
        if (!error_.empty()) {
            return error_;
        }
        if (written_ < sweep_.Mine()) {
            return std::string();
        }
        return std::nullopt;
    }

    std::uint64_t Written() const { return written_; }

private:
    void Work() {
        while (true) {
            std::uint64_t k = 0;
            {
                std::unique_lock<std::mutex> hold(lock_);
                room_.wait(hold, [&] {
                    return stopped_ || next_ >= sweep_.Mine() || next_ < written_ + window_;
                });
                if (stopped_ || next_ >= sweep_.Mine()) {
                    return;
                }
                k = next_++;
            }
            Done done = RunOne(sweep_.IndexOf(k));
            const std::lock_guard<std::mutex> hold(lock_);
            if (!done.error.empty() && error_.empty()) {
                error_ = done.error;
            }
            stopped_ = stopped_ || done.interrupted || !done.error.empty();
            done.ready = true;
            slots_[k % window_] = std::move(done);
            finished_.notify_one();
            if (stopped_) {
                room_.notify_all();
            }
        }
    }

    Done RunOne(std::uint64_t index) {
        Done result;
        const fs::path file = folder_.Work() / SeriesName(index, sweep_.total);
        try {
            const std::uint64_t group = sweep_.GroupOf(index);
            const SweepPoint p = points_.empty() ? MakePoint(sweep_, group) : points_[group];
            const std::uint64_t seed = sweep_.SeedOf(index);
            RunnerHost host(nullptr, seed);
            const NewPlan seeding{p.start, sweep_.strict, seed, {}};
            const std::string planet = PlanetFileText(SeedNewWorld(seeding, host));
            World w = MainWindowWorld();
            if (const auto loadError = LoadWorldFromText(w, planet, "start")) {
                throw std::runtime_error(loadError->Message());
            }
            PrepareLoadedWorld(w, {seed, false, false, p.settings});
            LabRunFacts facts{index, sweep_.ReplicateOf(index), seed, {}};
            for (const std::string_view name : SettingNames()) {
                facts.settings.push_back(SettingIn(w, name));
            }
            std::optional<FileReplacement> table;
            RunPlan plan = sweep_.run;
            std::optional<ColourLedger> colours;
            const fs::path coloursFile = folder_.Work() / ColoursName(index, sweep_.total);
            std::optional<FileReplacement> coloursTable;
            // A lab's run is observed as the simulation window would, for its end file.
            std::optional<Observation> observation;
            if (sweep_.Lab()) {
                observation.emplace(kEndSamples);
                plan.observation = &*observation;
                colours.emplace(sweep_.run.csvEvery);
                plan.colours = &*colours;
                coloursTable.emplace(coloursFile.string());
                if (const auto openError = coloursTable->Open()) {
                    result.error = FileError{coloursFile.string(), 0, *openError}.Message();
                    return result;
                }
                plan.coloursOut = &*coloursTable;
            }
            if (sweep_.run.csvEvery != 0) {
                table.emplace(file.string());
                if (const auto openError = table->Open()) {
                    result.error = FileError{file.string(), 0, *openError}.Message();
                    return result;
                }
                plan.csvOut = &*table;
            }
            const RunOutcome outcome = RunPlanned(w, host, plan);
            if (outcome.interrupted) {
                result.interrupted = true;
                return result;  // the table's temporary file goes with it
            }
            // The end file before the tables: a run whose table is in the folder has its end.
            if (observation && !outcome.csvError && !outcome.coloursError) {
                const ObservationRecord record = observation->Record();
                observation.reset();
                const fs::path end = folder_.Work() / EndName(index, sweep_.total);
                if (const auto saveError = SaveExperiment(w, end.string(), &record)) {
                    result.error = saveError->Message();
                    return result;
                }
            }
            if (outcome.csvError) {
                result.error = FileError{file.string(), 0, *outcome.csvError}.Message();
            } else if (table) {
                if (const auto commitError = table->Commit()) {
                    result.error = FileError{file.string(), 0, *commitError}.Message();
                }
            }
            if (outcome.coloursError) {
                result.error = FileError{coloursFile.string(), 0, *outcome.coloursError}.Message();
            } else if (coloursTable && result.error.empty()) {
                if (const auto commitError = coloursTable->Commit()) {
                    result.error = FileError{coloursFile.string(), 0, *commitError}.Message();
                }
            }
            if (!sweep_.Lab()) {
                result.row = RunsRow(index, facts.replicate, seed, p, outcome);
                return result;
            }
            result.row = LabRunsRow(facts, p, outcome);
        } catch (const std::bad_alloc&) {
            result.error =
                "run " + std::to_string(index) + Words("Runner", ": недостаточно памяти");
        } catch (const std::exception& e) {
            result.error = "run " + std::to_string(index) + ": " + e.what();
        }
        return result;
    }

    // Writes the rows that are next in order, the lock let go meanwhile; called with it held.
    void WriteReady(std::unique_lock<std::mutex>& hold) {
        std::string rows;
        std::uint64_t taken = written_;
        while (taken < sweep_.Mine()) {
            Done& slot = slots_[taken % window_];
            if (!slot.ready || !slot.error.empty() || slot.interrupted) {
                break;
            }
            rows += slot.row;
            slot = Done{};
            ++taken;
        }
        if (rows.empty() || !error_.empty()) {
            return;
        }
        hold.unlock();
        const auto error = folder_.AppendRows(rows);
        hold.lock();
        written_ = taken;  // the slots up to here are free for the runs that follow
        if (error) {
            error_ = *error;
            stopped_ = true;
        }
        room_.notify_all();
    }

    const SweepPlan& sweep_;
    SweepFolder& folder_;
    // Points held for a grid of at most this many; a larger one makes each run's point anew.
    static constexpr std::uint64_t kHeldPoints = 1 << 16;

    std::mutex lock_;
    std::condition_variable finished_;  // a run finished: the writer may have rows to write
    std::condition_variable room_;      // rows written, or the sweep stops: runs may start
    std::vector<SweepPoint> points_;
    std::uint64_t next_;     // the next run to start, as k of the shard's
    std::uint64_t written_;  // the runs whose rows are in the folder
    std::uint64_t window_ = 256;
    std::vector<Done> slots_;  // by k modulo the window
    bool stopped_ = false;
    std::string error_;
    ProgressLine& progress_;
};

}  // namespace

int RunSweep(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const RunnerOptions& options) {
    bool help = false;
    const SweepPlan sweep = ParseSweep(args, help);
    if (help) {
        out << CommandUsage("sweep");
        return kExitOk;
    }
    return RunSweepPlan(sweep, out, err, options);
}

int RunSweepPlan(const SweepPlan& sweep, std::ostream& out, std::ostream& err,
                 const RunnerOptions& options) {
    const unsigned cores = UsableCores();
    const unsigned using_ = sweep.jobs != 0 ? sweep.jobs : cores;
    SweepFolder folder(sweep, StartedText(), using_);
    const std::uint64_t mine = sweep.Mine();
    if (folder.Complete()) {
        out << "Nothing to resume: the " << mine << " of " << sweep.total << " runs are in "
            << folder.RunsFile().string() << "\n";
        return kExitOk;
    }

    const std::uint64_t left = mine - folder.Done();
    const std::size_t jobs =
        static_cast<std::size_t>(std::min<std::uint64_t>(using_, std::max<std::uint64_t>(1, left)));
    ProgressLine progress(err, options.progress, mine, "run");
    Runs runs(sweep, folder, folder.Done(), progress);
    const std::optional<std::string> failure = runs.Go(jobs);
    progress.Clear();

    if (failure && failure->empty()) {
        err << Words("Runner", "Остановлено сигналом ") << SignalName(StopSignal())
            << Words("Runner", ": готово ") << runs.Written() << Words("Runner", " из ") << mine
            << Words("Runner", " прогонов, они сохранены в \"") << folder.Work().string()
            << Words("Runner", "\". Продолжить:\n  ") << ResumeCommand(sweep) << "\n";
        return SignalExitCode(StopSignal());
    }
    std::optional<std::string> error = failure;
    // A whole lab's comparison tables, from every run's table in the folder; a shard leaves
    // them to the merge of the shards.
    if (!error && sweep.Lab() && sweep.shards == 1 && !folder.Complete()) {
        error = WriteLabTables(sweep, folder.Work());
    }
    if (!error) {
        error = folder.Finish();
    }
    if (error) {
        folder.Abandon();
        err << *error << "\n";
        return kExitFileError;
    }
    out << "Ran " << mine << " of " << sweep.total << " runs into " << folder.RunsFile().string();
    if (folder.Done() > 0) {
        out << " (" << folder.Done() << " of them before it was resumed)";
    }
    out << "\n";
    return kExitOk;
}

}  // namespace tirhan
