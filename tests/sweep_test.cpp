// `sweep`: the grid and its order, the seed of each run, the same bytes whatever the number of
// jobs and however the runs are sharded, a run re-run alone, and refusals that leave nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/runner_support.h"

namespace tirhan {
namespace {

// Drives the sweep command through Sim and judges it by exit code, messages and the files it
// writes. Each test has Sweep write the same 45-run grid, or builds a grid of its own, then reads
// runs.csv and the per-run tables back as text. Expected cells are computed from the run index
// alone, and equality between folders is checked on raw bytes. Refusals come from a table of bad
// arguments fed to one parameterised test, which also looks for leftovers on disk.
class SweepTest : public RunnerTest {
protected:
    // Two settings of three values each, five replicates: 45 runs.
    RunResult Sweep(const std::string& out, const std::vector<std::string>& extra = {}) {
        // The --until condition ends some runs before tick 600 while others reach it, so both
        // kinds of stop pass through the same comparisons. A change to ticks, seed or food-period
        // can lose that mix.
        std::vector<std::string> args = {"sweep",
                                         "--vary",
                                         "mutation-amplitude=1,5,10",
                                         "--vary",
                                         "curve-peak=0,40,80",
                                         "--replicates",
                                         "5",
                                         "--ticks",
                                         "600",
                                         "--until",
                                         "population<=70",
                                         "--seed",
                                         "1000",
                                         "--set",
                                         "food-period=20",
                                         "--csv-every",
                                         "100",
                                         "--out",
                                         Path(out)};
        // Extra flags go after the fixed ones, so a test adds --jobs or --shard without touching
        // the grid that the expected numbers are built on.
        args.insert(args.end(), extra.begin(), extra.end());
        return Sim(args);
    }
};

// Works out each row from its index i, with the last setting and the replicate varying fastest.
// Run 23, for example, has amplitude 23/15 = 1, so "5", peak 23/5%3 = 1, so "40", replicate 23%5 =
// 3 and seed 1023.
TEST_F(SweepTest, RunsTheGridInIndexOrderWithTheDocumentedSeeds) {
    const RunResult r = Sweep("all", {"--jobs", "3"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<std::string> lines = Lines(ReadBytes(Path("all/runs.csv")));
    // One header and 45 rows. The check is an ASSERT because the loop below indexes lines up to 45
    // without looking at the size again.
    ASSERT_EQ(lines.size(), 46u);
    const std::vector<std::string> header = Cells(lines[0]);
    // Ten leading columns and 48 colour shares. With two varied settings the seed lands in column
    // 4; each further --vary moves it and everything after it one to the right.
    ASSERT_EQ(header.size(), 58u);
    EXPECT_EQ(
        std::vector<std::string>(header.begin(), header.begin() + 10),
        (std::vector<std::string>{"index", "mutation-amplitude", "curve-peak", "replicate", "seed",
                                  "ticks", "stop", "creatures", "mean_colour", "sd_colour"}));
    EXPECT_EQ(header[10], "share_c0");
    EXPECT_EQ(header[57], "share_c47");
    const char* amplitudes[] = {"1", "5", "10"};
    const char* peaks[] = {"0", "40", "80"};
    std::set<std::string> stops;
    for (int i = 0; i < 45; ++i) {
        const std::vector<std::string> row = Cells(lines[static_cast<std::size_t>(i) + 1]);
        ASSERT_EQ(row.size(), 58u) << lines[static_cast<std::size_t>(i) + 1];
        EXPECT_EQ(row[0], std::to_string(i));
        EXPECT_EQ(row[1], amplitudes[i / 15]) << "the first --vary varies slowest";
        EXPECT_EQ(row[2], peaks[i / 5 % 3]);
        EXPECT_EQ(row[3], std::to_string(i % 5));
        EXPECT_EQ(row[4], std::to_string(1000 + i));
        stops.insert(row[6]);
        double shares = 0;
        for (std::size_t c = 10; c < 58; ++c) {
            shares += std::stod(row[c]);
        }
        // Summing 48 shares read back from decimal text needs some slack. A run that ends with no
        // creatures has nothing to share out, so its shares must add up to 0, not 1.
        EXPECT_NEAR(shares, row[7] == "0" ? 0.0 : 1.0, 0.003) << "run " << i;
        // Run numbers in file names are padded to two digits in this 45-run sweep, so run 7 is
        // run-07.csv.
        const auto table = Lines(ReadBytes(
            Path("all/run-" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".csv")));
        // Asks for a data row beyond the header, so that table.back() below is a tick's row and
        // not the column names.
        ASSERT_GE(table.size(), 2u);
        // A run ended by --until can stop between two multiples of the 100-tick interval, and its
        // last tick must still get a row.
        EXPECT_EQ(Cells(table.back())[0], row[5]) << "the table ends on the run's last tick";
        EXPECT_EQ(Cells(table.back())[1], row[7]);
    }
    // Exact equality does two jobs: it proves that the grid still exercises both endings, and it
    // rejects any third text in the stop column.
    EXPECT_EQ(stops, (std::set<std::string>{"ticks", "population<=70"}))
        << "the test wants runs stopped both ways";
    EXPECT_NE(r.out.find("45"), std::string::npos) << r.out;
}

TEST_F(SweepTest, OneJobAndFourGiveTheSameFiles) {
    ASSERT_EQ(Sweep("one", {"--jobs", "1"}).code, 0);
    ASSERT_EQ(Sweep("four", {"--jobs", "4"}).code, 0);
    const auto one = Folder(Path("one"));
    EXPECT_EQ(one.size(), 48u);  // runs.csv, 45 tables, the manifest and plan.ini
    // The manifest is compared too, so it must not differ with the job count or the output
    // folder's name. Wrapping == in EXPECT_TRUE keeps a failure from printing the contents of both
    // folders.
    EXPECT_TRUE(one == Folder(Path("four")));
}

// Shard k of 3 takes the runs whose index leaves remainder k: shard 1 has runs 1, 4, 7 up to 43,
// fifteen in all. Its files must match those of the unsharded sweep under the same names, so run
// numbers and seeds come from the whole grid and not from a position within the shard.
TEST_F(SweepTest, ThreeShardsConcatenateToTheWholeSweep) {
    ASSERT_EQ(Sweep("whole").code, 0);
    std::string joined;
    std::set<std::string> seriesFiles;
    for (int k = 0; k < 3; ++k) {
        const std::string dir = "shard" + std::to_string(k);
        ASSERT_EQ(Sweep(dir, {"--shard", std::to_string(k) + "/3"}).code, 0);
        const std::string runs = ReadBytes(Path(dir + "/runs.csv"));
        const auto lines = Lines(runs);
        for (std::size_t i = k == 0 ? 1 : 0; i < lines.size(); ++i) {
            EXPECT_EQ(std::stoi(Cells(lines[i])[0]) % 3, k) << lines[i];
        }
        EXPECT_EQ(lines.front().starts_with("index,"), k == 0) << "only shard 0 has the header";
        joined += runs;
        for (const auto& [name, bytes] : Folder(Path(dir))) {
            // These two are left out because a shard's table is only part of the whole one, and
            // its manifest is not held to match. Whatever else is there, plan.ini included, must
            // be identical.
            if (name != "runs.csv" && name != "manifest.txt") {
                EXPECT_EQ(bytes, ReadBytes(Path("whole/" + name))) << name;
                if (name.starts_with("run-")) {
                    seriesFiles.insert(name);
                }
            }
        }
    }
    // A set hides a run done by two shards, so this shows only that none is missing. A duplicate
    // would show up as an extra row in the joined table below.
    EXPECT_EQ(seriesFiles.size(), 45u);
    // Shard order, then index order within each: sorted by index, the unsharded table.
    std::vector<std::string> lines = Lines(joined);
    // Sorting starts after the header, since std::stoi throws on the text "index".
    std::stable_sort(lines.begin() + 1, lines.end(),
                     [](const std::string& a, const std::string& b) {
                         return std::stoi(Cells(a)[0]) < std::stoi(Cells(b)[0]);
                     });
    EXPECT_EQ(lines, Lines(ReadBytes(Path("whole/runs.csv"))));
}

// Run I alone, as the help says: new and run with its seed and its grid point's values give the
// sweep's table to the byte, and the numbers of its row.
TEST_F(SweepTest, ARunReRunAloneWithNewAndRunGivesTheSameBytes) {
    // Three settings of two values and two replicates make 16 runs.
    const RunResult r = Sim({"sweep",
                             "--vary",
                             "max-size=6,15",
                             "--vary",
                             "creature-appetite=1,3",
                             "--vary",
                             "food=0,500",
                             "--replicates",
                             "2",
                             "--ticks",
                             "700",
                             "--seed",
                             "77",
                             "--set",
                             "monsters-feed=0",
                             "--set",
                             "curve-left=60",
                             "--until",
                             "extinct",
                             "--csv-every",
                             "50",
                             "--no-strict",
                             "--out",
                             Path("grid")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "")
        << "a sweep tells no run's extinction, and shows no progress off a terminal";
    const auto lines = Lines(ReadBytes(Path("grid/runs.csv")));
    ASSERT_EQ(lines.size(), 17u);
    // Run 5 is max-size 6, appetite 3, food 0, seed 82; run 11 is max-size 15, appetite 1, food
    // 500, seed 88. Between them both values of each varied setting are tried.
    for (const int index : {5, 11}) {
        const std::vector<std::string> row = Cells(lines[static_cast<std::size_t>(index) + 1]);
        const std::string seed = std::to_string(77 + index);
        ASSERT_EQ(row[5], seed) << "run I is seeded with S + I";
        const std::string maxSize = row[1], appetite = row[2], food = row[3];
        const std::string name = "again" + std::to_string(index);
        // Max size, food and the strict flag are given when the world is made, and the remaining
        // settings when it is run. The seed goes to both commands.
        ASSERT_EQ(Sim({"new", "--out", Path(name + ".yelt"), "--seed", seed, "--max-size", maxSize,
                       "--food", food, "--no-strict"})
                      .code,
                  0);
        const RunResult again = Sim({"run",     Path(name + ".yelt"),
                                     "--seed",  seed,
                                     "--ticks", "700",
                                     "--out",   Path(name + "-end.yelt"),
                                     "--until", "extinct",
                                     "--set",   "monsters-feed=0",
                                     "--set",   "curve-left=60",
                                     "--set",   "creature-appetite=" + appetite,
                                     "--csv",   Path(name + ".csv"),
                                     "--every", "50"});
        ASSERT_EQ(again.code, 0) << again.err;
        EXPECT_EQ(ReadBytes(Path(name + ".csv")),
                  ReadBytes(Path("grid/run-" + std::string(index < 10 ? "0" : "") +
                                 std::to_string(index) + ".csv")))
            << "run " << index;
        // The newline closes the number, so that 70 cannot match the start of 700.
        EXPECT_NE(again.out.find("Ticks run: " + row[6] + "\n"), std::string::npos) << again.out;
        EXPECT_NE(again.out.find("Creatures: " + row[8] + "\n"), std::string::npos) << again.out;
    }
}

// --- Refusals ---------------------------------------------------------------------------------

struct SweepRefusal {
    const char* name;
    // A case may repeat --out or --ticks from the base arguments; it then depends on the later one
    // winning.
    std::vector<std::string> args;  // after "sweep --ticks 10 --out DIR"
    const char* message;
};
// GoogleTest finds this by argument-dependent lookup and shows the case name in failures in place
// of the raw bytes of the struct.
void PrintTo(const SweepRefusal& c, std::ostream* os) {
    *os << c.name;
}

// RunnerTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SweepRefused : public RunnerTest, public ::testing::WithParamInterface<SweepRefusal> {};

TEST_P(SweepRefused, ExitsWithTwoAndMakesNoFolder) {
    std::vector<std::string> args = {"sweep", "--ticks", "10", "--out", Path("out")};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    for (auto& arg : args) {
        // The case table is built before a test runs, so it carries a marker that is exchanged
        // here for a real path. The temporary stream closes at the end of its statement, which
        // puts the file on disk before the sweep looks at it.
        if (arg == "UNDER_FILE") {
            std::ofstream(Path("file")) << "x";
            arg = Path("file/out");
        }
    }
    const RunResult r = Sim(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(Path("out")));
    // For a path below a plain file, exists reports false and does not throw, so this check is fit
    // for every case.
    EXPECT_FALSE(fs::exists(Path("file/out")));
}

// Where a list mixes good and bad values, as in 1,11 or 100,60001, the good one comes first: the
// whole grid has to be checked before a run starts or a folder is made. The appetite case needs
// the combinations checked as well, since the limit of 2 in its message depends on max-size.
// Shards count from 0, so 3/3 is already one too far.
INSTANTIATE_TEST_SUITE_P(
    Cases, SweepRefused,
    ::testing::Values(
        SweepRefusal{"UnknownName", {"--vary", "speed=1,2"}, "unknown setting 'speed'"},
        SweepRefusal{"OutOfRange",
                     {"--vary", "mutation-amplitude=1,11"},
                     "--vary mutation-amplitude=11: Амплитуда мутации: от 1 до 10!"},
        SweepRefusal{"StartValueRefused",
                     {"--vary", "food=100,60001"},
                     "--vary food=60001: Еды не должно быть больше 60000!"},
        SweepRefusal{"AppetiteBeyondOneSize",
                     {"--vary", "max-size=4,15", "--vary", "creature-appetite=5"},
                     "Аппетит Чудиков: от 1 до 2!"},
        SweepRefusal{"FixedSettingRefused", {"--set", "curve-break=47"}, "от 0 до 46"},
        SweepRefusal{"EmptyValue", {"--vary", "curve-peak=1,,2"}, "empty value"},
        SweepRefusal{
            "VariedTwice", {"--vary", "curve-peak=1", "--vary", "curve-peak=2"}, "varied twice"},
        SweepRefusal{"SetAndVaried",
                     {"--set", "curve-peak=1", "--vary", "curve-peak=2,3"},
                     "both set and varied"},
        SweepRefusal{"MalformedCondition", {"--until", "population>=many"}, "population>=many"},
        SweepRefusal{"ShardKAtN", {"--shard", "3/3"}, "K below N"},
        SweepRefusal{"ShardOfNone", {"--shard", "0/0"}, "K below N"},
        SweepRefusal{"ShardNoSlash", {"--shard", "1"}, "is not K/N"},
        SweepRefusal{"ShardNotANumber", {"--shard", "a/3"}, "is not K/N"},
        SweepRefusal{"NoReplicates", {"--replicates", "0"}, "--replicates"},
        SweepRefusal{"NoJobs", {"--jobs", "0"}, "--jobs"},
        SweepRefusal{"CsvEveryZero", {"--csv-every", "0"}, "--csv-every"},
        SweepRefusal{"StrayArgument", {"planet.yelt"}, "unexpected argument"},
        SweepRefusal{"FolderUnderAFile", {"--out", "UNDER_FILE"}, "часть пути не папка"},
        SweepRefusal{"CountsAllZero",
                     {"--counts",
                      "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,"
                      "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0"},
                     "--counts: "},
        SweepRefusal{"MoreRunsThanTheDiskHolds",
                     {"--replicates", "4000000000", "--ticks", "0"},
                     "на диске нет места для 4000000000 прогонов"}),
    [](const ::testing::TestParamInfo<SweepRefusal>& info) {
        // The returned text becomes part of the test's name, so case names must be unique and hold
        // only letters, digits and underscores.
        return std::string(info.param.name);
    });

// Drops each required option in turn, then points --out at an existing plain file. The first call
// does name a folder, which must not be created although the command is refused.
TEST_F(RunnerTest, SweepNeedsTicksAndAFolder) {
    EXPECT_EQ(Sim({"sweep", "--out", Path("out")}).code, 2);
    EXPECT_EQ(Sim({"sweep", "--ticks", "5"}).code, 2);
    EXPECT_FALSE(fs::exists(Path("out")));
    std::ofstream(Path("plain")) << "x";
    const RunResult r = Sim({"sweep", "--ticks", "5", "--out", Path("plain")});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("это файл, а не папка"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace tirhan
