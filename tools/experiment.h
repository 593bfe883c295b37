// One headless run as `new` and `run` carry it out: the world seeded as the start dialog seeds it,
// loaded from a planet file, and ticked until its tick budget is spent or a condition holds, its
// population kept every K ticks. The sweep (tools/sweep.h) runs many of these.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "observe/colour_ledger.h"
#include "observe/csv_form.h"
#include "observe/observation.h"
#include "observe/series.h"
#include "observe/stop_condition.h"
#include "persist/file_system.h"
#include "sim/host.h"
#include "sim/start_input.h"
#include "sim/world.h"
#include "tools/options.h"
#include "tools/progress.h"

namespace tirhan {

// The host of a headless run: no sound and no pictures; the drawing step keeps only its effect
// on the world; the extinction notice is a line on the error stream (none without one).
class RunnerHost final : public WorldHost {
public:
    RunnerHost(std::ostream* err, std::optional<std::uint64_t> seed) : err_(err), seed_(seed) {}

    void SetProgress(ProgressLine* progress) { progress_ = progress; }
    void PlayCue(const std::string&) override {}
    void ShowExtinctionNotice() override;
    void LoadDaytimePictures(bool) override {}
    std::uint64_t ClockSeed() override { return seed_ ? *seed_ : WorldHost::ClockSeed(); }

private:
    std::ostream* err_;
    std::optional<std::uint64_t> seed_;
    ProgressLine* progress_ = nullptr;
};

// The world as the program has it once the simulation window exists.
World MainWindowWorld();

// What `new` seeds: the start dialog's values, strict halving, the generator's seed (the clock's
// without one), then the settings.
struct NewPlan {
    StartValues start;
    bool strict = true;
    std::optional<std::uint64_t> seed;
    std::vector<SettingValue> settings;
};

// The world `new` writes. A refused setting throws UsageError.
World SeedNewWorld(const NewPlan& plan, WorldHost& host);

// How `run` prepares a loaded world: reseeded when a seed is given, "Ничего не рисовать" and
// "Показывать Чудищ" as asked, then the settings. A refused setting throws UsageError.
struct LoadedPlan {
    std::optional<std::uint64_t> seed;
    bool noDraw = false;
    bool hideMonsters = false;
    std::vector<SettingValue> settings;
};
void PrepareLoadedWorld(World& w, const LoadedPlan& plan);

// How long a run goes on and what it keeps.
struct RunPlan {
    std::uint64_t ticks = 0;
    std::vector<StopCondition> until;  // the first that holds, checked at tick 0 and after each
    std::uint64_t csvEvery = 0;        // a row every so many ticks and at the last; 0: no table
    // With csvEvery, where the table goes as it grows (its caller commits it); without, the table
    // is held in RunOutcome::csv.
    FileReplacement* csvOut = nullptr;
    // Where each colour class's births, deaths and passes through the danger zone are kept, on
    // the table's ticks (none: not kept), and where their table goes as it grows.
    ColourLedger* colours = nullptr;
    FileReplacement* coloursOut = nullptr;
    // Where the run is observed as the observation window observes a world (its history and
    // ancestry, from the run's first tick; none: not observed), for an experiment file of its
    // end.
    Observation* observation = nullptr;
    // The form the tables are written in (observe/csv_form.h); the standard one by default.
    CsvForm csvForm = CsvForm::Standard;
};

struct RunOutcome {
    std::uint64_t ticksRun = 0;
    std::string stoppedBy;  // the condition as written, or "ticks" when the ticks ran out
    Sample last;            // the population at the end (tick, counts, mean, spread)
    std::string csv;        // the table, with RunPlan::csvEvery and no RunPlan::csvOut
    std::optional<std::string> csvError;      // why csvOut took no more (the run stopped there)
    std::optional<std::string> coloursError;  // why coloursOut took no more
    SeriesTotals totals;                      // the table's rows added up
    bool interrupted = false;  // a stop signal ended the run before its end (StopRequested)
};

// Starts with a letter: a spreadsheet takes a cell that starts with "-" for a formula.
inline constexpr const char* kStoppedByTicks = "ticks";

RunOutcome RunPlanned(World& w, WorldHost& host, const RunPlan& plan,
                      ProgressLine* progress = nullptr);

}  // namespace tirhan
