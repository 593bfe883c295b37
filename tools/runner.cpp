/*
 * Parses the command line of the headless program, picks the command by its first word and turns
 * failures into exit codes. RunTirhanSim hands drawing commands to the callback in RunnerOptions
 * and runs the others inside RunGuarded, so they can report a bad command line by throwing. RunNew
 * and RunRun follow one order: read the options, refuse bad combinations, check the output paths,
 * make or load the world, and write the planet near the end. A mistake in the options is therefore
 * refused before any world is seeded or run.
 */
#include "tools/runner.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "persist/file_system.h"
#include "persist/planet_file.h"
#include "sim/start_input.h"
#include "sim/words.h"
#include "sim/world.h"
#include "tools/experiment.h"
#include "tools/lab_merge.h"
#include "tools/lab_plan.h"
#include "tools/options.h"
#include "tools/progress.h"
#include "tools/stop_signals.h"
#include "tools/sweep.h"
#include "tools/usage.h"

namespace tirhan {

namespace {

constexpr std::string_view kProgramName = "tirhan-sim";

void PrintUsageError(std::ostream& err, const std::string& message) {
    err << kProgramName << ": " << message << "\n"
        << "Try '" << kProgramName << " --help' for more information.\n";
}

int RunNew(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const ParsedOptions parsed = ParseOptions(args, 1, CommandTableOf("new").options);
    // Help is answered before the checks below, so "new --help" works without --out.
    if (parsed.help) {
        out << CommandUsage("new");
        return kExitOk;
    }
    if (!parsed.positionals.empty()) {
        throw UsageError("unexpected argument '" + parsed.positionals.front() +
                         "' (new writes the file named by --out)");
    }

    // The fields start at the dialog's defaults and stay text while options overwrite them;
    // CheckStartFields turns them into values further down.
    StartFields fields = DefaultStartFields();
    std::optional<std::string> outFile;
    NewPlan plan;  // the dialog's check box "strict" starts ticked
    bool exact = false;
    for (const auto& [name, value] : parsed.options) {
        if (name == "--exact") {
            exact = true;
        } else if (name == "--out") {
            outFile = value;
        } else if (name == "--counts") {
            const std::vector<std::string> entries = SplitCommas(value);
            // The sizes must match before the loop, which indexes fields.counts by the entry's
            // number: 47 or 49 entries are both refused, never partly applied.
            if (entries.size() != fields.counts.size()) {
                throw UsageError("--counts needs exactly 48 comma-separated entries, got " +
                                 std::to_string(entries.size()));
            }
            for (std::size_t c = 0; c < entries.size(); ++c) {
                fields.counts[c] = entries[c];
            }
        } else if (name == "--food") {
            fields.food = value;
        } else if (name == "--max-size") {
            fields.maxSize = value;
        } else if (name == "--strict") {
            plan.strict = true;
        } else if (name == "--no-strict") {
            plan.strict = false;
        } else if (name == "--seed") {
            plan.seed = ParseUnsigned64(value, name);
        } else if (name == "--set") {
            plan.settings.push_back(ParseSettingAssignment(value, name));
        }
    }
    // An empty name is refused like a missing one; past this point outFile is dereferenced without
    // another test.
    if (!outFile || outFile->empty()) {
        throw UsageError("new needs --out FILE");
    }
    RequireOutputs(OutputCheck().File(*outFile, "--out"));

    const StartCheck check = CheckStartFields(fields);
    if (!check.values) {
        // Refused field values come back as a message, not an exception, so this path prints no
        // hint to --help although it shares the exit code of a usage error.
        err << check.message << "\n";
        return kExitUsage;
    }
    plan.start = *check.values;

    RunnerHost host(&err, plan.seed);
    const World w = SeedNewWorld(plan, host);
    // Both savers return an empty optional on success, so the branch is entered only on failure;
    // --exact changes nothing but which of them writes the file.
    if (const auto error = exact ? SaveExperiment(w, *outFile) : SaveWorld(w, *outFile)) {
        err << error->Message() << "\n";
        return kExitFileError;
    }
    out << "Seeded " << w.CreatureCount << " creatures into " << *outFile << "\n";
    return kExitOk;
}

void PrintRunSummary(std::ostream& out, const World& w, const RunOutcome& outcome) {
    // Only the first CreatureCount records are creatures: after the last death one stale record
    // stays in the array.
    std::map<Word, unsigned> perColour;
    // The second bound keeps the index inside the array if CreatureCount is larger than it.
    for (std::size_t i = 0; i < w.CreatureCount && i < w.Creatures.size(); ++i) {
        ++perColour[w.Creatures[i].Color];
    }
    out << "Ticks run: " << outcome.ticksRun << "\n"
        << "Stopped by: " << outcome.stoppedBy << " at tick " << outcome.ticksRun << "\n"
        << "Creatures: " << w.CreatureCount << "\n"
        << "Deaths: " << w.DeathCount << "\n"
        << "Food on the bottom: " << w.FoodStock << "\n"
        << "Creatures per colour (colour×count):";
    if (perColour.empty()) {
        out << " none";
    }
    // The map is sorted by colour, so equal populations print alike whatever their order in the
    // array: colours 5, 2, 5 give "2×1 5×2".
    for (const auto& [colour, count] : perColour) {
        out << " " << colour << "×" << count;
    }
    out << "\n";
}

int RunRun(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const RunnerOptions& options) {
    const ParsedOptions parsed = ParseOptions(args, 1, CommandTableOf("run").options);
    if (parsed.help) {
        out << CommandUsage("run");
        return kExitOk;
    }
    if (parsed.positionals.size() != 1) {
        throw UsageError(parsed.positionals.empty()
                             ? "run needs the planet file to load"
                             : "run takes one planet file, got '" + parsed.positionals[1] + "'");
    }
    const std::string& inFile = parsed.positionals.front();

    // Optionals keep "not given" apart from a given value: --ticks 0 is accepted while a missing
    // --ticks is refused, and --every can be noticed without --csv.
    std::optional<std::string> outFile;
    std::optional<std::string> csvFile;
    std::optional<std::uint64_t> ticks;
    std::optional<std::uint64_t> every;
    std::optional<CsvForm> csvForm;
    LoadedPlan loaded;
    RunPlan plan;
    bool exact = false;
    for (const auto& [name, value] : parsed.options) {
        if (name == "--exact") {
            exact = true;
        } else if (name == "--ticks") {
            ticks = ParseUnsigned64(value, name);
        } else if (name == "--out") {
            outFile = value;
        } else if (name == "--seed") {
            loaded.seed = ParseUnsigned64(value, name);
        } else if (name == "--no-draw") {
            loaded.noDraw = true;
        } else if (name == "--hide-monsters") {
            loaded.hideMonsters = true;
        } else if (name == "--set") {
            loaded.settings.push_back(ParseSettingAssignment(value, name));
        } else if (name == "--until") {
            plan.until.push_back(ParseUntil(value));
        } else if (name == "--csv") {
            csvFile = value;
        } else if (name == "--csv-format") {
            csvForm = ParseCsvForm(value, name);
        } else if (name == "--every") {
            every = ParseUnsigned64(value, name);
            // Zero has to be refused here because plan.csvEvery uses 0 to mean that no table is
            // wanted.
            if (*every == 0) {
                throw UsageError("option '--every' needs at least 1");
            }
        }
    }
    if (!ticks) {
        throw UsageError("run needs --ticks N");
    }
    if (!outFile || outFile->empty()) {
        throw UsageError("run needs --out FILE");
    }
    if (csvFile && csvFile->empty()) {
        throw UsageError("option '--csv' needs a file name");
    }
    if (every && !csvFile) {
        throw UsageError("option '--every' goes with --csv FILE");
    }
    if (csvForm && !csvFile) {
        throw UsageError("option '--csv-format' goes with --csv FILE");
    }
    plan.csvForm = csvForm.value_or(CsvForm::Standard);
    plan.ticks = *ticks;
    // With --csv alone this is 1, with --csv and --every 10 it is 10, and without --csv it is 0.
    plan.csvEvery = csvFile ? every.value_or(1) : 0;
    // The planet may go back over the file it came from, which is read whole first.
    OutputCheck outputs;
    outputs.Input(inFile).File(*outFile, "--out", true);
    if (csvFile) {
        outputs.File(*csvFile, "--csv");
    }
    RequireOutputs(outputs);

    World w = MainWindowWorld();
    w.Menu.N30 = !loaded.hideMonsters;
    if (const auto error = LoadWorld(w, inFile)) {
        err << error->Message() << "\n";
        return kExitFileError;
    }
    // Takes the loaded planet together with the seed, switches and settings gathered from the
    // options, so it has to come after LoadWorld.
    PrepareLoadedWorld(w, loaded);

    // The table is written as the run goes, into a temporary file that replaces the table's
    // file only when everything is written.
    std::optional<FileReplacement> table;
    if (csvFile) {
        table.emplace(*csvFile);
        // Opening before the first tick reports an unwritable place at once instead of after a
        // long run.
        if (const auto error = table->Open()) {
            err << FileError{*csvFile, 0, *error}.Message() << "\n";
            return kExitFileError;
        }
        // The plan holds a bare pointer into `table`, which must therefore stay in place and alive
        // until RunPlanned returns.
        plan.csvOut = &*table;
    }

    RunnerHost host(&err, loaded.seed);
    ProgressLine progress(err, options.progress, plan.ticks, "tick");
    host.SetProgress(&progress);
    const RunOutcome outcome = RunPlanned(w, host, plan, &progress);
    // The progress line is cleared before anything else is printed, so that messages and the
    // summary don't land on top of it.
    progress.Clear();
    // This test comes before every save: an interrupted run leaves both the planet file and the
    // table's file untouched. SIGINT, number 2, gives exit code 130.
    if (outcome.interrupted) {
        table.reset();  // its temporary file goes
        err << Words("Runner", "Остановлено сигналом ") << SignalName(StopSignal())
            << Words("Runner", " после такта ") << outcome.ticksRun << Words("Runner", " из ")
            << plan.ticks << Words("Runner", ": ничего не записано, \"") << *outFile << "\""
            << (csvFile ? Words("Runner", " и \"") + *csvFile + "\"" : std::string())
            << Words("Runner", " остались как были\n");
        return SignalExitCode(StopSignal());
    }
    // A table that failed during the run ends the command before the planet is saved, so --out is
    // not replaced either.
    if (outcome.csvError) {
        err << FileError{*csvFile, 0, *outcome.csvError}.Message() << "\n";
        return kExitFileError;
    }

    if (const auto error = exact ? SaveExperiment(w, *outFile) : SaveWorld(w, *outFile)) {
        err << error->Message() << "\n";
        return kExitFileError;
    }
    if (table) {
        // The table is committed only after the planet was saved; a failed save returns earlier
        // and leaves an existing table as it was. If the commit itself fails, the new planet is
        // already written.
        if (const auto error = table->Commit()) {
            err << FileError{*csvFile, 0, *error}.Message() << "\n";
            return kExitFileError;
        }
    }
    PrintRunSummary(out, w, outcome);
    return kExitOk;
}

}  // namespace

// Exceptions of other types pass through to the caller.
int RunGuarded(std::ostream& err, const std::function<int()>& command) {
    try {
        return command();
    } catch (const UsageError& e) {
        PrintUsageError(err, e.what());
        return kExitUsage;
    } catch (const InputRefused& e) {
        // Unlike a usage error, a refusal prints its message without the program's name or the
        // hint, and the exception brings its own exit code.
        err << e.what() << "\n";
        return e.Code();
    } catch (const std::bad_alloc&) {
        err << kProgramName << Words("Runner", ": недостаточно памяти\n");
        return kExitFileError;
    } catch (const std::system_error& e) {
        // Only the error number is used, not what(). Filesystem exceptions derive from
        // system_error and end here too.
        err << kProgramName << ": " << SystemReason(e.code().value()) << "\n";
        return kExitFileError;
    }
}

// A name listed here never reaches the chain of commands inside RunTirhanSim, so a new drawing
// command must be added here and handled by the draw callback.
bool IsDrawingCommand(std::string_view command) {
    return command == "render" || command == "chart" || command == "compare";
}

int RunTirhanSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const RunnerOptions& options) {
    if (args.empty()) {
        err << Usage();
        return kExitUsage;
    }
    const std::string& command = args.front();
    if (IsDrawingCommand(command)) {
        if (!options.draw) {
            err << kProgramName << ": '" << command << "' draws, and this program draws nothing\n";
            return kExitFileError;
        }
        // This call is outside RunGuarded, so whatever the callback throws goes on to the caller.
        // It gets `args` whole, the command's name first.
        return options.draw(args, out, err);
    }
    return RunGuarded(err, [&] {
        if (command == "help" || command == "--help" || command == "-h" || command == "--version") {
            if (args.size() > 1) {
                // "help run" is refused with exit code 2; help for one command is asked for as
                // "run --help".
                throw UsageError("'" + command + "' takes nothing after it, got '" + args[1] + "'");
            }
            if (command == "--version") {
                out << kProgramName << ' ' << TIRHAN_VERSION << '\n';
            } else {
                out << Usage();
            }
            return kExitOk;
        }
        if (command == "new") {
            return RunNew(args, out, err);
        }
        if (command == "run") {
            return RunRun(args, out, err, options);
        }
        if (command == "sweep") {
            return RunSweep(args, out, err, options);
        }
        if (command == "lab") {
            return RunLab(args, out, err, options);
        }
        if (command == "merge") {
            return RunMerge(args, out, err);
        }
        throw UsageError("unknown command '" + command + "'");
    });
}

}  // namespace tirhan
