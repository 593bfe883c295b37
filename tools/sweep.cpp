#include "tools/sweep.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <mutex>
#include <optional>
#include <ostream>
#include <thread>

#include "persist/file_system.h"
#include "persist/planet_file.h"
#include "sim/number_text.h"
#include "sim/settings.h"
#include "sim/start_input.h"
#include "sim/work_pool.h"
#include "tools/experiment.h"
#include "tools/options.h"
#include "tools/progress.h"
#include "tools/runner.h"
#include "tools/usage.h"

namespace tirhan {

namespace fs = std::filesystem;

namespace {

// The start values that --vary takes beside the settings.
const std::vector<std::string_view> kStartNames = {"food", "max-size"};

struct Axis {
    std::string name;
    std::vector<std::string> values;  // as written
};

struct Sweep {
    std::vector<Axis> axes;
    std::vector<SettingValue> fixed;  // --set, for every run
    StartFields start = DefaultStartFields();
    bool strict = true;
    std::uint64_t replicates = 1;
    std::uint64_t seed = 1;
    unsigned jobs = 0;
    RunPlan run;
    bool ticksGiven = false;
    std::uint64_t shard = 0;
    std::uint64_t shards = 1;
    std::string outDir;
};

// One point of the grid, ready to run.
struct Point {
    StartValues start;
    std::vector<SettingValue> settings;  // the fixed ones, then the varied ones
    std::vector<std::string> columns;    // the varied values, as stored
};

std::string AppendFixed(double v) {
    char digits[64];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, 4).ptr;
    return std::string(digits, end);
}

// The grid point `combination` (the last --vary varies fastest), checked: a value its control or
// the start dialog refuses is a UsageError.
Point MakePoint(const Sweep& sweep, std::uint64_t combination) {
    std::vector<std::size_t> choice(sweep.axes.size());
    for (std::size_t a = sweep.axes.size(); a-- > 0;) {
        choice[a] = combination % sweep.axes[a].values.size();
        combination /= sweep.axes[a].values.size();
    }
    Point p;
    StartFields fields = sweep.start;
    std::vector<SettingValue> varied;
    for (std::size_t a = 0; a < sweep.axes.size(); ++a) {
        const std::string& name = sweep.axes[a].name;
        const std::string& value = sweep.axes[a].values[choice[a]];
        if (name == "food") {
            fields.food = value;
        } else if (name == "max-size") {
            fields.maxSize = value;
        } else {
            varied.push_back({name, value});
        }
    }
    const StartCheck check = CheckStartFields(fields);
    if (!check.values) {
        std::string where;
        for (std::size_t a = 0; a < sweep.axes.size(); ++a) {
            const std::string& name = sweep.axes[a].name;
            if (name == "food" || name == "max-size") {
                where += " " + name + "=" + sweep.axes[a].values[choice[a]];
            }
        }
        throw UsageError("--vary" + where + ": " + check.message);
    }
    p.start = *check.values;
    World probe = MainWindowWorld();
    probe.MaxSize = p.start.maxSize;
    for (const SettingValue& s : sweep.fixed) {
        if (const auto refusal = CheckSetting(probe, s.name, s.value)) {
            throw UsageError("--set " + s.name + "=" + s.value + ": " + *refusal);
        }
        p.settings.push_back(s);
    }
    for (const SettingValue& s : varied) {
        if (const auto refusal = CheckSetting(probe, s.name, s.value)) {
            throw UsageError("--vary " + s.name + "=" + s.value + ": " + *refusal);
        }
        p.settings.push_back(s);
    }
    for (std::size_t a = 0; a < sweep.axes.size(); ++a) {
        const std::string& name = sweep.axes[a].name;
        if (name == "food") {
            p.columns.push_back(std::to_string(p.start.food));
        } else if (name == "max-size") {
            p.columns.push_back(std::to_string(p.start.maxSize));
        } else {
            p.columns.push_back(
                std::to_string(ParseDecimalInt32(sweep.axes[a].values[choice[a]]).value));
        }
    }
    return p;
}

Sweep ParseSweep(const std::vector<std::string>& args, bool& help) {
    const ParsedOptions parsed = ParseOptions(args, 1,
                                              {{"--vary", true},
                                               {"--set", true},
                                               {"--counts", true},
                                               {"--strict", false},
                                               {"--no-strict", false},
                                               {"--replicates", true},
                                               {"--ticks", true},
                                               {"--until", true},
                                               {"--seed", true},
                                               {"--jobs", true},
                                               {"--out", true},
                                               {"--csv-every", true},
                                               {"--shard", true}});
    help = parsed.help;
    Sweep sweep;
    if (help) {
        return sweep;
    }
    if (!parsed.positionals.empty()) {
        throw UsageError("unexpected argument '" + parsed.positionals.front() +
                         "' (sweep seeds its own worlds)");
    }
    for (const auto& [name, value] : parsed.options) {
        if (name == "--vary") {
            const SettingValue s = ParseSettingAssignment(value, name, kStartNames);
            for (const Axis& a : sweep.axes) {
                if (a.name == s.name) {
                    throw UsageError("option '--vary': '" + s.name + "' is varied twice");
                }
            }
            sweep.axes.push_back({s.name, SplitCommas(s.value)});
        } else if (name == "--set") {
            sweep.fixed.push_back(ParseSettingAssignment(value, name));
        } else if (name == "--counts") {
            const std::vector<std::string> entries = SplitCommas(value);
            if (entries.size() != sweep.start.counts.size()) {
                throw UsageError("--counts needs exactly 48 comma-separated entries, got " +
                                 std::to_string(entries.size()));
            }
            for (std::size_t c = 0; c < entries.size(); ++c) {
                sweep.start.counts[c] = entries[c];
            }
        } else if (name == "--strict" || name == "--no-strict") {
            sweep.strict = name == "--strict";
        } else if (name == "--replicates") {
            sweep.replicates = ParseUnsigned64(value, name);
            if (sweep.replicates == 0) {
                throw UsageError("option '--replicates' needs at least 1");
            }
        } else if (name == "--ticks") {
            sweep.run.ticks = ParseUnsigned64(value, name);
            sweep.ticksGiven = true;
        } else if (name == "--until") {
            sweep.run.until.push_back(ParseUntil(value));
        } else if (name == "--seed") {
            sweep.seed = ParseUnsigned64(value, name);
        } else if (name == "--jobs") {
            const std::uint64_t jobs = ParseUnsigned64(value, name);
            if (jobs == 0 || jobs > 4096) {
                throw UsageError("option '--jobs': '" + value + "' is not 1..4096");
            }
            sweep.jobs = static_cast<unsigned>(jobs);
        } else if (name == "--out") {
            sweep.outDir = value;
        } else if (name == "--csv-every") {
            sweep.run.csvEvery = ParseUnsigned64(value, name);
            if (sweep.run.csvEvery == 0) {
                throw UsageError("option '--csv-every' needs at least 1");
            }
        } else if (name == "--shard") {
            const auto slash = value.find('/');
            const auto k = ParseDecimalUnsigned(value.substr(0, slash));
            const auto n = slash == std::string::npos
                               ? ParsedNumber<std::uint64_t>{}
                               : ParseDecimalUnsigned(value.substr(slash + 1));
            if (slash == std::string::npos || !k || !n) {
                throw UsageError("option '--shard': '" + value + "' is not K/N");
            }
            if (n.value == 0 || k.value >= n.value) {
                throw UsageError("option '--shard': '" + value +
                                 "' needs N at least 1 and K below N");
            }
            sweep.shard = k.value;
            sweep.shards = n.value;
        }
    }
    if (!sweep.ticksGiven) {
        throw UsageError("sweep needs --ticks N");
    }
    if (sweep.outDir.empty()) {
        throw UsageError("sweep needs --out DIR");
    }
    for (const Axis& a : sweep.axes) {
        for (const std::string& v : a.values) {
            if (v.empty()) {
                throw UsageError("option '--vary': '" + a.name + "' has an empty value");
            }
        }
        for (const SettingValue& s : sweep.fixed) {
            if (s.name == a.name) {
                throw UsageError("'" + a.name + "' is both set and varied");
            }
        }
    }
    return sweep;
}

std::string RunsHeader(const Sweep& sweep) {
    std::string header = "index";
    for (const Axis& a : sweep.axes) {
        header += "," + a.name;
    }
    header += ",replicate,seed,ticks,stop,creatures,mean_colour,sd_colour";
    for (int c = 0; c < kObservedColors; ++c) {
        header += ",share_c" + std::to_string(c);
    }
    return header + "\r\n";
}

std::string RunsRow(std::uint64_t index, std::uint64_t replicate, std::uint64_t seed,
                    const Point& p, const RunOutcome& o) {
    std::string row = std::to_string(index);
    for (const std::string& c : p.columns) {
        row += "," + c;
    }
    row += "," + std::to_string(replicate) + "," + std::to_string(seed) + "," +
           std::to_string(o.ticksRun) + "," + o.stoppedBy + "," + std::to_string(o.last.creatures) +
           "," + AppendFixed(o.last.meanColour) + "," + AppendFixed(o.last.sdColour);
    for (const std::uint32_t count : o.last.counts) {
        row += ",";
        row += AppendFixed(o.last.creatures == 0 ? 0.0
                                                 : static_cast<double>(count) / o.last.creatures);
    }
    return row + "\r\n";
}

// The name of run `index`'s table: "run-" and the index, padded to the width of the last index.
std::string SeriesName(std::uint64_t index, std::uint64_t total) {
    const std::size_t width = std::to_string(total == 0 ? 0 : total - 1).size();
    std::string digits = std::to_string(index);
    return "run-" + std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits +
           ".csv";
}

// What one run leaves: its row, or why it failed.
struct Done {
    std::string row;
    std::string error;
};

}  // namespace

int RunSweep(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const RunnerOptions& options) {
    bool help = false;
    const Sweep sweep = ParseSweep(args, help);
    if (help) {
        out << Usage();
        return kExitOk;
    }

    // The grid, checked whole before anything is written.
    std::uint64_t combinations = 1;
    for (const Axis& a : sweep.axes) {
        if (combinations > UINT32_MAX / a.values.size()) {
            throw UsageError("the grid is too large");
        }
        combinations *= a.values.size();
    }
    if (combinations > UINT32_MAX / sweep.replicates) {
        throw UsageError("the grid is too large");
    }
    const std::uint64_t total = combinations * sweep.replicates;
    std::vector<Point> points;
    points.reserve(combinations);
    for (std::uint64_t c = 0; c < combinations; ++c) {
        points.push_back(MakePoint(sweep, c));
    }
    std::vector<std::uint64_t> mine;
    for (std::uint64_t i = sweep.shard; i < total; i += sweep.shards) {
        mine.push_back(i);
    }

    // The folder, made when it is not there.
    const fs::path dir = sweep.outDir;
    std::error_code error;
    const bool existed = fs::exists(dir, error);
    if (existed && !fs::is_directory(dir, error)) {
        throw UsageError("the output folder '" + sweep.outDir + "' is not a folder");
    }
    if (!existed && !fs::create_directories(dir, error)) {
        throw UsageError("cannot create the output folder '" + sweep.outDir +
                         "': " + (error ? error.message() : "unknown error"));
    }

    std::vector<Done> done(mine.size());
    std::vector<fs::path> written;
    std::mutex lock;
    std::condition_variable finished;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::size_t completed = 0;

    auto worker = [&] {
        while (!failed) {
            const std::size_t k = next++;
            if (k >= mine.size()) {
                return;
            }
            const std::uint64_t index = mine[k];
            const Point& p = points[index / sweep.replicates];
            const std::uint64_t seed = sweep.seed + index;  // modulo 2^64
            Done result;
            try {
                RunnerHost host(nullptr, seed);
                const NewPlan seeding{p.start, sweep.strict, seed, {}};
                const std::string planet = PlanetFileText(SeedNewWorld(seeding, host));
                World w = MainWindowWorld();
                if (const auto loadError = LoadWorldFromText(w, planet, "start")) {
                    throw std::runtime_error(loadError->Message());
                }
                PrepareLoadedWorld(w, {seed, false, false, p.settings});
                const fs::path file = dir / SeriesName(index, total);
                std::optional<FileReplacement> table;
                RunPlan plan = sweep.run;
                auto fail = [&](const std::string& cause) {
                    result.error = FileError{file.string(), 0, cause}.Message();
                };
                if (sweep.run.csvEvery != 0) {
                    table.emplace(file.string());
                    if (const auto openError = table->Open()) {
                        fail(*openError);
                    }
                    plan.csvOut = &*table;
                }
                if (result.error.empty()) {
                    const RunOutcome outcome = RunPlanned(w, host, plan);
                    result.row = RunsRow(index, index % sweep.replicates, seed, p, outcome);
                    if (outcome.csvError) {
                        fail(*outcome.csvError);
                    } else if (table) {
                        if (const auto commitError = table->Commit()) {
                            fail(*commitError);
                        } else {
                            const std::lock_guard<std::mutex> hold(lock);
                            written.push_back(file);
                        }
                    }
                }
            } catch (const std::exception& e) {
                result.error = std::string("run ") + std::to_string(index) + ": " + e.what();
            }
            const std::lock_guard<std::mutex> hold(lock);
            if (!result.error.empty()) {
                failed = true;
            }
            done[k] = std::move(result);
            ++completed;
            finished.notify_all();
        }
    };

    const unsigned cores = UsableCores();
    const std::size_t jobs = std::min<std::size_t>(sweep.jobs != 0 ? sweep.jobs : cores,
                                                   std::max<std::size_t>(1, mine.size()));
    ProgressLine progress(err, options.progress, mine.size(), "run");
    {
        std::vector<std::jthread> threads;
        for (std::size_t j = 0; j < jobs; ++j) {
            threads.emplace_back(worker);
        }
        std::unique_lock<std::mutex> hold(lock);
        while (completed < mine.size() && !failed) {
            finished.wait_for(hold, std::chrono::milliseconds(50));
            const std::size_t now = completed;
            hold.unlock();
            progress.Update(now);
            hold.lock();
        }
    }  // the threads end here, a failure's after the run each one has in hand
    progress.Clear();

    std::string firstError;
    for (const Done& d : done) {
        if (!d.error.empty()) {
            firstError = d.error;
            break;
        }
    }
    std::string runs = sweep.shard == 0 ? RunsHeader(sweep) : std::string();
    for (const Done& d : done) {
        runs += d.row;
    }
    const fs::path runsFile = dir / "runs.csv";
    if (firstError.empty()) {
        if (const auto writeError = ReplaceFile(runsFile.string(), runs)) {
            firstError = FileError{runsFile.string(), 0, *writeError}.Message();
        }
    }
    if (!firstError.empty()) {
        for (const fs::path& file : written) {
            fs::remove(file, error);
        }
        if (!existed) {
            fs::remove(dir, error);  // only when empty
        }
        err << firstError << "\n";
        return kExitFileError;
    }
    out << "Ran " << mine.size() << " of " << total << " runs into " << runsFile.string() << "\n";
    return kExitOk;
}

}  // namespace tirhan
