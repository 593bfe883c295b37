// Labs: conditions compared on the same seeds, the seed list, the lab's tables, its plan file
// run again from its folder, shards merged, an interrupted lab resumed, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "observe/csv_form.h"
#include "observe/observation.h"
#include "persist/planet_file.h"
#include "tests/runner_support.h"
#include "tools/sweep_plan.h"

namespace tirhan {
namespace {

// A table as rows of cells by the header's names.
std::vector<std::map<std::string, std::string>> Table(const std::string& text) {
    // Text with no lines gives no rows, so a caller that expects rows must check the size or use
    // at(0), which throws on an empty table.
    const std::vector<std::string> lines = Lines(text);
    std::vector<std::map<std::string, std::string>> rows;
    if (lines.empty()) {
        return rows;
    }
    const std::vector<std::string> header = Cells(lines[0]);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> cells = Cells(lines[i]);
        // A row of the wrong width is reported but does not stop the reading, which is why the
        // loop below runs only to the shorter of the two widths. A cell missing from a short row
        // has no key, so a later at() on its column throws instead of reading as empty.
        EXPECT_EQ(cells.size(), header.size()) << lines[i];
        std::map<std::string, std::string> row;
        for (std::size_t c = 0; c < std::min(cells.size(), header.size()); ++c) {
            row[header[c]] = cells[c];
        }
        rows.push_back(row);
    }
    return rows;
}

// Two folders hold the same tables; their manifests differ at most in the command, the start
// and the cores.
void ExpectSameTables(const fs::path& a, const fs::path& b) {
    // Both folders are taken as modifiable copies, since the manifests are looked up with [] and
    // then erased before the rest is compared byte for byte.
    std::map<std::string, std::string> first = Folder(a);
    std::map<std::string, std::string> second = Folder(b);
    // A fatal assertion in a helper leaves the helper alone; the test that called it goes on with
    // its next statement.
    ASSERT_TRUE(first.contains("manifest.txt") && second.contains("manifest.txt"));
    EXPECT_EQ(ManifestKept(first["manifest.txt"]), ManifestKept(second["manifest.txt"]));
    first.erase("manifest.txt");
    second.erase("manifest.txt");
    std::vector<std::string> names, otherNames;
    for (const auto& [name, bytes] : first) {
        names.push_back(name);
        // contains() has to come first: second[name] on a missing name would insert it, and the
        // comparison of the name lists below would then find nothing wrong.
        EXPECT_TRUE(second.contains(name) && second[name] == bytes) << name << " differs";
    }
    for (const auto& [name, bytes] : second) {
        otherNames.push_back(name);
    }
    // Maps iterate in sorted order, so the two lists match exactly when the folders hold the same
    // names. This catches a file present only in the second folder, which the first loop cannot
    // see.
    EXPECT_EQ(names, otherNames);
}

// Twelve creatures of each colour 20..27.
const std::string kCounts = Counts([](int c) { return c >= 20 && c <= 27 ? "12" : "0"; });

// Holds the one lab that most tests here run whole, in shards or in part, so their expected
// numbers all follow from its arguments. Changing a condition, the grid or the replicates changes
// the run count, the run numbers in file names and the row arithmetic throughout the tests below.
class LabTest : public RunnerTest {
protected:
    // Three conditions, two grid points, two replicates: 12 runs.
    std::vector<std::string> LabArgs(const std::string& out) const {
        // Runs are numbered with the condition outermost, then the amplitude, then the replicate:
        // index = 4 * condition + 2 * amplitude + replicate. Run 7 is 4 + 2 + 1, that is "up",
        // amplitude 8, second replicate, seed 41.
        return {"sweep",
                "--counts",
                kCounts,
                "--ticks",
                "3000",
                "--csv-every",
                "500",
                "--seed",
                "40",
                "--replicates",
                "2",
                "--vary",
                "mutation-amplitude=1,8",
                "--set",
                "curve-break=23",
                "--condition",
                "flat:curve-left=40,curve-peak=40,curve-right=40",
                "--condition",
                "up:curve-left=1,curve-peak=20,curve-right=80",
                "--condition",
                "small:max-size=8,food=300",
                "--out",
                Path(out)};
    }
    // The extra options are put after the common ones, so in a lab with extras the output folder
    // is no longer the last argument.
    RunResult Lab(const std::string& out, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = LabArgs(out);
        args.insert(args.end(), extra.begin(), extra.end());
        return Sim(args);
    }
};

// Derives what each row must hold from its index alone, then checks the tables of one condition
// against a sweep that knows nothing of conditions.
TEST_F(LabTest, ConditionsRunTheirValuesOnTheSameSeeds) {
    const RunResult r = Lab("lab");
    ASSERT_EQ(r.code, 0) << r.err;
    const auto rows = Table(ReadBytes(Path("lab/runs.csv")));
    ASSERT_EQ(rows.size(), 12u);
    const std::vector<std::string> header = Cells(Lines(ReadBytes(Path("lab/runs.csv")))[0]);
    for (const char* name : {"index",
                             "condition",
                             "replicate",
                             "seed",
                             "food",
                             "max-size",
                             "count_c20",
                             "ticks",
                             "stop",
                             "creatures",
                             "start_mean_colour",
                             "start_sd_colour",
                             "final_mean_colour",
                             "final_sd_colour",
                             "born",
                             "eaten",
                             "starved",
                             "generations",
                             "share_c47",
                             "mutation-amplitude",
                             "curve-peak",
                             "no-draw"}) {
        // Names each absent column in its own failure; the at() calls below would throw at the
        // first one and hide the rest.
        EXPECT_NE(std::find(header.begin(), header.end(), name), header.end()) << name;
    }
    const char* conditions[] = {"flat", "up", "small"};
    const char* peaks[] = {"40", "20", "0"};  // the last keeps the program's own curve
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        // The amplitude changes every two rows. For i = 6, 6 / 2 = 3 is odd, so it is "8"; 6 / 4 =
        // 1 gives "up", and 6 % 2 = 0 gives seed 40.
        const std::string amplitude = i / 2 % 2 == 0 ? "1" : "8";
        EXPECT_EQ(row.at("index"), std::to_string(i));
        EXPECT_EQ(row.at("condition"),
                  std::string(conditions[i / 4]) + " mutation-amplitude=" + amplitude);
        EXPECT_EQ(row.at("replicate"), std::to_string(i % 2));
        EXPECT_EQ(row.at("seed"), std::to_string(40 + i % 2)) << "replicate r: S + r";
        EXPECT_EQ(row.at("mutation-amplitude"), amplitude);
        EXPECT_EQ(row.at("curve-break"), "23");
        if (i / 4 < 2) {
            EXPECT_EQ(row.at("curve-peak"), peaks[i / 4]);
        }
        // Only "small" sets these two; the other conditions show the values a run has when nothing
        // sets them, 15 and 100, so one condition's settings must not leak into the next.
        EXPECT_EQ(row.at("max-size"), i / 4 == 2 ? "8" : "15");
        EXPECT_EQ(row.at("food"), i / 4 == 2 ? "300" : "100");
        EXPECT_EQ(row.at("count_c20"), "12");
        // The eight colours 20 to 27 have twelve creatures each, so the mean is the middle of the
        // range, (20 + 27) / 2 = 23.5, written with four decimals.
        EXPECT_EQ(row.at("start_mean_colour"), "23.5000");
        EXPECT_FALSE(row.at("final_mean_colour").empty());
    }
    const auto files = Folder(Path("lab"));
    EXPECT_EQ(files.size(), 12u * 3 + 5) << "tables, colour tables, end files, runs, summary, "
                                            "contrasts, plan and manifest";
    EXPECT_TRUE(files.contains("run-07-colours.csv"));

    // Condition "up" at amplitude 8 is exactly a plain sweep of its values on the same seeds.
    ASSERT_EQ(Sim({"sweep",
                   "--counts",
                   kCounts,
                   "--ticks",
                   "3000",
                   "--csv-every",
                   "500",
                   "--seeds",
                   "40,41",
                   "--set",
                   "curve-break=23",
                   "--set",
                   "curve-left=1",
                   "--set",
                   "curve-peak=20",
                   "--set",
                   "curve-right=80",
                   "--set",
                   "mutation-amplitude=8",
                   "--out",
                   Path("plain")})
                  .code,
              0);
    // The plain sweep has two runs and so one-digit names, while the lab's twelve runs have two
    // digits. Its seeds 40 and 41 correspond to lab runs 6 and 7, the two replicates of "up" at
    // amplitude 8.
    EXPECT_EQ(ReadBytes(Path("plain/run-0.csv")), files.at("run-06.csv"));
    EXPECT_EQ(ReadBytes(Path("plain/run-1.csv")), files.at("run-07.csv"));
}

// A condition takes the curve drawn in a planet file, and its plan keeps the curve's values.
TEST_F(LabTest, AConditionTakesAPlanetsCurve) {
    // The four curve values are set explicitly and differ from one another, so a value that ended
    // up in the wrong column would show.
    ASSERT_EQ(Sim({"new", "--out", Path("drawn.yelt"), "--seed", "3", "--set", "curve-left=5",
                   "--set", "curve-peak=33", "--set", "curve-right=71", "--set", "curve-break=9"})
                  .code,
              0);
    ASSERT_EQ(Sim({"sweep", "--ticks", "50", "--condition", "plain", "--condition",
                   "drawn:curve=" + Path("drawn.yelt") + ",food=200", "--out", Path("lab")})
                  .code,
              0);
    const auto rows = Table(ReadBytes(Path("lab/runs.csv")));
    ASSERT_EQ(rows.size(), 2u);
    // The single key "curve" has to fill four columns, and the "food" given after it in the same
    // condition still applies.
    EXPECT_EQ(rows[1].at("curve-left") + " " + rows[1].at("curve-peak") + " " +
                  rows[1].at("curve-right") + " " + rows[1].at("curve-break") + " " +
                  rows[1].at("food"),
              "5 33 71 9 200");
    // The condition "plain" comes first and names no curve; it must not pick up the peak of the
    // planet used by the other one.
    EXPECT_NE(rows[0].at("curve-peak"), "33");
    const std::string plan = ReadBytes(Path("lab/plan.ini"));
    // The written plan has the four numbers where the condition had the planet's path, ahead of
    // food as in the argument. Running that plan again therefore does not depend on the planet
    // file still being there.
    EXPECT_NE(plan.find("[condition drawn]\ncurve-left = 5\ncurve-peak = 33\ncurve-right = "
                        "71\ncurve-break = 9\nfood = 200\n"),
              std::string::npos)
        << plan;

    // In a plan file (here as a Windows editor saves it) the planet is named from the plan's
    // folder; a fault names both files.
    std::ofstream(Path("plan.ini"))
        << "\xEF\xBB\xBFticks = 50\r\n[condition drawn]\r\ncurve = drawn.yelt\r\n";
    // The stream that wrote the plan was a temporary, closed at the end of its statement, so the
    // file is complete by now. The plan starts with a byte order mark and has CRLF line ends, and
    // neither may become part of a key or a file name.
    ASSERT_EQ(Sim({"lab", Path("plan.ini"), "--out", Path("fromplan")}).code, 0);
    EXPECT_EQ(Table(ReadBytes(Path("fromplan/runs.csv"))).at(0).at("curve-right"), "71");
    std::ofstream(Path("plan.ini")) << "ticks = 50\n[condition drawn]\ncurve = absent.yelt\n";
    const RunResult missing = Sim({"lab", Path("plan.ini"), "--out", Path("refused")});
    // A file that cannot be read ends with code 1, as a missing plan does in
    // PlanFileFaultsNameTheirLine; a mistake in the options or in the plan's text ends with code
    // 2.
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find(Path("plan.ini") + ":3: "), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find("absent.yelt"), std::string::npos) << missing.err;
    EXPECT_FALSE(fs::exists(Path("refused")));
    // A curve counts as giving each of its four values, so setting curve-left beside it is a
    // duplicate even though the word is written once.
    const RunResult twice =
        Sim({"sweep", "--ticks", "5", "--condition", "a:curve-left=3,curve=" + Path("drawn.yelt"),
             "--out", Path("refused")});
    EXPECT_EQ(twice.code, 2);
    EXPECT_NE(twice.err.find("'curve-left' is given twice"), std::string::npos) << twice.err;
}

// Without --replicates the number of runs per condition is the length of the list: two conditions
// times three seeds make six rows. Row 4 is "b" with seed 12, since 4 is not below 3 and 4 % 3 =
// 1.
TEST_F(LabTest, ASeedListSeedsEveryConditionAlike) {
    ASSERT_EQ(Sim({"sweep", "--counts", kCounts, "--ticks", "200", "--seeds", "11,12,40",
                   "--condition", "a", "--condition", "b:monsters-feed=0", "--out", Path("seeds")})
                  .code,
              0);
    const auto rows = Table(ReadBytes(Path("seeds/runs.csv")));
    ASSERT_EQ(rows.size(), 6u) << "the list sets the replicates";
    const char* seeds[] = {"11", "12", "40"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].at("seed"), seeds[i % 3]);
        EXPECT_EQ(rows[i].at("condition"), i < 3 ? "a" : "b");
    }
    // The line breaks on both sides make this match a whole line, so a longer list or a longer key
    // does not pass.
    EXPECT_NE(ReadBytes(Path("seeds/plan.ini")).find("\nseeds = 11,12,40\n"), std::string::npos);
}

// The runs' colour tables add up to their population tables, and no colour is eaten more often
// than it entered the danger zone.
TEST_F(LabTest, ColourTablesAgreeWithTheRunTables) {
    ASSERT_EQ(Lab("lab").code, 0);
    // One run from each condition: 0 is "flat" at amplitude 1, 5 is "up" at amplitude 1 with seed
    // 41, and 11 is "small" at amplitude 8 with seed 41.
    for (const char* run : {"00", "05", "11"}) {
        const auto table = Table(ReadBytes(Path(std::string("lab/run-") + run + ".csv")));
        const auto colours = Table(ReadBytes(Path(std::string("lab/run-") + run + "-colours.csv")));
        // The rows are paired by position below, so a difference in length has to stop the test
        // before colours[i] is read past its end.
        ASSERT_EQ(table.size(), colours.size()) << run;
        // Totals per colour from the start of the run, carried across the rows; the sums of births
        // and deaths are instead made afresh for each row.
        std::vector<long> passes(48), eaten(48);
        long allPasses = 0;
        for (std::size_t i = 0; i < table.size(); ++i) {
            EXPECT_EQ(table[i].at("tick"), colours[i].at("tick"));
            for (const char* what : {"born", "eaten", "starved"}) {
                long sum = 0;
                for (int c = 0; c < 48; ++c) {
                    sum += std::stol(colours[i].at(std::string(what) + "_c" + std::to_string(c)));
                }
                EXPECT_EQ(std::to_string(sum), table[i].at(what)) << run << " row " << i;
            }
            for (int c = 0; c < 48; ++c) {
                passes[c] += std::stol(colours[i].at("danger_c" + std::to_string(c)));
                eaten[c] += std::stol(colours[i].at("eaten_c" + std::to_string(c)));
                // Compared as running totals, not row by row: a creature can enter the danger zone
                // before one row and be eaten after it, which would put more eaten than entered in
                // the later row taken alone.
                EXPECT_GE(passes[c], eaten[c]) << run << " colour " << c << " row " << i;
                allPasses += std::stol(colours[i].at("danger_c" + std::to_string(c)));
            }
        }
        // Without this, a table whose danger and eaten columns were all zero would satisfy the
        // comparison above.
        EXPECT_GT(allPasses, 0) << run;
    }
}

// Runs the same one-creature planet as a lab and as a plain sweep, because their summary rows name
// the mean and the deviation differently: final_mean_colour in the lab, mean_colour in the sweep.
TEST_F(LabTest, ARunThatDiedOutHasNoMeanColour) {
    const std::string one = Counts([](int c) { return c == 5 ? "1" : "0"; });
    const std::vector<std::string> common = {"--counts", one,       "--ticks", "5000",
                                             "--until",  "extinct", "--set",   "creatures-feed=0"};
    std::vector<std::string> lab = {"sweep", "--condition", "only", "--out", Path("lab")};
    std::vector<std::string> plain = {"sweep", "--out", Path("plain")};
    // The shared options go to both command lines, so the two runs differ in nothing but the
    // condition and the folder.
    lab.insert(lab.end(), common.begin(), common.end());
    plain.insert(plain.end(), common.begin(), common.end());
    ASSERT_EQ(Sim(lab).code, 0);
    ASSERT_EQ(Sim(plain).code, 0);
    const auto labRow = Table(ReadBytes(Path("lab/runs.csv"))).at(0);
    EXPECT_EQ(labRow.at("creatures"), "0");
    EXPECT_EQ(labRow.at("stop"), "extinct");
    // The cell is empty, not "0", because 0 is itself a colour and would read as a real mean.
    EXPECT_EQ(labRow.at("final_mean_colour"), "");
    EXPECT_EQ(labRow.at("final_sd_colour"), "");
    EXPECT_EQ(labRow.at("start_mean_colour"), "5.0000");
    const auto plainRow = Table(ReadBytes(Path("plain/runs.csv"))).at(0);
    EXPECT_EQ(plainRow.at("creatures"), "0");
    EXPECT_EQ(plainRow.at("mean_colour"), "");
    EXPECT_EQ(plainRow.at("sd_colour"), "");
}

// Each run ends in the experiment file `run --exact` writes of the same run (`new` and `run` on
// its seed and values), with the observation of the whole run added: its history from the
// first tick to the last, which is the last row of the run's table; a run that died out too.
TEST_F(LabTest, EachRunEndsInItsExperimentFile) {
    ASSERT_EQ(Lab("lab").code, 0);
    // The planet is made with the lab's counts and seed 40, and the run below sets the values of
    // "up" at amplitude 8, which together are lab run 6.
    ASSERT_EQ(Sim({"new", "--counts", kCounts, "--seed", "40", "--out", Path("start.yelt")}).code,
              0);
    ASSERT_EQ(Sim({"run", Path("start.yelt"), "--seed", "40", "--ticks", "3000", "--set",
                   "curve-break=23", "--set", "curve-left=1", "--set", "curve-peak=20", "--set",
                   "curve-right=80", "--set", "mutation-amplitude=8", "--exact", "--out",
                   Path("end.yelt")})
                  .code,
              0);
    World end = ProgramStartWorld();
    std::optional<ObservationRecord> kept;
    // LoadWorld returns something that tests true on failure, so false here means the file was
    // read. The observation comes back through the last argument, apart from the world.
    ASSERT_FALSE(LoadWorld(end, Path("lab/run-06-end.yelt"), ContinuationUse::kRead, &kept));
    // Writing the loaded world again leaves the observation out, so the text can equal the file of
    // `run --exact` although the lab's own file holds more.
    EXPECT_EQ(ExperimentFileText(end), ReadBytes(Path("end.yelt")));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->startTick, 0u);
    EXPECT_EQ(kept->tick, 3000u);
    // The table has a row each 500 ticks, about seven over 3000 ticks, so more than a hundred
    // samples shows that the history is kept more finely than the table.
    ASSERT_GT(kept->samples.size(), 100u);
    EXPECT_EQ(kept->samples.front().tick, 0u);
    // This refers into the record held by kept. The second LoadWorld below fills kept anew, so
    // last must not be used after it.
    const RecordedSample& last = kept->samples.back();
    EXPECT_EQ(last.tick, 3000u);
    const auto table = Table(ReadBytes(Path("lab/run-06.csv")));
    const auto& row = table.back();
    EXPECT_EQ(row.at("tick"), "3000");
    EXPECT_EQ(row.at("creatures"), std::to_string(last.creatures));
    EXPECT_EQ(row.at("food"), std::to_string(last.food));
    for (int c = 0; c < 48; ++c) {
        EXPECT_EQ(row.at("c" + std::to_string(c)), std::to_string(last.counts[c])) << c;
    }
    EXPECT_EQ(kept->living.size(), last.creatures);

    const std::string one = Counts([](int c) { return c == 5 ? "1" : "0"; });
    ASSERT_EQ(Sim({"sweep", "--condition", "only", "--counts", one, "--ticks", "5000", "--until",
                   "extinct", "--set", "creatures-feed=0", "--out", Path("died")})
                  .code,
              0);
    // The same world and record are loaded over again, now from a sweep with a single run and so a
    // one-digit file name.
    ASSERT_FALSE(LoadWorld(end, Path("died/run-0-end.yelt"), ContinuationUse::kRead, &kept));
    ASSERT_TRUE(kept);
    // The run stops when the last creature dies, so its length is taken from the summary row and
    // not from the 5000 ticks asked for.
    const std::string ticks = Table(ReadBytes(Path("died/runs.csv"))).at(0).at("ticks");
    EXPECT_EQ(std::to_string(kept->tick), ticks);
    EXPECT_EQ(kept->samples.back().creatures, 0u);
    EXPECT_TRUE(kept->living.empty());
}

// Runs each command, then the plan it left in its folder, and compares the two folders. The cases
// cover conditions, a plain sweep with a stop rule and a loosened option, and a setting whose
// check depends on another one.
TEST_F(LabTest, APlanRunAgainFromItsFolderGivesTheSameTables) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
    };
    const std::vector<Case> cases = {
        {"lab", LabArgs("lab")},
        {"plain sweep",
         {"sweep", "--vary", "curve-peak=0,80", "--replicates", "2", "--ticks", "800", "--seed",
          "9", "--until", "population<=70", "--csv-every", "200", "--no-strict", "--out",
          Path("plain")}},
        // The creatures' appetite, checked against the size the plan gives, not before it.
        {"appetite set",
         {"sweep", "--set", "creature-appetite=5", "--ticks", "800", "--condition", "a",
          "--condition", "b:max-size=8", "--out", Path("appetite")}}};
    for (const Case& c : cases) {
        // The comparison fails inside a helper shared by the cases, so the trace is what tells
        // which case it was.
        SCOPED_TRACE(c.what);
        // The folder is read from the last argument, so each case above has to end with --out and
        // its path.
        const std::string dir = c.args.back();
        ASSERT_EQ(Sim(c.args).code, 0);
        const RunResult again = Sim({"lab", dir + "/plan.ini", "--out", dir + "-again"});
        ASSERT_EQ(again.code, 0) << again.err;
        ExpectSameTables(dir, dir + "-again");
    }
}

// Splits the twelve runs into three shards of four, merges them and expects the tables of the
// undivided lab; then tries sets of folders that do not make up one lab.
TEST_F(LabTest, ShardsMergeIntoTheWholeLab) {
    ASSERT_EQ(Lab("whole").code, 0);
    for (int k = 0; k < 3; ++k) {
        const std::string dir = "shard" + std::to_string(k);
        ASSERT_EQ(Sim({"lab", Path("whole/plan.ini"), "--out", Path(dir), "--shard",
                       std::to_string(k) + "/3"})
                      .code,
                  0);
        const auto lines = Lines(ReadBytes(Path(dir + "/runs.csv")));
        // The header and four runs: 12 / 3 = 4.
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_TRUE(lines[0].starts_with("index,condition,")) << "every shard has its header";
        // The summary compares runs across the whole lab, so a shard leaves it out and the merge
        // makes it; the comparison with "whole" below checks that it is there.
        EXPECT_FALSE(fs::exists(Path(dir + "/summary.csv")));
    }
    // The shards are given out of order on purpose: the merge has to place the rows by shard, not
    // by the order of its arguments.
    const RunResult merged =
        Sim({"merge", Path("shard2"), Path("shard0"), Path("shard1"), "--out", Path("merged")});
    ASSERT_EQ(merged.code, 0) << merged.err;
    ExpectSameTables(Path("whole"), Path("merged"));

    // Refused, and nothing made.
    ASSERT_EQ(Sim({"sweep", "--ticks", "10", "--shard", "1/3", "--out", Path("other")}).code, 0);
    struct Refusal {
        std::vector<std::string> shards;
        const char* message;
    };
    // Each set breaks one requirement: a folder for each shard, no shard twice, the same plan
    // throughout, and folders that are themselves shards of that division.
    const std::vector<Refusal> refusals = {
        {{"shard0", "shard1"}, "2 folders for 3 shards"},
        {{"shard0", "shard1", "shard1"}, "are both shard 1/3"},
        {{"shard0", "other", "shard2"}, "holds another plan"},
        {{"shard0", "shard1", "whole"}, "one of 3"},
    };
    for (const Refusal& f : refusals) {
        std::vector<std::string> args = {"merge"};
        for (const std::string& s : f.shards) {
            args.push_back(Path(s));
        }
        args.insert(args.end(), {"--out", Path("refused")});
        const RunResult r = Sim(args);
        EXPECT_EQ(r.code, 2) << f.message;
        EXPECT_NE(r.err.find(f.message), std::string::npos) << r.err;
        // The refused merges share one output name, so a folder left behind by an earlier one
        // would also fail the later checks.
        EXPECT_FALSE(fs::exists(Path("refused")));
    }
    // A shard without its runs.csv counts as unfinished. This comes after the table of refusals
    // because it spoils shard2 for any further merge.
    fs::remove(Path("shard2/runs.csv"));
    const RunResult unfinished =
        Sim({"merge", Path("shard0"), Path("shard1"), Path("shard2"), "--out", Path("refused")});
    EXPECT_EQ(unfinished.code, 2);
    EXPECT_NE(unfinished.err.find("not finished"), std::string::npos) << unfinished.err;
}

// A plain sweep's shards (only the first with its header) merge as well.
TEST_F(LabTest, APlainSweepsShardsMergeIntoTheWholeSweep) {
    const std::vector<std::string> args = {
        "sweep", "--vary",      "food=50,500", "--replicates", "3", "--ticks",
        "400",   "--csv-every", "100",         "--seed",       "3"};
    // Gives back the exit code alone, so a failure here shows no error text. It holds args by
    // reference and must not outlive it.
    auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> all = args;
        all.insert(all.end(), extra.begin(), extra.end());
        return Sim(all).code;
    };
    // Two food values times three replicates make six runs, three in each of the two shards.
    ASSERT_EQ(with({"--out", Path("whole")}), 0);
    ASSERT_EQ(with({"--out", Path("s0"), "--shard", "0/2"}), 0);
    ASSERT_EQ(with({"--out", Path("s1"), "--shard", "1/2"}), 0);
    const RunResult merged = Sim({"merge", Path("s1"), Path("s0"), "--out", Path("merged")});
    ASSERT_EQ(merged.code, 0) << merged.err;
    ExpectSameTables(Path("whole"), Path("merged"));
}

// In the form for Russian spreadsheets every table is the standard one converted, and the lab's
// own readers take it: the plan run again, the shards merged, an interrupted lab resumed (its
// rows so far are kept in the standard form) and the comparison drawn.
TEST_F(LabTest, ALabInTheRussianFormIsTheStandardOneConvertedAndReadsBack) {
    ASSERT_EQ(Lab("standard").code, 0);
    const RunResult r = Lab("ru", {"--csv-format", "ru"});
    ASSERT_EQ(r.code, 0) << r.err;
    // Both folders are read into memory here, before files are removed from "ru" below; russian is
    // what the resumed folder is compared with at the end.
    const auto standard = Folder(Path("standard"));
    const auto russian = Folder(Path("ru"));
    std::vector<std::string> names;
    for (const auto& [name, bytes] : standard) {
        names.push_back(name);
        ASSERT_TRUE(russian.contains(name)) << name;
        if (name.ends_with(".csv")) {
            EXPECT_EQ(russian.at(name), InForm(bytes, CsvForm::Russian)) << name;
            // The standard and the converted text must differ as well, otherwise a conversion that
            // did nothing would pass.
            EXPECT_NE(russian.at(name), bytes) << name;
        }
    }
    // The loop showed that each standard file is in the Russian folder; equal sizes then rule out
    // extra ones.
    EXPECT_EQ(russian.size(), standard.size());
    EXPECT_TRUE(names.size() > 20 && standard.contains("summary.csv"));
    // The form is recorded in the plan, so the runs, shards and resume below need no --csv-format.
    // The standard form is left unmentioned in its manifest.
    EXPECT_NE(russian.at("plan.ini").find("\ncsv-format = ru\n"), std::string::npos);
    EXPECT_NE(russian.at("manifest.txt").find("\ncsv-format = ru\n"), std::string::npos);
    EXPECT_EQ(standard.at("manifest.txt").find("csv-format"), std::string::npos);

    const RunResult again = Sim({"lab", Path("ru/plan.ini"), "--out", Path("ru-again")});
    ASSERT_EQ(again.code, 0) << again.err;
    ExpectSameTables(Path("ru"), Path("ru-again"));

    for (int k = 0; k < 2; ++k) {
        ASSERT_EQ(Sim({"lab", Path("ru/plan.ini"), "--out", Path("ru-shard" + std::to_string(k)),
                       "--shard", std::to_string(k) + "/2"})
                      .code,
                  0);
    }
    const RunResult merged =
        Sim({"merge", Path("ru-shard1"), Path("ru-shard0"), "--out", Path("ru-merged")});
    ASSERT_EQ(merged.code, 0) << merged.err;
    ExpectSameTables(Path("ru"), Path("ru-merged"));

    // As a kill after five runs leaves it.
    const fs::path dir = Path("ru");
    // The rows come from the standard lab and not from "ru", which matches the form an unfinished
    // lab keeps them in.
    const auto lines = Lines(standard.at("runs.csv"));
    std::string partial;
    // Six lines: the header and the rows of runs 0 to 4.
    for (std::size_t i = 0; i < 6; ++i) {
        partial += lines[i] + "\r\n";
    }
    fs::remove(dir / "runs.csv");
    // Binary mode keeps each "\r\n" as written; in text mode on Windows it would become "\r\r\n".
    std::ofstream(dir / "runs.partial.csv", std::ios::binary) << partial;
    fs::remove(dir / "summary.csv");
    for (int i = 5; i < 12; ++i) {
        fs::remove(dir / ("run-" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".csv"));
    }
    const RunResult resumed = Sim({"lab", Path("ru/plan.ini"), "--out", Path("ru"), "--resume"});
    ASSERT_EQ(resumed.code, 0) << resumed.err;
    // The folder is compared whole, so the resume must also remove the partial table, write the
    // rest back in the Russian form and leave the manifest's bytes as they were.
    EXPECT_TRUE(Folder(Path("ru")) == russian);

    ASSERT_EQ(Sim({"compare", Path("standard"), "--out", Path("standard.png")}).code, 0);
    const RunResult compared = Sim({"compare", Path("ru"), "--out", Path("ru.png")});
    ASSERT_EQ(compared.code, 0) << compared.err;
    // The picture is drawn from the numbers, so the form of the tables it was read from must not
    // change a byte of it.
    EXPECT_EQ(ReadBytes(Path("ru.png")), ReadBytes(Path("standard.png")));
    EXPECT_EQ(Lab("bad", {"--csv-format", "semicolons"}).code, 2);
}

// Takes a finished lab back to the state after five runs and resumes it, so the finished folder
// itself serves as the expected result.
TEST_F(LabTest, AnInterruptedLabResumesToTheSameBytes) {
    ASSERT_EQ(Lab("lab").code, 0);
    const auto whole = Folder(Path("lab"));
    // As a kill after five runs leaves it: five rows and their tables, no comparison yet.
    const fs::path dir = Path("lab");
    const auto lines = Lines(whole.at("runs.csv"));
    std::string partial;
    for (std::size_t i = 0; i < 6; ++i) {
        partial += lines[i] + "\r\n";
    }
    fs::remove(dir / "runs.csv");
    std::ofstream(dir / "runs.partial.csv", std::ios::binary) << partial;
    fs::remove(dir / "summary.csv");
    fs::remove(dir / "contrasts.csv");
    // Runs 5 to 11 lose both tables but keep their end files, so leftovers of a run without a row
    // must not make it count as done. Numbers below 10 need the leading zero to match the names.
    for (int i = 5; i < 12; ++i) {
        const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
        fs::remove(dir / ("run-" + n + ".csv"));
        fs::remove(dir / ("run-" + n + "-colours.csv"));
    }
    const RunResult resumed = Sim({"lab", Path("lab/plan.ini"), "--out", Path("lab"), "--resume"});
    ASSERT_EQ(resumed.code, 0) << resumed.err;
    // The count comes from the five rows in the partial table, which shows that those runs were
    // taken over and not run again.
    EXPECT_NE(resumed.out.find("5 of them before"), std::string::npos) << resumed.out;
    EXPECT_TRUE(Folder(Path("lab")) == whole);
}

// Each case adds its options to the same short sweep and must end with code 2, a message naming
// the fault, and no output folder.
TEST_F(LabTest, ABadConditionOrSeedListIsRefused) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const std::vector<Case> cases = {
        {{"--condition", "a:nosuch=1"}, "unknown setting 'nosuch'"},
        {{"--condition", "a:curve-peak=99"}, "Кривая выживания: от 0 до 80!"},
        {{"--condition", "a:max-size=3"}, "--condition a: max-size=3"},
        {{"--condition", "a:counts=1,2"}, "counts needs exactly 48"},
        {{"--condition", "a", "--condition", "a:food=5"}, "the name 'a' is given twice"},
        {{"--condition", "a,b:food=5"}, "holds ','"},
        {{"--condition", ":food=5"}, "a condition needs a name"},
        {{"--condition", "a:food=1,food=2"}, "'food' is given twice"},
        {{"--condition", "a:mutation-amplitude=3", "--vary", "mutation-amplitude=1,2"},
         "is varied as well"},
        {{"--seeds", "11,x"}, "option '--seeds'"},
        {{"--seeds", "11,11"}, "seed 11 is given twice"},
        {{"--seeds", "1,2", "--replicates", "3"}, "2 seeds for 3 replicates"},
        {{"--contrast-at", "100"}, "needs conditions"},
    };
    // The checks come before anything is written, so one folder name can serve all the cases.
    for (const Case& c : cases) {
        std::vector<std::string> args = {"sweep", "--ticks", "10", "--out", Path("refused")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult r = Sim(args);
        EXPECT_EQ(r.code, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(Path("refused")));
    }
}

TEST_F(LabTest, PlanFileFaultsNameTheirLine) {
    struct Case {
        const char* text;
        const char* message;  // after the file's name
    };
    // A message that starts with ":N: " belongs to one line. The last three start with ": " since
    // they concern the plan as a whole: a key that is absent, or values that can be judged only
    // once they are put together.
    const std::vector<Case> cases = {
        {"name = t\nticks = 100\nbogus = 1\n", ":3: unknown key 'bogus'"},
        {"ticks = 100\r\nticks = 200\r\n", ":2: 'ticks' is given twice (first on line 1)"},
        {"ticks = 100\n\n[set]\ncurve-peak = 99\n", ":4: curve-peak = 99: Кривая выживания"},
        {"ticks = 100\n[set]\nnosuch = 1\n", ":3: option '[set]': unknown setting 'nosuch'"},
        {"ticks = 100\n[condition a]\n# note\n[condition a]\n",
         ":4: the condition 'a' is given twice"},
        {"ticks = 100\n[condition a]\nfood = 1\nfood = 2\n", ":4: 'food' is given twice"},
        {"ticks = 100\n[condition a]\nspeed = 2\n", ":3: option '[condition a]': unknown"},
        {"ticks = 100\nseeds = 4,x\n", ":2: option 'seeds'"},
        {"ticks = 100\nreplicates = 0\n", ":2: 'replicates' needs at least 1"},
        {"ticks = 100\n[weird]\n", ":2: unknown section '[weird]'"},
        {"ticks = 100\n[set\n", ":2: a section line ends with ']'"},
        {"ticks = 100\njust words\n", ":2: 'just words' is not KEY = VALUE"},
        {"ticks = 100\ncounts = 1,2\n", ":2: counts needs exactly 48"},
        {"ticks = 100\nuntil = sometimes\n", ":2: option '--until'"},
        {"name = t\n", ": the plan needs 'ticks = N'"},
        {"ticks = 100\n[condition a]\nmax-size = 3\n", ": --condition a: max-size=3"},
        {"ticks = 100\nevery = 0\n[condition a]\n", ": a lab compares its runs by their tables"},
    };
    for (const Case& c : cases) {
        // Binary mode keeps the line ends as given, so the case with "\r\n" tests the same bytes
        // on each platform.
        std::ofstream(Path("plan.ini"), std::ios::binary) << c.text;
        const RunResult r = Sim({"lab", Path("plan.ini"), "--out", Path("refused")});
        EXPECT_EQ(r.code, 2) << c.text;
        // The path and the message are searched for as one string, so the line number has to
        // follow the file's name directly.
        EXPECT_NE(r.err.find(Path("plan.ini") + c.message), std::string::npos) << c.text << "\n"
                                                                               << r.err;
        EXPECT_FALSE(fs::exists(Path("refused")));
    }
    const RunResult missing = Sim({"lab", Path("absent.ini"), "--out", Path("refused")});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("absent.ini"), std::string::npos) << missing.err;
}

// The example lab (five conditions, twelve replicates each) from its plan file, shortened.
TEST_F(LabTest, TheExampleLabRunsFromItsPlanFile) {
    std::string plan = ReadBytes(fs::path(TIRHAN_EXAMPLES_DIR) / "labs/selection.ini");
    ASSERT_FALSE(plan.empty());
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"ticks = 600000", "ticks = 1500"},
          {"every = 1000", "every = 500"},
          {"contrast-at = 100000,300000", "contrast-at = 500"}}) {
        // If the example no longer holds one of these settings the test stops here, instead of
        // running the lab at its full 600000 ticks.
        const auto at = plan.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        plan.replace(at, from.size(), to);
    }
    // The shortened plan goes to the test's own folder and the example stays as it is. The
    // contrast is moved to tick 500, which is a row of the table now that it has one each 500
    // ticks.
    std::ofstream(Path("short.ini"), std::ios::binary) << plan;
    const RunResult r = Sim({"lab", Path("short.ini"), "--out", Path("lab")});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto rows = Table(ReadBytes(Path("lab/runs.csv")));
    // Five conditions times twelve replicates.
    ASSERT_EQ(rows.size(), 60u);
    const char* conditions[] = {"ровная", "сильный", "средний", "слабый", "без Чудищ"};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Twelve rows in a row share a condition and the seeds 1 to 12 start again with each: row
        // 12 is the second condition with seed 1 + 12 % 12 = 1.
        EXPECT_EQ(rows[i].at("condition"), conditions[i / 12]);
        EXPECT_EQ(rows[i].at("seed"), std::to_string(1 + i % 12));
    }
    // Row 59 is the last replicate of the last condition and row 12 the first of the second, so
    // these two check values that come from the plan's condition sections.
    EXPECT_EQ(rows[59].at("monsters-feed"), "0");
    EXPECT_EQ(rows[12].at("curve-right"), "80");
    const std::string written = ReadBytes(Path("lab/plan.ini"));
    // The Russian name must come through reading and writing the plan unchanged, as a whole line.
    EXPECT_NE(written.find("\nname = Отбор против случайности\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(Path("lab/summary.csv")));
    EXPECT_TRUE(fs::exists(Path("lab/contrasts.csv")));
}

}  // namespace
}  // namespace tirhan
