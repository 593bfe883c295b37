/*
 * Prepares worlds for headless runs and ticks them. A world is either seeded by SeedNewWorld or
 * loaded elsewhere and adjusted by PrepareLoadedWorld; RunPlanned then drives it. During a run the
 * host is wrapped in layers that let the series, the colour ledger and the observation follow the
 * same ticks, and table rows are flushed to their files in pieces as they grow. The run ends on a
 * condition, the tick budget, a stop signal or a failed write.
 */
#include "tools/experiment.h"

#include <optional>
#include <ostream>

#include "observe/observing_host.h"
#include "observe/series.h"
#include "sim/simulation.h"
#include "sim/words.h"
#include "tools/stop_signals.h"

namespace tirhan {

void RunnerHost::ShowExtinctionNotice() {
    if (err_ == nullptr) {
        return;
    }
    // The progress line is cleared first so that the notice does not land on top of it.
    if (progress_ != nullptr) {
        progress_->Clear();
    }
    *err_ << Words("Runner", "Все Чудики вымерли!\n");
}

World MainWindowWorld() {
    World w = ProgramStartWorld();
    w.CreaturesFeed = 1;
    w.DayClock = 0;
    return w;
}

// Strictness is set in both places before seeding, and the settings are applied after it so that
// they act on the seeded world. The plan's seed is not read here: a RunnerHost built with it
// returns it from ClockSeed.
World SeedNewWorld(const NewPlan& plan, WorldHost& host) {
    World w = MainWindowWorld();
    w.Menu.N34 = plan.strict;
    w.StrictHalving = plan.strict ? 1 : 0;
    SeedWorld(w, host, plan.start.maxSize, plan.start.counts, plan.start.food, 50, 1);
    ApplySettings(w, plan.settings);
    return w;
}

void PrepareLoadedWorld(World& w, const LoadedPlan& plan) {
    // Tests whether a seed was given, not its value, so a seed of 0 reseeds too.
    if (plan.seed) {
        w.Rng.Reseed(*plan.seed);
    }
    // The switches tick on top of what the file brings (an experiment file holds both).
    w.Menu.N40 = w.Menu.N40 || plan.noDraw;  // the tick then skips its drawing step altogether
    // The plan can only switch the monsters off; it does not show them when the file hides them.
    w.Menu.N30 = w.Menu.N30 && !plan.hideMonsters;
    ApplySettings(w, plan.settings);
}

RunOutcome RunPlanned(World& w, WorldHost& host, const RunPlan& plan, ProgressLine* progress) {
    Series series(plan.csvEvery);
    series.Start(w);
    std::optional<ObservingHost> watched;
    if (plan.observation != nullptr) {
        plan.observation->Reset(w);
        watched.emplace(host, *plan.observation);
    }
    // Each wrapper holds the one made before it, giving series, then ledger, then observation,
    // then the caller's host. The optionals are declared ahead of observed and so outlive it.
    WorldHost& inner = watched ? static_cast<WorldHost&>(*watched) : host;
    std::optional<ColourLedgerHost> ledgerHost;
    if (plan.colours != nullptr) {
        plan.colours->Start(w);
        ledgerHost.emplace(inner, *plan.colours);
    }
    SeriesHost observed(ledgerHost ? static_cast<WorldHost&>(*ledgerHost) : inner, series);

    bool needCounts = false;
    for (const StopCondition& c : plan.until) {
        needCounts = needCounts || c.NeedsCounts();
    }
    auto stopper = [&]() -> const StopCondition* {
        if (plan.until.empty()) {
            return nullptr;
        }
        Sample s;
        // A full population sample is taken only when some condition needs the counts; otherwise
        // the number of living creatures is enough.
        if (needCounts) {
            s = PopulationSample(w, series.Living(w));
        } else {
            s.creatures = series.Living(w);
        }
        for (const StopCondition& c : plan.until) {
            if (c.Holds(series.Tick(), s)) {
                return &c;
            }
        }
        return nullptr;
    };

    RunOutcome outcome;
    // The table leaves memory in pieces of about a mebibyte.
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    // The rows in the standard form, or converted on their way out.
    auto append = [&plan](FileReplacement& out, const std::string& rows) {
        return plan.csvForm == CsvForm::Standard ? out.Append(rows)
                                                 : out.Append(InForm(rows, plan.csvForm));
    };
    // After a failed append that table is skipped from then on, and failed() ends the loop.
    // Without csvOut the rows stay in the series for the outcome.
    auto flush = [&] {
        if (plan.csvOut != nullptr && !outcome.csvError) {
            outcome.csvError = append(*plan.csvOut, series.Csv());
            series.ClearCsv();
        }
        if (plan.colours != nullptr && plan.coloursOut != nullptr && !outcome.coloursError) {
            outcome.coloursError = append(*plan.coloursOut, plan.colours->Csv());
            plan.colours->ClearCsv();
        }
    };
    auto failed = [&] { return outcome.csvError || outcome.coloursError; };

    // Checked once before the loop, so a condition that already holds runs no tick, even with a
    // budget of 0.
    const StopCondition* stop = stopper();
    for (std::uint64_t t = 0; stop == nullptr && t < plan.ticks && !failed(); ++t) {
        if (StopRequested()) {
            outcome.interrupted = true;
            break;
        }
        RunTick(w, observed);
        series.OnTickEnd(w);
        if (plan.observation != nullptr) {
            plan.observation->OnTickEnd(w);
        }
        if (plan.colours != nullptr) {
            plan.colours->OnTickEnd(w);
        }
        if (series.CsvSize() >= kPiece ||
            (plan.colours != nullptr && plan.colours->Csv().size() >= kPiece)) {
            flush();
        }
        if (progress != nullptr) {
            progress->Update(t + 1);
        }
        stop = stopper();
    }
    series.Finish(w);
    if (plan.colours != nullptr) {
        plan.colours->Finish(w);
    }
    flush();

    outcome.ticksRun = series.Tick();
    // A condition met on the very last tick wins over "ticks". An interrupted or failed run
    // without a condition also gets "ticks"; the interrupted flag and the error fields tell it
    // apart.
    outcome.stoppedBy = stop != nullptr ? stop->text : kStoppedByTicks;
    outcome.last = series.Now(w);
    outcome.totals = series.Totals();
    if (plan.csvOut == nullptr) {
        outcome.csv = plan.csvForm == CsvForm::Standard ? series.TakeCsv()
                                                        : InForm(series.Csv(), plan.csvForm);
    }
    return outcome;
}

}  // namespace tirhan
