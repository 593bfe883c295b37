#include "tools/sweep_plan.h"

#include <charconv>

#include "sim/number_text.h"
#include "sim/settings.h"
#include "tools/usage.h"

namespace tirhan {

namespace {

// The start values that --vary takes beside the settings.
const std::vector<std::string_view> kStartNames = {"food", "max-size"};

std::string AppendFixed(double v) {
    char digits[64];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, 4).ptr;
    return std::string(digits, end);
}

std::string Joined(const std::vector<std::string>& values) {
    std::string text;
    for (const std::string& v : values) {
        text += (text.empty() ? "" : ",") + v;
    }
    return text;
}

// A word as a POSIX shell reads it back.
std::string Quoted(const std::string& word) {
    const bool plain = !word.empty() && word.find_first_not_of(
                                            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                            "0123456789-_=+/.,:%@") == std::string::npos;
    if (plain) {
        return word;
    }
    std::string text = "'";
    for (const char c : word) {
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return text + "'";
}

std::uint64_t AtLeastOne(const std::string& value, std::string_view option) {
    const std::uint64_t n = ParseUnsigned64(value, option);
    if (n == 0) {
        throw UsageError("option '" + std::string(option) + "' needs at least 1");
    }
    return n;
}

}  // namespace

SweepPoint MakePoint(const SweepPlan& sweep, std::uint64_t combination) {
    std::vector<std::size_t> choice(sweep.axes.size());
    for (std::size_t a = sweep.axes.size(); a-- > 0;) {
        choice[a] = combination % sweep.axes[a].values.size();
        combination /= sweep.axes[a].values.size();
    }
    SweepPoint p;
    StartFields fields = sweep.start;
    std::vector<SettingValue> varied;
    std::string where;  // the varied start values, for a refusal
    for (std::size_t a = 0; a < sweep.axes.size(); ++a) {
        const std::string& name = sweep.axes[a].name;
        const std::string& value = sweep.axes[a].values[choice[a]];
        if (name == "food") {
            fields.food = value;
            where += " " + name + "=" + value;
        } else if (name == "max-size") {
            fields.maxSize = value;
            where += " " + name + "=" + value;
        } else {
            varied.push_back({name, value});
        }
    }
    const StartCheck check = CheckStartFields(fields);
    if (!check.values) {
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

SweepPlan ParseSweep(const std::vector<std::string>& args, bool& help) {
    const ParsedOptions parsed = ParseOptions(args, 1, CommandTableOf("sweep").options);
    help = parsed.help;
    SweepPlan sweep;
    sweep.args = args;
    if (help) {
        return sweep;
    }
    if (!parsed.positionals.empty()) {
        throw UsageError("unexpected argument '" + parsed.positionals.front() +
                         "' (sweep seeds its own worlds)");
    }
    bool ticksGiven = false;
    for (const auto& [name, value] : parsed.options) {
        if (name == "--vary") {
            const SettingValue s = ParseSettingAssignment(value, name, kStartNames);
            for (const SweepAxis& a : sweep.axes) {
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
            sweep.replicates = AtLeastOne(value, name);
        } else if (name == "--ticks") {
            sweep.run.ticks = ParseUnsigned64(value, name);
            ticksGiven = true;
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
            sweep.run.csvEvery = AtLeastOne(value, name);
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
        } else if (name == "--resume") {
            sweep.resume = true;
        } else if (name == "--replace") {
            sweep.replace = true;
        }
    }
    if (!ticksGiven) {
        throw UsageError("sweep needs --ticks N");
    }
    if (sweep.outDir.empty()) {
        throw UsageError("sweep needs --out DIR");
    }
    for (const SweepAxis& a : sweep.axes) {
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
    // The start values every run shares: a fault there is the fault of --counts, whatever the
    // grid varies.
    if (const StartCheck base = CheckStartFields(sweep.start); !base.values) {
        throw UsageError("--counts: " + base.message);
    }

    // The grid, checked whole before anything is written.
    for (const SweepAxis& a : sweep.axes) {
        if (sweep.combinations > UINT32_MAX / a.values.size()) {
            throw UsageError("the grid is too large (more than " + std::to_string(UINT32_MAX) +
                             " runs)");
        }
        sweep.combinations *= a.values.size();
    }
    if (sweep.combinations > UINT32_MAX / sweep.replicates) {
        throw UsageError("the grid is too large (more than " + std::to_string(UINT32_MAX) +
                         " runs)");
    }
    sweep.total = sweep.combinations * sweep.replicates;
    for (std::uint64_t c = 0; c < sweep.combinations; ++c) {
        MakePoint(sweep, c);
    }
    return sweep;
}

std::string RunsHeader(const SweepPlan& sweep) {
    std::string header = "index";
    for (const SweepAxis& a : sweep.axes) {
        header += "," + a.name;
    }
    header += ",replicate,seed,ticks,stop,creatures,mean_colour,sd_colour";
    for (int c = 0; c < kObservedColors; ++c) {
        header += ",share_c" + std::to_string(c);
    }
    return header + "\r\n";
}

std::string RunsRow(std::uint64_t index, std::uint64_t replicate, std::uint64_t seed,
                    const SweepPoint& p, const RunOutcome& o) {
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

std::string SeriesName(std::uint64_t index, std::uint64_t total) {
    const std::size_t width = std::to_string(total == 0 ? 0 : total - 1).size();
    std::string digits = std::to_string(index);
    return "run-" + std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits +
           ".csv";
}

std::string ManifestText(const SweepPlan& sweep) {
    std::string text =
        "# The sweep this folder holds. A resumed sweep must agree with every line but the "
        "command.\n";
    text += "program = tirhan-sim " TIRHAN_VERSION "\n";
    std::string command = "sweep";
    for (std::size_t i = 1; i < sweep.args.size(); ++i) {
        const std::string& a = sweep.args[i];
        if (a == "--resume" || a == "--replace" || a.starts_with("--jobs=") ||
            a.starts_with("--out=")) {
            continue;
        }
        if ((a == "--jobs" || a == "--out") && i + 1 < sweep.args.size()) {
            ++i;
            continue;
        }
        command += " " + Quoted(a);
    }
    text += "command = " + command + "\n";
    std::vector<std::string> counts(sweep.start.counts.begin(), sweep.start.counts.end());
    text += "counts = " + Joined(counts) + "\n";
    text += "food = " + sweep.start.food + "\n";
    text += "max-size = " + sweep.start.maxSize + "\n";
    text += std::string("strict = ") + (sweep.strict ? "1" : "0") + "\n";
    for (const SettingValue& s : sweep.fixed) {
        text += "set = " + s.name + "=" + s.value + "\n";
    }
    for (const SweepAxis& a : sweep.axes) {
        text += "vary = " + a.name + "=" + Joined(a.values) + "\n";
    }
    text += "replicates = " + std::to_string(sweep.replicates) + "\n";
    text += "seed = " + std::to_string(sweep.seed) + " (run I: seed + I modulo 2^64)\n";
    text += "ticks = " + std::to_string(sweep.run.ticks) + "\n";
    for (const StopCondition& c : sweep.run.until) {
        text += "until = " + c.text + "\n";
    }
    text += "csv-every = " + std::to_string(sweep.run.csvEvery) + "\n";
    text += "shard = " + std::to_string(sweep.shard) + "/" + std::to_string(sweep.shards) + "\n";
    text += "runs = " + std::to_string(sweep.total) + "\n";
    return text;
}

std::string ResumeCommand(const SweepPlan& sweep) {
    std::string command = "tirhan-sim";
    for (const std::string& a : sweep.args) {
        command += " " + Quoted(a);
    }
    if (!sweep.resume) {
        command += " --resume";
    }
    return command;
}

}  // namespace tirhan
