#include "tools/runner.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QGuiApplication>
#include <filesystem>

#include "persist/planet_file.h"
#include "scene/asset_folder.h"
#include "scene/scene.h"
#include "sim/host.h"
#include "sim/number_text.h"
#include "sim/simulation.h"
#include "sim/start_input.h"
#include "sim/world.h"

namespace tirhan {

namespace {

constexpr std::string_view kProgramName = "tirhan-sim";

constexpr std::string_view kUsage =
    R"(Usage:
  tirhan-sim new --out FILE [--counts C0,...,C47] [--food F] [--max-size M]
                 [--strict | --no-strict] [--seed S]
  tirhan-sim run FILE --ticks N --out FILE [--seed S] [--no-draw] [--hide-monsters]
  tirhan-sim render FILE --out PICTURE.bmp [--underwater] [--danger-line] [--hide-monsters]
                 [--day] [--palette]
  tirhan-sim help | --help
  tirhan-sim --version

Commands:
  new   Seed a new planet exactly as the start dialog's "Оk" does and write it to a planet file.
        Every number is checked with the dialog's rules and refused with its messages.
  run   Load a planet file, run it for N ticks and write the result to a planet file; then print
        a short summary (ticks, creatures, deaths, food, creatures per colour).
  render
        Load a planet file, compose one scene of it as the program's window does and write the
        639 x 461 picture as a 24-bit Windows bitmap. Needs no display.
  help  Show this text.
  --version
        Print the program's name and version.

Options of new:
  --out FILE          The planet file to write (required).
  --counts C0,...,C47 Exactly 48 comma-separated creature counts, colour 0 first (default: 2
                      each). Each count is 0..30 and the total 1..480.
  --food F            Food on the bottom, 0..60000 (default 100).
  --max-size M        Maximum creature radius, 4..15 (default 15).
  --strict            Strict halving on division (the default).
  --no-strict         Division without strict halving.
  --seed S            Seed the random generator with S (decimal 0..18446744073709551615)
                      instead of the clock, for a reproducible planet.
  The counts, the food and the size are read like the dialog's fields: optional leading spaces,
  then a decimal number with an optional sign, or a hexadecimal one written $C, xC, XC, 0xC or
  0XC.

Options of run:
  FILE                The planet file to load (required).
  --ticks N           Number of ticks to run (decimal, required; 0 just rewrites the planet).
  --out FILE          The planet file to write (required; may be FILE itself).
  --seed S            Reseed the random generator with S (decimal 0..18446744073709551615) after
                      loading; without it the generator starts from its program-start state.
  --no-draw           Run as with "Ничего не рисовать" ticked: creatures being eaten stay put
                      and the decorative monster stands still.
  --hide-monsters     Run as with "Показывать Чудищ" unticked: eaten creatures are removed at
                      once instead of after the monster's animation.

Options of render:
  FILE                The planet file to load (required).
  --out PICTURE.bmp   The bitmap to write (required).
  --underwater        Tick "Показывать подводный мир" (a planet saved with it ticked has it
                      ticked anyway): the ground, the monster and the danger line are shown,
                      the lowest water band is not.
  --danger-line       Tick "Показывать зону опасности" (drawn with the underwater world).
  --hide-monsters     Untick "Показывать Чудищ".
  --day               Use the day pictures (the night ones otherwise).
  --palette           Show the palette strip at the top left.
  The pictures come from the asset folder Source/ beside the program.

Exit status: 0 success, 1 a file could not be loaded or saved, 2 a usage error or input
that the start checks refuse. Messages go to the standard error.
)";

// A command line that cannot be carried out; the text says why.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct OptionRule {
    std::string_view name;  // with the leading "--"
    bool takesValue;
};

struct ParsedOptions {
    std::vector<std::string> positionals;
    // In command-line order, so that a later option overrides an earlier one.
    std::vector<std::pair<std::string, std::string>> options;
    bool help = false;
};

ParsedOptions ParseOptions(const std::vector<std::string>& args, std::size_t first,
                           const std::vector<OptionRule>& rules) {
    ParsedOptions parsed;
    for (std::size_t i = first; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            parsed.help = true;
            continue;
        }
        if (arg.size() < 2 || arg[0] != '-') {
            parsed.positionals.push_back(arg);
            continue;
        }
        std::string name = arg;
        std::optional<std::string> inlineValue;
        if (const auto eq = arg.find('='); eq != std::string::npos && arg.starts_with("--")) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        const OptionRule* option = nullptr;
        for (const OptionRule& candidate : rules) {
            if (candidate.name == name) {
                option = &candidate;
            }
        }
        if (option == nullptr) {
            throw UsageError("unknown option '" + name + "'");
        }
        if (!option->takesValue) {
            if (inlineValue) {
                throw UsageError("option '" + name + "' takes no value");
            }
            parsed.options.emplace_back(name, std::string());
            continue;
        }
        if (inlineValue) {
            parsed.options.emplace_back(name, *inlineValue);
        } else if (i + 1 < args.size()) {
            parsed.options.emplace_back(name, args[++i]);
        } else {
            throw UsageError("option '" + name + "' needs a value");
        }
    }
    return parsed;
}

// A plain decimal number: digits only, at least one, no sign or spaces, within 64 bits.
std::uint64_t ParseUnsigned64(const std::string& text, std::string_view option) {
    const ParsedNumber<std::uint64_t> parsed = ParseDecimalUnsigned(text);
    if (parsed.fault == NumberFault::kSyntax) {
        throw UsageError("option '" + std::string(option) + "': '" + text +
                         "' is not a decimal number");
    }
    if (parsed.fault == NumberFault::kRange) {
        throw UsageError("option '" + std::string(option) + "': '" + text +
                         "' is out of range (0.." + std::to_string(UINT64_MAX) + ")");
    }
    return parsed.value;
}

std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        if (comma == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

// The "\r"-updated progress line of a long run, at most four updates a second.
class ProgressLine {
public:
    ProgressLine(std::ostream& err, bool enabled, std::uint64_t total)
        : err_(err), enabled_(enabled), total_(total), last_(Clock::now()) {}

    void Update(std::uint64_t done) {
        if (!enabled_) {
            return;
        }
        const auto now = Clock::now();
        if (now - last_ < std::chrono::milliseconds(250)) {
            return;
        }
        last_ = now;
        const auto percent = static_cast<unsigned>(static_cast<long double>(done) * 100.0L /
                                                   static_cast<long double>(total_));
        const std::string text = "tick " + std::to_string(done) + " of " + std::to_string(total_) +
                                 " (" + std::to_string(percent) + "%)";
        err_ << '\r' << text;
        if (text.size() < width_) {
            err_ << std::string(width_ - text.size(), ' ');
        }
        width_ = text.size();
        err_.flush();
    }

    // Wipes the line so that a message or the shell prompt starts on a clean line.
    void Clear() {
        if (width_ == 0) {
            return;
        }
        err_ << '\r' << std::string(width_, ' ') << '\r';
        err_.flush();
        width_ = 0;
    }

private:
    using Clock = std::chrono::steady_clock;
    std::ostream& err_;
    bool enabled_;
    std::uint64_t total_;
    Clock::time_point last_;
    std::size_t width_ = 0;  // length of the text now shown, 0 when nothing is shown
};

// The host of a headless run: no sound and no pictures; the drawing step keeps only its effect
// on the world; the extinction notice is a line on the error stream.
class RunnerHost final : public WorldHost {
public:
    RunnerHost(std::ostream& err, std::optional<std::uint64_t> seed) : err_(err), seed_(seed) {}

    void SetProgress(ProgressLine* progress) { progress_ = progress; }

    void PlayCue(const std::string&) override {}

    void ShowExtinctionNotice() override {
        if (progress_ != nullptr) {
            progress_->Clear();
        }
        err_ << "Все Чудики вымерли!\n";
    }

    void LoadDaytimePictures(bool) override {}

    std::uint64_t ClockSeed() override { return seed_ ? *seed_ : WorldHost::ClockSeed(); }

private:
    std::ostream& err_;
    std::optional<std::uint64_t> seed_;
    ProgressLine* progress_ = nullptr;
};

// The world as the program has it once the simulation window exists.
World MainWindowWorld() {
    World w = ProgramStartWorld();
    w.CreaturesFeed = 1;
    w.DayClock = 0;
    return w;
}

void PrintUsageError(std::ostream& err, const std::string& message) {
    err << kProgramName << ": " << message << "\n"
        << "Try '" << kProgramName << " --help' for more information.\n";
}

int RunNew(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const ParsedOptions parsed = ParseOptions(args, 1,
                                              {{"--out", true},
                                               {"--counts", true},
                                               {"--food", true},
                                               {"--max-size", true},
                                               {"--strict", false},
                                               {"--no-strict", false},
                                               {"--seed", true}});
    if (parsed.help) {
        out << kUsage;
        return kExitOk;
    }
    if (!parsed.positionals.empty()) {
        throw UsageError("unexpected argument '" + parsed.positionals.front() +
                         "' (new writes the file named by --out)");
    }

    StartFields fields = DefaultStartFields();
    std::optional<std::string> outFile;
    std::optional<std::uint64_t> seed;
    bool strict = true;  // the dialog's check box starts ticked
    for (const auto& [name, value] : parsed.options) {
        if (name == "--out") {
            outFile = value;
        } else if (name == "--counts") {
            const std::vector<std::string> entries = SplitCommas(value);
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
            strict = true;
        } else if (name == "--no-strict") {
            strict = false;
        } else if (name == "--seed") {
            seed = ParseUnsigned64(value, name);
        }
    }
    if (!outFile || outFile->empty()) {
        throw UsageError("new needs --out FILE");
    }

    const StartCheck check = CheckStartFields(fields);
    if (!check.values) {
        err << check.message << "\n";
        return kExitUsage;
    }
    const StartValues& values = *check.values;

    RunnerHost host(err, seed);
    World w = MainWindowWorld();
    w.Menu.N34 = strict;
    w.StrictHalving = strict ? 1 : 0;
    SeedWorld(w, host, values.maxSize, values.counts, values.food, 50, 1);
    w.Timer1Interval = 1;

    if (const auto error = SaveWorld(w, *outFile)) {
        err << error->Message() << "\n";
        return kExitFileError;
    }
    out << "Seeded " << w.CreatureCount << " creatures into " << *outFile << "\n";
    return kExitOk;
}

void PrintRunSummary(std::ostream& out, const World& w, std::uint64_t ticks) {
    // Only the first CreatureCount records are creatures: after the last death one stale record
    // stays in the array.
    std::map<Word, unsigned> perColour;
    for (std::size_t i = 0; i < w.CreatureCount && i < w.Creatures.size(); ++i) {
        ++perColour[w.Creatures[i].Color];
    }
    out << "Ticks run: " << ticks << "\n"
        << "Creatures: " << w.CreatureCount << "\n"
        << "Deaths: " << w.DeathCount << "\n"
        << "Food on the bottom: " << w.FoodStock << "\n"
        << "Creatures per colour (colour×count):";
    if (perColour.empty()) {
        out << " none";
    }
    for (const auto& [colour, count] : perColour) {
        out << " " << colour << "×" << count;
    }
    out << "\n";
}

int RunRun(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const RunnerOptions& options) {
    const ParsedOptions parsed = ParseOptions(args, 1,
                                              {{"--ticks", true},
                                               {"--out", true},
                                               {"--seed", true},
                                               {"--no-draw", false},
                                               {"--hide-monsters", false}});
    if (parsed.help) {
        out << kUsage;
        return kExitOk;
    }
    if (parsed.positionals.size() != 1) {
        throw UsageError(parsed.positionals.empty()
                             ? "run needs the planet file to load"
                             : "run takes one planet file, got '" + parsed.positionals[1] + "'");
    }
    const std::string& inFile = parsed.positionals.front();

    std::optional<std::string> outFile;
    std::optional<std::uint64_t> ticks;
    std::optional<std::uint64_t> seed;
    bool noDraw = false;
    bool hideMonsters = false;
    for (const auto& [name, value] : parsed.options) {
        if (name == "--ticks") {
            ticks = ParseUnsigned64(value, name);
        } else if (name == "--out") {
            outFile = value;
        } else if (name == "--seed") {
            seed = ParseUnsigned64(value, name);
        } else if (name == "--no-draw") {
            noDraw = true;
        } else if (name == "--hide-monsters") {
            hideMonsters = true;
        }
    }
    if (!ticks) {
        throw UsageError("run needs --ticks N");
    }
    if (!outFile || outFile->empty()) {
        throw UsageError("run needs --out FILE");
    }

    World w = MainWindowWorld();
    w.Menu.N30 = !hideMonsters;
    if (const auto error = LoadWorld(w, inFile)) {
        err << error->Message() << "\n";
        return kExitFileError;
    }
    w.Timer1Interval = 1;
    if (seed) {
        w.Rng.Reseed(*seed);
    }
    // "Ничего не рисовать": the tick then skips its drawing step altogether.
    w.Menu.N40 = noDraw;

    RunnerHost host(err, seed);
    ProgressLine progress(err, options.progress, *ticks);
    host.SetProgress(&progress);
    for (std::uint64_t t = 0; t < *ticks; ++t) {
        RunTick(w, host);
        progress.Update(t + 1);
    }
    progress.Clear();

    if (const auto error = SaveWorld(w, *outFile)) {
        err << error->Message() << "\n";
        return kExitFileError;
    }
    PrintRunSummary(out, w, *ticks);
    return kExitOk;
}

int RunRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const ParsedOptions parsed = ParseOptions(args, 1,
                                              {{"--out", true},
                                               {"--underwater", false},
                                               {"--danger-line", false},
                                               {"--hide-monsters", false},
                                               {"--day", false},
                                               {"--palette", false}});
    if (parsed.help) {
        out << kUsage;
        return kExitOk;
    }
    if (parsed.positionals.size() != 1) {
        throw UsageError(parsed.positionals.empty()
                             ? "render needs the planet file to load"
                             : "render takes one planet file, got '" + parsed.positionals[1] + "'");
    }
    std::optional<std::string> outFile;
    World w = MainWindowWorld();
    for (const auto& [name, value] : parsed.options) {
        if (name == "--out") {
            outFile = value;
        } else if (name == "--underwater") {
            w.Menu.N5 = true;
        } else if (name == "--danger-line") {
            w.Menu.N41 = true;
        } else if (name == "--hide-monsters") {
            w.Menu.N30 = false;
        } else if (name == "--day") {
            w.Menu.N19 = true;
        } else if (name == "--palette") {
            w.ShowPalette = 1;
        }
    }
    if (!outFile || outFile->empty()) {
        throw UsageError("render needs --out PICTURE.bmp");
    }
    const MenuMarks display = w.Menu;
    if (const auto error = LoadWorld(w, parsed.positionals.front())) {
        err << error->Message() << "\n";
        return kExitFileError;
    }
    // The file brings its own "Показывать подводный мир"; --underwater ticks it in any case.
    w.Menu.N5 = w.Menu.N5 || display.N5;

    // Composing needs fonts, which need a Qt application; a display it does not need.
    std::optional<QGuiApplication> app;
    static int argc = 1;
    static char name[] = "tirhan-sim";
    static char* argv[] = {name, nullptr};
    if (QGuiApplication::instance() == nullptr) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // The platform's notes on a headless environment (no runtime folder, no display) are
        // not the user's concern here; errors still come through.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtCriticalMsg || type == QtFatalMsg) {
                std::fprintf(stderr, "%s\n", qPrintable(text));
            }
        });
        app.emplace(argc, argv);
    }
    w.SourceDir = SourceDirFor(std::filesystem::read_symlink("/proc/self/exe").string());

    Scene scene;
    const std::vector<std::string> errors = scene.LoadDaytimePictures(w.SourceDir, w.Menu.N19);
    for (const std::string& error : errors) {
        err << error << "\n";
    }
    if (!errors.empty()) {
        return kExitFileError;
    }
    RunnerHost host(err, std::nullopt);
    scene.InitPage(w, host);
    if (!SaveBitmap(scene.Image(), *outFile)) {
        err << "Не удаётся записать рисунок в файл \"" << *outFile << "\"\n";
        return kExitFileError;
    }
    return kExitOk;
}

}  // namespace

int RunTirhanSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                 const RunnerOptions& options) {
    if (args.empty()) {
        err << kUsage;
        return kExitUsage;
    }
    const std::string& command = args.front();
    try {
        if (command == "help" || command == "--help" || command == "-h") {
            out << kUsage;
            return kExitOk;
        }
        if (command == "--version") {
            out << kProgramName << ' ' << TIRHAN_VERSION << '\n';
            return kExitOk;
        }
        if (command == "new") {
            return RunNew(args, out, err);
        }
        if (command == "run") {
            return RunRun(args, out, err, options);
        }
        if (command == "render") {
            return RunRender(args, out, err);
        }
        throw UsageError("unknown command '" + command + "'");
    } catch (const UsageError& e) {
        PrintUsageError(err, e.what());
        return kExitUsage;
    }
}

}  // namespace tirhan
