/*
 * Joins the finished folders of a sweep's shards into one output folder. RunMerge first checks the
 * folders against each other, by plan, program and shard number, and throws if they do not make
 * one full set. Only then does it open the output folder, copy each run's files into it and
 * collect the rows of every runs.csv in a map by run index. The rows are appended in one piece, a
 * lab's tables are written, and Finish closes the work; a failure reported on the way abandons the
 * folder.
 */
#include "tools/lab_merge.h"

#include <filesystem>
#include <map>
#include <ostream>
#include <set>

#include "persist/file_system.h"
#include "persist/planet_file.h"
#include "sim/number_text.h"
#include "sim/words.h"
#include "tools/lab_plan.h"
#include "tools/lab_tables.h"
#include "tools/options.h"
#include "tools/runner.h"
#include "tools/sweep_folder.h"
#include "tools/usage.h"

namespace tirhan {

namespace fs = std::filesystem;

namespace {

// A file of a shard's folder, read whole; a failure is an InputRefused (exit 1).
std::string ReadOrRefuse(const fs::path& file) {
    std::string why;
    const std::optional<std::string> text = ReadWholeFile(file, why);
    if (!text) {
        throw InputRefused(FileError{file.string(), 0, why}.Message(), kExitFileError);
    }
    return *text;
}

// The value of "KEY = " in a manifest, empty when it has none.
std::string ManifestValue(const std::string& manifest, const std::string& key) {
    const std::string head = key + " = ";
    std::size_t start = 0;
    while (start < manifest.size()) {
        // The last line may lack its newline: npos then becomes the text's size.
        const std::size_t end = std::min(manifest.find('\n', start), manifest.size());
        // Matched at the start of a line only, and the first match wins. For "shard = 1/3" the
        // head is 8 characters of 11, which leaves the 3 characters "1/3".
        if (manifest.compare(start, head.size(), head) == 0) {
            return manifest.substr(start + head.size(), end - start - head.size());
        }
        start = end + 1;
    }
    return {};
}

// One shard's place in the plan: its folder holds the runs whose index modulo n is k, with k going
// from 0 to n - 1.
struct Shard {
    fs::path dir;
    std::uint64_t k = 0;
    std::uint64_t n = 0;
};

}  // namespace

int RunMerge(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const ParsedOptions parsed = ParseOptions(args, 1, CommandTableOf("merge").options);
    if (parsed.help) {
        out << CommandUsage("merge");
        return kExitOk;
    }
    SweepPlan plan;
    plan.args = args;
    for (const auto& [name, value] : parsed.options) {
        ReadRunOption(plan, name, value);
    }
    if (plan.outDir.empty()) {
        throw UsageError("merge needs --out DIR");
    }
    if (parsed.positionals.empty()) {
        throw UsageError("merge needs the shards' folders");
    }

    // Every shard of one plan, each once and finished.
    std::string planText;
    std::string program;
    std::vector<Shard> shards;
    for (const std::string& dir : parsed.positionals) {
        const std::string text = ReadOrRefuse(fs::path(dir) / "plan.ini");
        const std::string manifest = ReadOrRefuse(fs::path(dir) / "manifest.txt");
        // The first folder sets the plan and program that the others must match. The plans are
        // compared byte for byte, so even a changed comment line makes another plan.
        if (shards.empty()) {
            planText = text;
            program = ManifestValue(manifest, "program");
        } else if (text != planText || ManifestValue(manifest, "program") != program) {
            throw UsageError("'" + dir + "' holds another plan than '" + parsed.positionals[0] +
                             "' (plan.ini or the program differ)");
        }
        const std::string shard = ManifestValue(manifest, "shard");
        const auto slash = shard.find('/');
        // For "1/3" the slash is at 1, which gives k = 1 and n = 3. Without a slash n stays an
        // empty number and the test below refuses it, as it refuses "3/3", because k stops at n -
        // 1.
        const auto k = ParseDecimalUnsigned(shard.substr(0, slash));
        const auto n = slash == std::string::npos ? ParsedNumber<std::uint64_t>{}
                                                  : ParseDecimalUnsigned(shard.substr(slash + 1));
        if (!k || !n || n.value == 0 || k.value >= n.value) {
            throw UsageError("'" + dir + "': manifest.txt names no shard K/N");
        }
        std::error_code ec;
        if (!fs::is_regular_file(fs::path(dir) / "runs.csv", ec)) {
            throw UsageError("'" + dir + "': the shard is not finished (no runs.csv; --resume it)");
        }
        for (const Shard& other : shards) {
            if (other.n != n.value) {
                throw UsageError("'" + dir + "' is shard " + shard + ", '" + other.dir.string() +
                                 "' one of " + std::to_string(other.n));
            }
            if (other.k == k.value) {
                throw UsageError("'" + dir + "' and '" + other.dir.string() + "' are both shard " +
                                 shard);
            }
        }
        shards.push_back({dir, k.value, n.value});
    }
    // The k values all differ and lie below the same n, so n folders can only be the full set: for
    // n = 3, the shards 0, 1 and 2.
    if (shards.size() != shards.front().n) {
        throw UsageError(std::to_string(shards.size()) + " folders for " +
                         std::to_string(shards.front().n) + " shards");
    }
    // Any shard's plan would do here, since the texts are equal. It has to be read before the
    // output folder, the header and the total are taken from it.
    ReadPlanText(plan, planText, (shards.front().dir / "plan.ini").string());

    SweepFolder folder(plan, StartedText(), 1);
    // From here on the output folder is open, so errors found below go through this: it abandons
    // the folder and returns the exit code, where the checks above throw.
    auto fail = [&](const std::string& message) {
        folder.Abandon();
        err << message << "\n";
        return kExitFileError;
    };
    const std::string header = RunsHeader(plan);
    std::map<std::uint64_t, std::string> rows;
    for (const Shard& s : shards) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(s.dir, ec)) {
            const std::string name = entry.path().filename().string();
            // Each run's tables and its end file.
            if (!name.starts_with("run-") ||
                !(name.ends_with(".csv") || name.ends_with("-end.yelt"))) {
                continue;
            }
            std::string why;
            const auto bytes = ReadWholeFile(entry.path(), why);
            if (!bytes) {
                return fail(FileError{entry.path().string(), 0, why}.Message());
            }
            const fs::path to = folder.Work() / name;
            if (const auto error = ReplaceFile(to.string(), *bytes)) {
                return fail(FileError{to.string(), 0, *error}.Message());
            }
        }
        std::string why;
        const fs::path runsFile = s.dir / "runs.csv";
        const auto read = ReadWholeFile(runsFile, why);
        if (!read) {
            return fail(FileError{runsFile.string(), 0, why}.Message());
        }
        // Read in the standard form; the merged table is written in the plan's.
        const std::optional<std::string> text = AsStandard(*read);
        std::size_t start = 0;
        std::int64_t line = 0;
        while (start < text->size()) {
            const std::size_t end = text->find("\r\n", start);
            ++line;
            // A row cut short at the end of the file has no CR LF and is refused, not merged.
            if (end == std::string::npos) {
                return fail(FileError{runsFile.string(), line, Words("Runner", "строка без CR LF")}
                                .Message());
            }
            // The row keeps its CR LF, so it compares whole with the header and can later be
            // joined without separators.
            const std::string row = text->substr(start, end + 2 - start);
            start = end + 2;
            if (row.starts_with("index,")) {
                if (row != header) {
                    return fail(
                        FileError{runsFile.string(), line, Words("Runner", "не тот заголовок")}
                            .Message());
                }
                continue;
            }
            const auto index = ParseDecimalUnsigned(row.substr(0, row.find(',')));
            // With 3 shards, shard 1 may hold runs 1, 4 and 7: 7 % 3 is 1 and passes, 8 % 3 is 2
            // and is refused. emplace adds nothing for an index already held, so a run listed
            // twice is refused too.
            if (!index || index.value >= plan.total || index.value % s.n != s.k ||
                !rows.emplace(index.value, row).second) {
                return fail(
                    FileError{runsFile.string(), line, Words("Runner", "строка не этого участка")}
                        .Message());
            }
        }
    }
    // Each index held is below the total and is held once, so an equal count means that no run is
    // absent.
    if (rows.size() != plan.total) {
        return fail(Words("Runner", "в участках ") + std::to_string(rows.size()) +
                    Words("Runner", " прогонов из ") + std::to_string(plan.total));
    }
    std::string all;
    // The map goes by index, so the rows come out in run order whatever order the folders were
    // named in.
    for (const auto& [index, row] : rows) {
        all += row;
    }
    rows.clear();
    // Rows first, then the lab's tables, and Finish last. An error skips the steps after it and
    // abandons the folder.
    std::optional<std::string> error = folder.AppendRows(all);
    if (!error && plan.Lab()) {
        error = WriteLabTables(plan, folder.Work());
    }
    if (!error) {
        error = folder.Finish();
    }
    if (error) {
        return fail(*error);
    }
    out << "Merged " << shards.size() << " shards, " << plan.total << " runs, into "
        << folder.RunsFile().string() << "\n";
    return kExitOk;
}

}  // namespace tirhan
