/*
 * Turns a plan file's text into a SweepPlan and back, and runs the lab command on such a file.
 * PlanReader goes through the text once, line by line; the section last opened decides whether a
 * key goes to Top or to InSection, and both write straight into the caller's plan. Defaults and
 * CheckPlan wait for the last line, when the whole plan is known. PlanText writes the same syntax
 * with the top keys ahead of the sections, since the reader has no way back to them. RunLab takes
 * the options, then the file, and hands the plan to RunSweepPlan.
 */
#include "tools/lab_plan.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>

#include "persist/file_system.h"
#include "persist/planet_file.h"
#include "sim/settings.h"
#include "tools/lab_tables.h"
#include "tools/options.h"
#include "tools/runner.h"
#include "tools/sweep.h"
#include "tools/usage.h"

namespace tirhan {

namespace {

// Takes off spaces and tabs only; a text of nothing else gives an empty view. The result points
// into the caller's text and must not outlive it.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool IsSetting(std::string_view name) {
    const auto& names = SettingNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Reads one plan file, line by line.
class PlanReader {
public:
    // Holds the caller's plan by reference, so a throw part way leaves in it the keys read up to
    // then.
    PlanReader(SweepPlan& sweep, const std::string& fileName) : sweep_(sweep), file_(fileName) {}

    void Read(std::string_view text) {
        if (text.starts_with("\xEF\xBB\xBF")) {
            text.remove_prefix(3);  // the mark some editors put before UTF-8 text
        }
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) {
                // A last line without a newline is read too; start then passes the size and the
                // loop ends.
                end = text.size();
            }
            std::string_view line = text.substr(start, end - start);
            if (line.ends_with('\r')) {
                line.remove_suffix(1);
            }
            // Blank and comment lines are counted as well, so the number in a message, from 1, is
            // the one an editor shows.
            ++line_;
            Line(Trimmed(line));
            start = end + 1;
        }
        if (!ticksGiven_) {
            Fail(0, "the plan needs 'ticks = N'");
        }
        // The flag decides, not the value: "name =" with nothing after it counts as given and
        // keeps the name empty, so an empty name written by PlanText is not read back as "lab".
        if (!nameGiven_ && sweep_.Lab()) {
            sweep_.name = "lab";
        }
        if (!everyGiven_ && sweep_.Lab()) {
            sweep_.run.csvEvery = kLabEvery;
        }
        try {
            // Comes after the defaults, so the plan is checked with the values it will run with.
            CheckPlan(sweep_);
        } catch (const UsageError& e) {
            Fail(0, e.what());
        }
    }

private:
    [[noreturn]] void Fail(std::int64_t line, const std::string& cause) const {
        throw UsageError(file_ + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " +
                         cause);
    }

    void Line(std::string_view line) {
        // '#' and ';' start a comment only as the first character of the trimmed line; further on
        // they are part of the value.
        if (line.empty() || line.front() == '#' || line.front() == ';') {
            return;
        }
        if (line.front() == '[') {
            OpenSection(line);
            return;
        }
        // Split at the first '=', so the value may hold others: "k = a=b" gives the key "k" and
        // the value "a=b".
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) {
            Fail(line_, "'" + std::string(line) + "' is not KEY = VALUE");
        }
        const std::string key(Trimmed(line.substr(0, eq)));
        const std::string value(Trimmed(line.substr(eq + 1)));
        if (key.empty()) {
            Fail(line_, "a line without a key before '='");
        }
        // The parsers called from Top and InSection do not know the file or line, so the position
        // is put in front here. InputRefused is rethrown as its own type to keep its exit code.
        try {
            if (section_ == Section::kTop) {
                Top(key, value);
            } else {
                InSection(key, value);
            }
        } catch (const UsageError& e) {
            Fail(line_, e.what());
        } catch (const InputRefused& e) {
            throw InputRefused(file_ + ":" + std::to_string(line_) + ": " + e.what(), e.Code());
        }
    }

    enum class Section { kTop, kSet, kVary, kCondition };

    void OpenSection(std::string_view line) {
        if (!line.ends_with(']')) {
            Fail(line_, "a section line ends with ']'");
        }
        const std::string inside(Trimmed(line.substr(1, line.size() - 2)));
        // Repeats are looked for since the last section line, so two conditions may both change
        // the same key.
        seen_.clear();
        if (inside == "set") {
            section_ = Section::kSet;
        } else if (inside == "vary") {
            section_ = Section::kVary;
        } else if (inside.starts_with("condition ") || inside == "condition") {
            section_ = Section::kCondition;
            SweepCondition c;
            // "condition" has 9 letters: "condition A" leaves " A", trimmed to "A". A bare
            // "condition" leaves an empty name, which goes to NameRefusal like any other.
            c.name = std::string(Trimmed(std::string_view(inside).substr(9)));
            if (const auto refusal = NameRefusal(c.name)) {
                Fail(line_, *refusal);
            }
            for (const SweepCondition& other : sweep_.conditions) {
                if (other.name == c.name) {
                    Fail(line_, "the condition '" + c.name + "' is given twice");
                }
            }
            // Appended as soon as the section opens, because InSection puts the key lines that
            // follow into conditions.back().
            sweep_.conditions.push_back(c);
        } else {
            Fail(line_, "unknown section '[" + inside + "]' (set, vary, condition NAME)");
        }
    }

    // A key given once only.
    void Once(const std::string& key) {
        if (const auto at = seen_.find(key); at != seen_.end()) {
            Fail(line_,
                 "'" + key + "' is given twice (first on line " + std::to_string(at->second) + ")");
        }
        seen_[key] = line_;
    }

    void Top(const std::string& key, const std::string& value) {
        // 'until' may be given many times; each line adds one more stop condition, in file order.
        if (key != "until") {
            Once(key);
        }
        if (key == "name") {
            for (const char c : value) {
                // char may be signed: without the cast the UTF-8 bytes from 0x80 up would be
                // negative, and a Russian name would be refused. A tab inside the name is below
                // 0x20 and is refused.
                if (static_cast<unsigned char>(c) < 0x20) {
                    throw UsageError("the name holds a control character");
                }
            }
            sweep_.name = value;
            nameGiven_ = true;
        } else if (key == "ticks") {
            sweep_.run.ticks = ParseUnsigned64(value, key);
            ticksGiven_ = true;
        } else if (key == "until") {
            sweep_.run.until.push_back(ParseUntil(value));
        } else if (key == "every") {
            sweep_.run.csvEvery = ParseUnsigned64(value, key);
            everyGiven_ = true;
        } else if (key == "csv-format") {
            sweep_.run.csvForm = ParseCsvForm(value, key);
        } else if (key == "replicates") {
            sweep_.replicates = ParseUnsigned64(value, key);
            if (sweep_.replicates == 0) {
                throw UsageError("'replicates' needs at least 1");
            }
            sweep_.replicatesGiven = true;
        } else if (key == "seed") {
            sweep_.seed = ParseUnsigned64(value, key);
        } else if (key == "seeds") {
            sweep_.seeds = ParseSeedList(value, key);
        } else if (key == "contrast-at") {
            // The list given here replaces the ticks the plan already held instead of adding to
            // them.
            sweep_.contrastTicks.clear();
            for (const std::string& t : SplitCommas(value)) {
                sweep_.contrastTicks.push_back(ParseUnsigned64(t, key));
            }
        } else if (key == "counts") {
            const std::vector<std::string> entries = SplitCommas(value);
            // The copy below writes into the plan's own entries without growing them, so the
            // number must match before it runs. The entries stay text here, as do food and
            // max-size.
            if (entries.size() != sweep_.start.counts.size()) {
                throw UsageError("counts needs exactly 48 comma-separated entries, got " +
                                 std::to_string(entries.size()));
            }
            std::copy(entries.begin(), entries.end(), sweep_.start.counts.begin());
        } else if (key == "food") {
            sweep_.start.food = value;
        } else if (key == "max-size") {
            sweep_.start.maxSize = value;
        } else if (key == "strict") {
            if (value != "0" && value != "1") {
                throw UsageError("'strict' is 0 or 1");
            }
            sweep_.strict = value == "1";
        } else {
            throw UsageError("unknown key '" + key +
                             "' (name, ticks, until, every, replicates, seed, seeds, "
                             "contrast-at, counts, food, max-size, strict)");
        }
    }

    void InSection(const std::string& key, const std::string& value) {
        Once(key);
        // Made anew for each key, so nothing that an earlier check did to the world carries over
        // into this one.
        World probe = MainWindowWorld();
        switch (section_) {
            case Section::kSet:
                if (!IsSetting(key)) {
                    ParseSettingAssignment(key + "=" + value, "[set]");  // throws the list
                }
                // The creatures' appetite depends on the size, which the plan may set later:
                // CheckPlan checks it on every point.
                if (key != "creature-appetite") {
                    if (const auto refusal = CheckSetting(probe, key, value)) {
                        throw UsageError(key + " = " + value + ": " + *refusal);
                    }
                }
                sweep_.fixed.push_back({key, value});
                break;
            case Section::kVary:
                // Checks the assignment, with food and max-size allowed besides the settings, and
                // then splits the value: "food = 10,20" becomes the axis food with the values 10
                // and 20. The single values are not put to CheckSetting here.
                ParseSettingAssignment(key + "=" + value, "[vary]", {"food", "max-size"});
                sweep_.axes.push_back({key, SplitCommas(value)});
                break;
            case Section::kCondition: {
                SweepCondition& c = sweep_.conditions.back();
                ParseSettingAssignment(key + "=" + value, "[condition " + c.name + "]",
                                       {"food", "max-size", "counts", "curve"});
                // For a plan "plans/a.ini" the value "c.txt" means "plans/c.txt", wherever the
                // program was started; an absolute path is taken as it is. The break keeps the key
                // itself from being added to the condition's values below.
                if (key == "curve") {
                    // A planet's curve, the file named from the plan's folder.
                    TakeCurve(c, (std::filesystem::path(file_).parent_path() / value).string());
                    break;
                }
                // food, max-size and counts are no settings, so CheckSetting is not asked about
                // them; they are stored as text with the rest.
                if (IsSetting(key) && key != "creature-appetite") {
                    if (const auto refusal = CheckSetting(probe, key, value)) {
                        throw UsageError(key + " = " + value + ": " + *refusal);
                    }
                }
                c.values.push_back({key, value});
                break;
            }
            // Line sends the keys before the first section to Top, so this case is not reached; it
            // completes the switch.
            case Section::kTop:
                break;
        }
    }

    SweepPlan& sweep_;
    std::string file_;
    std::int64_t line_ = 0;
    Section section_ = Section::kTop;
    std::map<std::string, std::int64_t> seen_;  // the keys of the section so far, by line
    bool ticksGiven_ = false;
    bool nameGiven_ = false;
    bool everyGiven_ = false;
};

}  // namespace

// Order, spacing and the two comment lines all count: merge compares plan.ini files by their
// bytes, so any change in them makes a different plan to it.
std::string PlanText(const SweepPlan& sweep) {
    std::string text =
        "# План опыта Тирхана: tirhan-sim lab ЭТОТ_ФАЙЛ --out ПАПКА.\n"
        "# Строки \"ключ = значение\"; строка с # — примечание. Первое условие — контрольное.\n";
    text += "name = " + sweep.name + "\n";
    text += "ticks = " + std::to_string(sweep.run.ticks) + "\n";
    for (const StopCondition& c : sweep.run.until) {
        text += "until = " + c.text + "\n";
    }
    text += "every = " + std::to_string(sweep.run.csvEvery) + "\n";
    // Written only for another form than Standard; when the key is absent, the reader leaves the
    // plan's form as it was.
    if (sweep.run.csvForm != CsvForm::Standard) {
        text += std::string("csv-format = ") + CsvFormName(sweep.run.csvForm) + "\n";
    }
    text += "replicates = " + std::to_string(sweep.replicates) + "\n";
    // Only one of the two keys is written: a list of seeds takes the place of the single seed.
    if (sweep.seeds.empty()) {
        text += "seed = " + std::to_string(sweep.seed) + "\n";
    } else {
        text += "seeds = " + CommaList(sweep.seeds) + "\n";
    }
    if (!sweep.contrastTicks.empty()) {
        text += "contrast-at = " + CommaList(sweep.contrastTicks) + "\n";
    }
    text +=
        "counts = " +
        CommaList(std::vector<std::string>(sweep.start.counts.begin(), sweep.start.counts.end())) +
        "\n";
    text += "food = " + sweep.start.food + "\n";
    text += "max-size = " + sweep.start.maxSize + "\n";
    text += std::string("strict = ") + (sweep.strict ? "1" : "0") + "\n";
    // An empty [set] or [vary] is left out, heading and all. The conditions below keep their
    // order, because the first one is the reference.
    if (!sweep.fixed.empty()) {
        text += "\n[set]\n";
        for (const SettingValue& s : sweep.fixed) {
            text += s.name + " = " + s.value + "\n";
        }
    }
    if (!sweep.axes.empty()) {
        text += "\n[vary]\n";
        for (const SweepAxis& a : sweep.axes) {
            text += a.name + " = " + CommaList(a.values) + "\n";
        }
    }
    for (const SweepCondition& c : sweep.conditions) {
        text += "\n[condition " + c.name + "]\n";
        for (const SettingValue& s : c.values) {
            text += s.name + " = " + s.value + "\n";
        }
    }
    return text;
}

void ReadPlanText(SweepPlan& sweep, std::string_view text, const std::string& fileName) {
    PlanReader(sweep, fileName).Read(text);
}

int RunLab(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           const RunnerOptions& options) {
    const ParsedOptions parsed = ParseOptions(args, 1, CommandTableOf("lab").options);
    if (parsed.help) {
        out << CommandUsage("lab");
        return kExitOk;
    }
    if (parsed.positionals.size() != 1) {
        throw UsageError(parsed.positionals.empty()
                             ? "lab needs a plan file"
                             : "unexpected argument '" + parsed.positionals[1] + "'");
    }
    SweepPlan sweep;
    sweep.args = args;
    // The options go into the plan before the file, so CheckPlan, at the end of ReadPlanText, sees
    // both together.
    for (const auto& [name, value] : parsed.options) {
        ReadRunOption(sweep, name, value);
    }
    if (sweep.outDir.empty()) {
        throw UsageError("lab needs --out DIR");
    }
    const std::string& file = parsed.positionals.front();
    std::string why;
    const std::optional<std::string> text = ReadWholeFile(file, why);
    if (!text) {
        throw InputRefused(FileError{file, 0, why}.Message(), kExitFileError);
    }
    // The file's name serves the messages and also gives the folder from which curve files are
    // found.
    ReadPlanText(sweep, *text, file);
    return RunSweepPlan(sweep, out, err, options);
}

}  // namespace tirhan
