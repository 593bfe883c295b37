/*
 * Turns a sweep's options into a checked plan, and a run's index into its grid point, its seed and
 * its row of text. ParseSweep collects the options and hands the plan to CheckPlan, which settles
 * the replicates, then the numbers of combinations, groups and runs, and last builds every group
 * once with MakePoint to prove the grid valid. MakePoint and SeedOf divide by those numbers, so
 * they give right answers only for a plan that CheckPlan has passed. A fault in the input leaves
 * as a UsageError that names the option or condition at fault.
 */
#include "tools/sweep_plan.h"

#include <algorithm>
#include <charconv>

#include "sim/number_text.h"
#include "sim/settings.h"
#include "tools/lab_rows.h"
#include "tools/usage.h"

namespace tirhan {

namespace {

// The start values that --vary takes beside the settings.
const std::vector<std::string_view> kStartNames = {"food", "max-size"};

}  // namespace

// std::to_chars ignores the locale, so the decimal sign stays a point everywhere: 0.5 gives
// 0.5000. The number has to fit the 64 characters.
std::string FixedText(double v) {
    char digits[64];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, v, std::chars_format::fixed, 4).ptr;
    return std::string(digits, end);
}

std::string CommaList(const std::vector<std::string>& values) {
    std::string text;
    for (const std::string& v : values) {
        text += (text.empty() ? "" : ",") + v;
    }
    return text;
}

std::string CommaList(const std::vector<std::uint64_t>& numbers) {
    std::vector<std::string> texts;
    for (const std::uint64_t n : numbers) {
        texts.push_back(std::to_string(n));
    }
    return CommaList(texts);
}

namespace {

// Zero is refused because the replicates are a divisor, and because a csvEvery of 0 is how
// ParseSweep recognises that no interval was given.
std::uint64_t AtLeastOne(const std::string& value, std::string_view option) {
    const std::uint64_t n = ParseUnsigned64(value, option);
    if (n == 0) {
        throw UsageError("option '" + std::string(option) + "' needs at least 1");
    }
    return n;
}

}  // namespace

std::uint64_t SweepPlan::SeedOf(std::uint64_t index) const {
    const std::uint64_t r = ReplicateOf(index);
    if (!seeds.empty()) {
        // The index stays inside the list because CheckPlan sets the replicates to the list's
        // length.
        return seeds[r];
    }
    // With seed 10 and 3 replicates, run 4 is replicate 1: a plain sweep seeds it with 14, a lab
    // with 11, the same as run 1.
    return seed + (Lab() ? r : index);  // modulo 2^64
}

// The point is built in layers: the sweep's start values, then the condition's, then the varied
// ones, and the settings in the same order. The group must be below sweep.groups, or the condition
// looked up does not exist.
SweepPoint MakePoint(const SweepPlan& sweep, std::uint64_t group) {
    const SweepCondition* condition =
        sweep.Lab() ? &sweep.conditions[group / sweep.combinations] : nullptr;
    std::uint64_t combination = group % sweep.combinations;
    std::vector<std::size_t> choice(sweep.axes.size());
    // The combination is read as a number with one digit per axis, the last axis being the lowest
    // digit. With axes of 2 and 3 values, combination 4 gives 4 % 3 = 1 for the last axis and 4 /
    // 3 = 1 for the first.
    for (std::size_t a = sweep.axes.size(); a-- > 0;) {
        choice[a] = combination % sweep.axes[a].values.size();
        combination /= sweep.axes[a].values.size();
    }
    SweepPoint p;
    StartFields fields = sweep.start;
    std::vector<SettingValue> own;     // the condition's settings
    std::vector<SettingValue> varied;  // the grid point's
    std::string where;                 // the start values changed, for a refusal
    const std::string conditionWhere =
        condition != nullptr ? "--condition " + condition->name + ":" : std::string();
    if (condition != nullptr) {
        where = conditionWhere;
        // Start values overwrite the copied fields and are noted for a refusal's message.
        // Everything else is a setting and waits in its own list, because settings are checked
        // only once the start values are known.
        for (const SettingValue& s : condition->values) {
            if (s.name == "food") {
                fields.food = s.value;
            } else if (s.name == "max-size") {
                fields.maxSize = s.value;
            } else if (s.name == "counts") {
                const std::vector<std::string> entries = SplitCommas(s.value);
                // The copy has no bound of its own: CheckPlan has to have refused a list of the
                // wrong length before this.
                std::copy(entries.begin(), entries.end(), fields.counts.begin());
            } else {
                own.push_back(s);
                continue;
            }
            where += " " + s.name + "=" + s.value;
        }
    }
    for (std::size_t a = 0; a < sweep.axes.size(); ++a) {
        const std::string& name = sweep.axes[a].name;
        const std::string& value = sweep.axes[a].values[choice[a]];
        if (name == "food") {
            fields.food = value;
            where += " --vary " + name + "=" + value;
        } else if (name == "max-size") {
            fields.maxSize = value;
            where += " --vary " + name + "=" + value;
        } else {
            varied.push_back({name, value});
        }
    }
    // The fields are checked together, after the last change to them. A refusal names the changed
    // start values, without the leading space that a list of --vary alone begins with, or --counts
    // when nothing was changed.
    const StartCheck check = CheckStartFields(fields);
    if (!check.values) {
        throw UsageError(
            (where.empty() ? std::string("--counts") : where.substr(where[0] == ' ' ? 1 : 0)) +
            ": " + check.message);
    }
    p.start = *check.values;
    World probe = MainWindowWorld();
    // Settings are checked against a world with this point's own max-size, so this has to come
    // before the first check.
    probe.MaxSize = p.start.maxSize;
    auto take = [&](const std::vector<SettingValue>& list, const std::string& option) {
        for (const SettingValue& s : list) {
            if (const auto refusal = CheckSetting(probe, s.name, s.value)) {
                throw UsageError(option + s.name + "=" + s.value + ": " + *refusal);
            }
            p.settings.push_back(s);
        }
    };
    // A condition may name a setting that --set names too. Both then stand in the list, the
    // condition's after the fixed one. A varied name cannot repeat either, as CheckPlan refuses
    // that.
    take(sweep.fixed, "--set ");
    take(own, conditionWhere.empty() ? std::string() : conditionWhere + " ");
    take(varied, "--vary ");
    p.group = condition != nullptr ? condition->name : std::string();
    for (std::size_t a = 0; a < sweep.axes.size(); ++a) {
        const std::string& name = sweep.axes[a].name;
        if (name == "food") {
            p.columns.push_back(std::to_string(p.start.food));
        } else if (name == "max-size") {
            p.columns.push_back(std::to_string(p.start.maxSize));
        } else {
            // The table gets the parsed number instead of the text, so a value written 07 appears
            // as 7.
            p.columns.push_back(
                std::to_string(ParseDecimalInt32(sweep.axes[a].values[choice[a]]).value));
        }
        // The label is the condition's name followed by each varied value, such as "dry food=5".
        if (condition != nullptr) {
            p.group += " " + name + "=" + p.columns.back();
        }
    }
    return p;
}

// A plan returned for --help is unchecked and holds just the arguments, so the caller has to look
// at `help` before using it.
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
    bool nameGiven = false;
    // The options are taken in the order given. --vary, --set, --condition and --until add to
    // their lists, while for the others a later value replaces an earlier one.
    for (const auto& [name, value] : parsed.options) {
        if (name == "--vary") {
            const SettingValue s = ParseSettingAssignment(value, name, kStartNames);
            sweep.axes.push_back({s.name, SplitCommas(s.value)});
        } else if (name == "--set") {
            sweep.fixed.push_back(ParseSettingAssignment(value, name));
        } else if (name == "--condition") {
            sweep.conditions.push_back(ParseCondition(value));
        } else if (name == "--seeds") {
            sweep.seeds = ParseSeedList(value, name);
        } else if (name == "--contrast-at") {
            // Without this a repeated --contrast-at would join its ticks to the earlier ones, and
            // CheckPlan would refuse them if they did not rise.
            sweep.contrastTicks.clear();
            for (const std::string& t : SplitCommas(value)) {
                sweep.contrastTicks.push_back(ParseUnsigned64(t, name));
            }
        } else if (name == "--name") {
            sweep.name = value;
            nameGiven = true;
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
            sweep.replicatesGiven = true;
        } else if (name == "--ticks") {
            sweep.run.ticks = ParseUnsigned64(value, name);
            ticksGiven = true;
        } else if (name == "--until") {
            sweep.run.until.push_back(ParseUntil(value));
        } else if (name == "--seed") {
            sweep.seed = ParseUnsigned64(value, name);
        } else if (name == "--csv-every") {
            sweep.run.csvEvery = AtLeastOne(value, name);
        } else if (name == "--csv-format") {
            sweep.run.csvForm = ParseCsvForm(value, name);
        } else {
            // ReadRunOption passes over a name it does not know without a word, so a new option
            // needs a branch here or there to have an effect.
            ReadRunOption(sweep, name, value);
        }
    }
    if (!ticksGiven) {
        throw UsageError("sweep needs --ticks N");
    }
    if (sweep.outDir.empty()) {
        throw UsageError("sweep needs --out DIR");
    }
    // Whether this is a lab is known only after the last option, as a --condition may stand
    // anywhere on the line.
    if (sweep.Lab() && !nameGiven) {
        sweep.name = "lab";
    }
    // This comes before CheckPlan, which refuses a lab whose interval is still 0.
    if (sweep.Lab() && sweep.run.csvEvery == 0) {
        sweep.run.csvEvery = kLabEvery;
    }
    CheckPlan(sweep);
    return sweep;
}

void ReadRunOption(SweepPlan& sweep, const std::string& name, const std::string& value) {
    if (name == "--jobs") {
        const std::uint64_t jobs = ParseUnsigned64(value, name);
        // The upper limit also keeps the number within an unsigned int for the cast below.
        if (jobs == 0 || jobs > 4096) {
            throw UsageError("option '--jobs': '" + value + "' is not 1..4096");
        }
        sweep.jobs = static_cast<unsigned>(jobs);
    } else if (name == "--out") {
        sweep.outDir = value;
    } else if (name == "--shard") {
        const auto slash = value.find('/');
        const auto k = ParseDecimalUnsigned(value.substr(0, slash));
        // Without a slash, slash + 1 would wrap round to 0 and read the whole text as N, so an
        // empty result stands in until the test below refuses the value.
        const auto n = slash == std::string::npos ? ParsedNumber<std::uint64_t>{}
                                                  : ParseDecimalUnsigned(value.substr(slash + 1));
        if (slash == std::string::npos || !k || !n) {
            throw UsageError("option '--shard': '" + value + "' is not K/N");
        }
        // Shards count from 0: 0/3, 1/3 and 2/3 are the three parts, and 3/3 is refused. N is a
        // divisor in SweepPlan::Mine, so it cannot be 0.
        if (n.value == 0 || k.value >= n.value) {
            throw UsageError("option '--shard': '" + value + "' needs N at least 1 and K below N");
        }
        sweep.shard = k.value;
        sweep.shards = n.value;
    } else if (name == "--resume") {
        sweep.resume = true;
    } else if (name == "--replace") {
        sweep.replace = true;
    }
}

// Besides checking, this fills in the replicates of a seed list and the three counts. The cheap
// checks of names and values come first, because the grid's size and points rely on them.
void CheckPlan(SweepPlan& sweep) {
    for (std::size_t a = 0; a < sweep.axes.size(); ++a) {
        // Comparing with the earlier axes alone meets each pair once.
        for (std::size_t b = 0; b < a; ++b) {
            if (sweep.axes[b].name == sweep.axes[a].name) {
                throw UsageError("option '--vary': '" + sweep.axes[a].name + "' is varied twice");
            }
        }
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
    for (std::size_t i = 0; i < sweep.conditions.size(); ++i) {
        const SweepCondition& c = sweep.conditions[i];
        for (std::size_t j = 0; j < i; ++j) {
            if (sweep.conditions[j].name == c.name) {
                throw UsageError("option '--condition': the name '" + c.name + "' is given twice");
            }
        }
        for (std::size_t v = 0; v < c.values.size(); ++v) {
            const SettingValue& s = c.values[v];
            for (std::size_t u = 0; u < v; ++u) {
                if (c.values[u].name == s.name) {
                    throw UsageError("--condition " + c.name + ": '" + s.name + "' is given twice");
                }
            }
            if (s.value.empty()) {
                throw UsageError("--condition " + c.name + ": '" + s.name + "' has an empty value");
            }
            // MakePoint copies these entries into a fixed number of places, so the length has to
            // be right here.
            if (s.name == "counts" && SplitCommas(s.value).size() != kObservedColors) {
                throw UsageError("--condition " + c.name +
                                 ": counts needs exactly 48 comma-separated entries, got " +
                                 std::to_string(SplitCommas(s.value).size()));
            }
            for (const SweepAxis& a : sweep.axes) {
                if (a.name == s.name) {
                    throw UsageError("--condition " + c.name + ": '" + s.name +
                                     "' is varied as well");
                }
            }
        }
    }
    if (!sweep.seeds.empty()) {
        // The replicates start at 1 even when nobody asked for them, so only the flag can tell a
        // contradiction from the default. Three seeds without --replicates give 3 replicates; with
        // --replicates 2 they are refused.
        if (sweep.replicatesGiven && sweep.replicates != sweep.seeds.size()) {
            throw UsageError("option '--seeds': " + std::to_string(sweep.seeds.size()) +
                             " seeds for " + std::to_string(sweep.replicates) + " replicates");
        }
        sweep.replicates = sweep.seeds.size();
    }
    if (!sweep.contrastTicks.empty() && !sweep.Lab()) {
        throw UsageError("option '--contrast-at' needs conditions (--condition)");
    }
    for (std::size_t i = 1; i < sweep.contrastTicks.size(); ++i) {
        // Equal neighbours are refused too, so no tick is compared twice.
        if (sweep.contrastTicks[i] <= sweep.contrastTicks[i - 1]) {
            throw UsageError("option '--contrast-at': the ticks must rise");
        }
    }
    if (sweep.Lab() && sweep.run.csvEvery == 0) {
        throw UsageError(
            "a lab compares its runs by their tables: it needs every K ticks, K at "
            "least 1");
    }
    // The start values every run shares: a fault there is the fault of --counts, whatever the
    // grid varies.
    if (const StartCheck base = CheckStartFields(sweep.start); !base.values) {
        throw UsageError("--counts: " + base.message);
    }

    // The grid, checked whole before anything is written.
    sweep.combinations = 1;
    for (const SweepAxis& a : sweep.axes) {
        // Dividing the limit first avoids a product that could overflow. With 70000 combinations
        // so far and an axis of 70000 values, the quotient is 61356, so the grid is refused before
        // multiplying. An axis needs at least one value here.
        if (sweep.combinations > UINT32_MAX / a.values.size()) {
            throw UsageError("the grid is too large (more than " + std::to_string(UINT32_MAX) +
                             " runs)");
        }
        sweep.combinations *= a.values.size();
    }
    // A plain sweep counts as having one condition, so its groups are simply its grid points.
    sweep.groups = sweep.combinations * std::max<std::uint64_t>(1, sweep.conditions.size());
    // A replicate count above UINT32_MAX makes the quotient 0, which is below any number of
    // groups, so it is refused as well.
    if (sweep.groups > UINT32_MAX / sweep.replicates) {
        throw UsageError("the grid is too large (more than " + std::to_string(UINT32_MAX) +
                         " runs)");
    }
    sweep.total = sweep.groups * sweep.replicates;
    for (std::uint64_t g = 0; g < sweep.groups; ++g) {
        // The point itself is thrown away: the call is made for the UsageError it may raise.
        // Replicates share their point, so the work grows with the groups and not with the runs.
        MakePoint(sweep, g);
    }
}

std::string RunsHeader(const SweepPlan& sweep) {
    if (sweep.Lab()) {
        return LabRunsHeader();
    }
    // The columns must keep the order in which RunsRow writes its cells, with the varied values
    // between the index and the replicate.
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

// The caller supplies the replicate and seed that belong to the index; nothing here compares them
// with the plan.
std::string RunsRow(std::uint64_t index, std::uint64_t replicate, std::uint64_t seed,
                    const SweepPoint& p, const RunOutcome& o) {
    std::string row = std::to_string(index);
    for (const std::string& c : p.columns) {
        row += "," + c;
    }
    row += "," + std::to_string(replicate) + "," + std::to_string(seed) + "," +
           std::to_string(o.ticksRun) + "," + o.stoppedBy + "," + std::to_string(o.last.creatures) +
           ",";
    // A population that died out has no mean colour: the cells stay empty.
    if (o.last.creatures != 0) {
        row += FixedText(o.last.meanColour) + "," + FixedText(o.last.sdColour);
    } else {
        // One comma is enough for two empty cells, since the comma before the mean was written
        // above.
        row += ",";
    }
    for (const std::uint32_t count : o.last.counts) {
        row += ",";
        // An extinct population gets shares of 0.0000, which avoids dividing 0 by 0 and keeps the
        // number of cells the same in every row.
        row +=
            FixedText(o.last.creatures == 0 ? 0.0 : static_cast<double>(count) / o.last.creatures);
    }
    return row + "\r\n";
}

std::string SeriesName(std::uint64_t index, std::uint64_t total) {
    // The width comes from the last index, not from the total: with 100 runs the last is 99, so
    // run 7 is run-07.csv, and with 101 runs it is run-007.csv. Equal widths make the names sort
    // in index order.
    const std::size_t width = std::to_string(total == 0 ? 0 : total - 1).size();
    std::string digits = std::to_string(index);
    // An index wider than the last one is written in full, as the test keeps the unsigned
    // subtraction from wrapping round.
    return "run-" + std::string(width > digits.size() ? width - digits.size() : 0, '0') + digits +
           ".csv";
}

}  // namespace tirhan
