// The manifest of a sweep's folder and the command that resumes it (tools/sweep_plan.h).
#include <string>
#include <string_view>
#include <vector>

#include "tools/sweep_plan.h"

namespace tirhan {

namespace {

// A word as a POSIX shell reads it back.
std::string Quoted(const std::string& word) {
    // The empty word fails this test too: left bare, it would vanish from the command line.
    const bool plain = !word.empty() && word.find_first_not_of(
                                            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                            "0123456789-_=+/.,:%@") == std::string::npos;
    if (plain) {
        return word;
    }
    std::string text = "'";
    for (const char c : word) {
        // Nothing can be escaped inside single quotes, so a quote closes the text, adds an escaped
        // quote and opens it again: it's becomes 'it'\''s'.
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return text + "'";
}

}  // namespace

// The values go in as the plan holds them, without being brought to one form, so a vary value
// written 07 gives another line than 7. Changing the wording or order of a line makes folders
// written before the change disagree with the same sweep.
std::string ManifestText(const SweepPlan& sweep, const std::string& started, unsigned cores) {
    std::string text =
        "# The sweep this folder holds. A resumed sweep must agree with every line but the "
        "command" +
        std::string(sweep.Lab() ? ", the start and the cores" : "") + ".\n";
    text += "program = tirhan-sim " TIRHAN_VERSION "\n";
    std::string command = sweep.args.empty() ? std::string("sweep") : sweep.args[0];
    for (std::size_t i = 1; i < sweep.args.size(); ++i) {
        const std::string& a = sweep.args[i];
        // These four only say where and how the sweep runs. The spellings with "=" are one word,
        // so dropping that word is enough.
        if (a == "--resume" || a == "--replace" || a.starts_with("--jobs=") ||
            a.starts_with("--out=")) {
            continue;
        }
        // Here the value is the next word, so both are skipped: sweep --jobs 4 --ticks 100 leaves
        // sweep --ticks 100.
        if ((a == "--jobs" || a == "--out") && i + 1 < sweep.args.size()) {
            ++i;
            continue;
        }
        command += " " + Quoted(a);
    }
    text += "command = " + command + "\n";
    if (sweep.Lab()) {
        text += "started = " + started + "\n";
        text += "cores = " + std::to_string(cores) + "\n";
        text += "name = " + sweep.name + "\n";
    }
    std::vector<std::string> counts(sweep.start.counts.begin(), sweep.start.counts.end());
    text += "counts = " + CommaList(counts) + "\n";
    text += "food = " + sweep.start.food + "\n";
    text += "max-size = " + sweep.start.maxSize + "\n";
    text += std::string("strict = ") + (sweep.strict ? "1" : "0") + "\n";
    for (const SettingValue& s : sweep.fixed) {
        text += "set = " + s.name + "=" + s.value + "\n";
    }
    // A condition without changes still gets its line, ending at the colon.
    for (const SweepCondition& c : sweep.conditions) {
        text += "condition = " + c.name + ":";
        for (std::size_t v = 0; v < c.values.size(); ++v) {
            text += (v == 0 ? "" : ",") + c.values[v].name + "=" + c.values[v].value;
        }
        text += "\n";
    }
    for (const SweepAxis& a : sweep.axes) {
        text += "vary = " + a.name + "=" + CommaList(a.values) + "\n";
    }
    text += "replicates = " + std::to_string(sweep.replicates) + "\n";
    if (!sweep.seeds.empty()) {
        text += "seeds = " + CommaList(sweep.seeds) + " (replicate r: the r-th)\n";
    } else if (sweep.Lab()) {
        text += "seed = " + std::to_string(sweep.seed) + " (replicate r: seed + r modulo 2^64)\n";
    } else {
        text += "seed = " + std::to_string(sweep.seed) + " (run I: seed + I modulo 2^64)\n";
    }
    text += "ticks = " + std::to_string(sweep.run.ticks) + "\n";
    for (const StopCondition& c : sweep.run.until) {
        text += "until = " + c.text + "\n";
    }
    text += "csv-every = " + std::to_string(sweep.run.csvEvery) + "\n";
    // The standard form adds no line, so its absence stands for that form.
    if (sweep.run.csvForm != CsvForm::Standard) {
        text += std::string("csv-format = ") + CsvFormName(sweep.run.csvForm) + "\n";
    }
    if (!sweep.contrastTicks.empty()) {
        text += "contrast-at = " + CommaList(sweep.contrastTicks) + "\n";
    }
    // The shard makes the manifests of two shards of one sweep differ, while the number of runs
    // below is the same for both, as it counts the whole sweep.
    text += "shard = " + std::to_string(sweep.shard) + "/" + std::to_string(sweep.shards) + "\n";
    text += "runs = " + std::to_string(sweep.total) + "\n";
    return text;
}

// Lines are dropped by how they begin, so a new line that may differ between a sweep and its
// resumption has to be added to this test. The comment line goes as well.
std::string ManifestKept(const std::string& manifest) {
    std::string kept;
    std::size_t start = 0;
    while (start < manifest.size()) {
        std::size_t end = manifest.find('\n', start);
        // The line keeps its newline, and a last line without one runs to the end of the text.
        // Either way the start moves forward, so the loop ends.
        end = end == std::string::npos ? manifest.size() : end + 1;
        const std::string_view line(manifest.data() + start, end - start);
        if (!line.starts_with("command = ") && !line.starts_with("started = ") &&
            !line.starts_with("cores = ") && !line.starts_with("# ")) {
            kept += line;
        }
        start = end;
    }
    return kept;
}

// Unlike the manifest's command, this one keeps --out and --jobs, since it has to lead back to the
// same folder.
std::string ResumeCommand(const SweepPlan& sweep) {
    std::string command = "tirhan-sim";
    for (const std::string& a : sweep.args) {
        command += " " + Quoted(a);
    }
    // A sweep that was itself resumed has the option among its arguments already.
    if (!sweep.resume) {
        command += " --resume";
    }
    return command;
}

}  // namespace tirhan
