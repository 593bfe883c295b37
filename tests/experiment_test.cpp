// `new` and `run` with settings by name, conditions that stop a run and the population table.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "observe/stop_condition.h"
#include "tests/runner_support.h"

namespace tirhan {
namespace {

// The rows of a table, each a list of cells, the header first.
std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
    // Lines are cut at LF, so the CR is still at the end of each one; left there it would stick to
    // the last cell and the header's c47 would not compare equal. The check is an EXPECT, so
    // parsing goes on after a bad row. An empty last cell is dropped: "1,2," gives two cells,
    // which the size checks in the tests would notice.
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        EXPECT_TRUE(!line.empty() && line.back() == '\r') << "a row without CR LF";
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        std::vector<std::string> cells;
        std::istringstream cellsIn(line);
        std::string cell;
        while (std::getline(cellsIn, cell, ',')) {
            cells.push_back(cell);
        }
        rows.push_back(cells);
    }
    return rows;
}

// A table row as the conditions read it.
Sample RowSample(const std::vector<std::string>& row) {
    // Cell 1 is the population and cells 8 to 55 are the colours, since 8 + 47 = 55. The tick is
    // not copied: callers pass it to Holds separately. A short row or a cell that does not start
    // with a number makes at() or stoul throw, which fails the test.
    Sample s;
    s.creatures = static_cast<std::uint32_t>(std::stoul(row.at(1)));
    for (int c = 0; c < 48; ++c) {
        s.counts[c] = static_cast<std::uint32_t>(std::stoul(row.at(8 + c)));
    }
    return s;
}

// Gives what follows "Stopped by: " up to the end of that line, or an empty string when the
// summary has no such line. The 12 is the length of the label: in "Stopped by: ticks:77 at tick
// 77" the LF is at 31, so 31 - 0 - 12 = 19 characters are taken.
std::string StopLine(const std::string& summary) {
    const auto at = summary.find("Stopped by: ");
    if (at == std::string::npos) {
        return {};
    }
    return summary.substr(at + 12, summary.find('\n', at) - at - 12);
}

// --- Refusals ---------------------------------------------------------------------------------

struct SetCase {
    const char* name;
    std::vector<std::string> args;  // "IN": a default planet, "OUT": the planet to write
    // A fragment looked for anywhere in the error output, so it need not be the whole line.
    const char* message;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failing case would be shown as raw bytes.
void PrintTo(const SetCase& c, std::ostream* os) {
    *os << c.name;
}

// RunnerTest is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class RunnerSetRefusal : public RunnerTest, public ::testing::WithParamInterface<SetCase> {};

TEST_P(RunnerSetRefusal, ExitsWithTwoWithTheControlsRangeAndWritesNothing) {
    const std::string in = NewPlanet("in.yelt");
    std::vector<std::string> args = GetParam().args;
    // The cases are built before the test has its paths, so the placeholders are filled in here.
    // Only an argument equal to a placeholder as a whole is replaced; "--set=starve-time=25"
    // passes through unchanged.
    for (auto& arg : args) {
        arg = arg == "IN"    ? in
              : arg == "OUT" ? Path("out.yelt")
              : arg == "CSV" ? Path("t.csv")
                             : arg;
    }
    const RunResult r = Sim(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    // A refusal must come before any output is opened, so neither the planet nor the table may
    // exist, even for the cases whose other arguments are valid.
    EXPECT_FALSE(fs::exists(Path("out.yelt")));
    EXPECT_FALSE(fs::exists(Path("t.csv")));
}

// Complete without additions, so that a refusal is caused by what RunWith appends. RunWith works
// on a copy, and the cases do not affect one another.
const std::vector<std::string> kRun = {"run", "IN", "--ticks", "5", "--out", "OUT"};
std::vector<std::string> RunWith(std::vector<std::string> extra) {
    std::vector<std::string> args = kRun;
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// The values sit close to the edges: 11 is one above the bar's 10, while 25 lies between 20 and
// 40020 but is not reached in steps of 10. The appetite's upper end depends on the largest size:
// 14 is refused against 13, but with --max-size 4 the limit is 2 and 3 is already too much. The
// "food" case shows that a value used for seeding is not accepted as a setting of a run.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunnerSetRefusal,
    ::testing::Values(
        SetCase{"RunAboveTheBar", RunWith({"--set", "mutation-amplitude=11"}),
                "--set mutation-amplitude=11: Амплитуда мутации: от 1 до 10!"},
        SetCase{"RunOffTheBarsSteps", RunWith({"--set=starve-time=25"}),
                "Время голодания: от 20 до 40020 через 10!"},
        SetCase{"RunSwitchTwo", RunWith({"--set", "no-draw=2"}), "0 или 1!"},
        SetCase{"RunNotANumber", RunWith({"--set", "curve-peak=high"}), "Неверный формат числа!"},
        SetCase{"RunUnknownName", RunWith({"--set", "speed=3"}), "unknown setting 'speed'"},
        SetCase{"RunStartValueIsNoSetting", RunWith({"--set", "food=3"}), "unknown setting 'food'"},
        SetCase{"RunNoEquals", RunWith({"--set", "mutation-amplitude"}), "is not NAME=VALUE"},
        SetCase{"RunBadCondition", RunWith({"--until", "dominant:0"}), "dominant:0"},
        SetCase{"RunUnknownCondition", RunWith({"--until", "boredom"}), "unknown condition"},
        SetCase{"RunEveryZero", RunWith({"--csv", "CSV", "--every", "0"}), "--every"},
        SetCase{"RunEveryWithoutCsv", RunWith({"--every", "5"}), "goes with --csv"},
        SetCase{"RunCsvFormWithoutCsv", RunWith({"--csv-format", "ru"}), "goes with --csv"},
        SetCase{"RunUnknownCsvForm", RunWith({"--csv", "CSV", "--csv-format", "excel"}),
                "'excel' is neither standard nor ru"},
        SetCase{"NewAboveTheBar",
                {"new", "--out", "OUT", "--seed", "1", "--set", "creature-appetite=14"},
                "Аппетит Чудиков: от 1 до 13!"},
        SetCase{"NewAppetiteOfSmallCreatures",
                {"new", "--out", "OUT", "--max-size", "4", "--set", "creature-appetite=3"},
                "Аппетит Чудиков: от 1 до 2!"}),
    [](const ::testing::TestParamInfo<SetCase>& info) { return std::string(info.param.name); });

// --- Settings change the run ------------------------------------------------------------------

TEST_F(RunnerTest, SettingsGivenToNewAreInThePlanetAndGivenToRunActAlike) {
    // The same settings take two routes to the same world: through new into the saved planet, and
    // through run onto a planet made without them. Both planets use seed 4 and both runs use seed
    // 4, so the outputs can match byte for byte only if run applies its settings before the first
    // tick and new seeds alike with and without them.
    const std::vector<std::string> settings = {
        "--set", "mutation-amplitude=9", "--set", "curve-peak=75",   "--set", "food-period=3",
        "--set", "starve-time=300",      "--set", "creatures-feed=0"};
    std::vector<std::string> make = {"new", "--out", Path("set.yelt"), "--seed", "4"};
    make.insert(make.end(), settings.begin(), settings.end());
    ASSERT_EQ(Sim(make).code, 0);
    const World w = LoadOrFail(Path("set.yelt"));
    EXPECT_EQ(w.MutationAmplitude, 9);
    EXPECT_EQ(w.CurvePeak, 75);
    EXPECT_EQ(w.FoodPeriod, 3);
    EXPECT_EQ(w.StarveTime, 300);
    EXPECT_EQ(w.CreaturesFeed, 0);

    const RunResult preset =
        Sim({"run", Path("set.yelt"), "--ticks", "3000", "--out", Path("a.yelt"), "--seed", "4"});
    ASSERT_EQ(preset.code, 0) << preset.err;
    ASSERT_EQ(Sim({"new", "--out", Path("plain.yelt"), "--seed", "4"}).code, 0);
    std::vector<std::string> later = {"run",   Path("plain.yelt"), "--ticks", "3000",
                                      "--out", Path("b.yelt"),     "--seed",  "4"};
    later.insert(later.end(), settings.begin(), settings.end());
    const RunResult set = Sim(later);
    ASSERT_EQ(set.code, 0) << set.err;
    EXPECT_EQ(ReadBytes(Path("a.yelt")), ReadBytes(Path("b.yelt")));
    // The third run has no settings. It guards the comparison above, which would also pass if both
    // routes ignored them.
    ASSERT_EQ(
        Sim({"run", Path("plain.yelt"), "--ticks", "3000", "--out", Path("c.yelt"), "--seed", "4"})
            .code,
        0);
    EXPECT_NE(ReadBytes(Path("a.yelt")), ReadBytes(Path("c.yelt"))) << "the settings did nothing";
}

// --- Conditions -------------------------------------------------------------------------------

struct UntilCase {
    const char* name;
    std::vector<std::string> until;  // the --until values, in order
    // Must be spelled exactly as in until, because the test looks it up there to find the parsed
    // condition.
    const char* stoppedBy;           // the condition that should stop it, "ticks" for none
};
void PrintTo(const UntilCase& c, std::ostream* os) {
    *os << c.name;
}

class RunnerUntil : public RunnerTest, public ::testing::WithParamInterface<UntilCase> {};

// The run stops at the first tick at which one condition holds, says which, and the table ends on
// that tick; at no earlier row did any condition hold.
TEST_P(RunnerUntil, StopsAtTheFirstTickAConditionHolds) {
    const UntilCase& c = GetParam();
    const std::string in = NewPlanet("in.yelt", "21");
    std::vector<std::string> args = {
        "run", in, "--ticks", "4000", "--out", Path("out.yelt"), "--csv", Path("t.csv")};
    // Kept parallel to c.until: the index of a text is also the index of its parsed form. A text
    // that does not parse makes std::get throw, so a misspelt case fails instead of being skipped.
    std::vector<StopCondition> conditions;
    for (const std::string& u : c.until) {
        args.insert(args.end(), {"--until", u});
        conditions.push_back(std::get<StopCondition>(ParseStopCondition(u)));
    }
    const RunResult r = Sim(args);
    ASSERT_EQ(r.code, 0) << r.err;
    const auto rows = CsvRows(ReadBytes(Path("t.csv")));
    ASSERT_GE(rows.size(), 2u);
    const std::string last = rows.back()[0];
    EXPECT_EQ(StopLine(r.out), std::string(c.stoppedBy) + " at tick " + last) << r.out;
    EXPECT_NE(r.out.find("Ticks run: " + last + "\n"), std::string::npos) << r.out;
    // The header, the row for tick 0 and one row per tick: a run stopped at tick 123 has 125 rows.
    EXPECT_EQ(rows.size(), std::stoul(last) + 2) << "a row every tick";
    // Row i holds tick i - 1. The header and the last row are left out, but tick 0 is included, so
    // a condition true at the start must stop the run there. With population<=96 and
    // population>=96 one of the two always holds, so the table must end at tick 0 with two rows
    // and this loop has nothing to check.
    for (std::size_t i = 1; i + 1 < rows.size(); ++i) {
        for (const StopCondition& cond : conditions) {
            ASSERT_FALSE(cond.Holds(i - 1, RowSample(rows[i])))
                << cond.text << " held already at tick " << rows[i][0];
        }
    }
    // The last row must itself satisfy the condition named in the summary. When none is expected,
    // the run has to use up all its 4000 ticks.
    if (std::string(c.stoppedBy) != "ticks") {
        const auto& stopper = conditions[static_cast<std::size_t>(
            std::find(c.until.begin(), c.until.end(), c.stoppedBy) - c.until.begin())];
        EXPECT_TRUE(stopper.Holds(std::stoul(last), RowSample(rows.back())));
    } else {
        EXPECT_EQ(last, "4000");
    }
}

// Two rules of precedence are covered. Time goes first: ticks:77 wins although ticks:3000 is
// written before it. Order on the command line decides only when conditions hold at the same tick,
// as in the last case.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunnerUntil,
    ::testing::Values(
        UntilCase{"PopulationGrows", {"population>=97"}, "population>=97"},
        UntilCase{"PopulationShrinks", {"population<=90"}, "population<=90"},
        UntilCase{"OneColourGains", {"dominant:5"}, "dominant:5"},
        UntilCase{"TicksCount", {"ticks:123"}, "ticks:123"},
        UntilCase{"NeverHolds", {"dominant:100", "extinct"}, "ticks"},
        UntilCase{"FirstInTimeWins", {"ticks:3000", "ticks:77"}, "ticks:77"},
        UntilCase{"AtOnceTheFirstWritten", {"population<=96", "population>=96"}, "population<=96"}),
    [](const ::testing::TestParamInfo<UntilCase>& info) { return std::string(info.param.name); });

TEST_F(RunnerTest, ExtinctStopsTheRunAtTheLastDeath) {
    // A single creature, of colour 4, so Creatures[0] below is the whole population and its death
    // empties the world.
    const std::string counts = Counts([](int c) { return c == 4 ? "1" : "0"; });
    ASSERT_EQ(Sim({"new", "--out", Path("one.yelt"), "--seed", "2", "--counts", counts}).code, 0);
    World w = LoadOrFail(Path("one.yelt"));
    w.Creatures[0].Size = 1;
    w.Creatures[0].HungerClock = 0;  // starves on the first turn
    Save(w, Path("in.yelt"));
    const RunResult r = Sim({"run", Path("in.yelt"), "--ticks", "40", "--out", Path("out.yelt"),
                             "--until", "extinct", "--csv", Path("t.csv")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(StopLine(r.out), "extinct at tick 1") << r.out;
    const auto rows = CsvRows(ReadBytes(Path("t.csv")));
    // The header, tick 0 with the creature alive, and tick 1 with it gone; the remaining 39 ticks
    // are not run.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2][1], "0");
    EXPECT_EQ(rows[2][5], "1");  // starved
}

// --- The table --------------------------------------------------------------------------------

TEST_F(RunnerTest, TableHasARowEveryKTicksAndAtTheLast) {
    const std::string in = NewPlanet("in.yelt");
    const RunResult r = Sim({"run", in, "--ticks", "1000", "--out", Path("out.yelt"), "--csv",
                             Path("t.csv"), "--every", "300"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto rows = CsvRows(ReadBytes(Path("t.csv")));
    // The header and five rows: 0, 300, 600 and 900 fall on the spacing, and 1000 is added because
    // it is the last tick. The 56 columns are 8 general ones and 48 colours.
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0].size(), 56u);
    EXPECT_EQ(rows[0][0], "tick");
    EXPECT_EQ(rows[0][55], "c47");
    std::vector<std::string> ticks;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        ticks.push_back(rows[i][0]);
    }
    EXPECT_EQ(ticks, (std::vector<std::string>{"0", "300", "600", "900", "1000"}));
    // The last row must describe the same moment as the written planet, not the tick before it.
    const World w = LoadOrFail(Path("out.yelt"));
    EXPECT_EQ(rows.back()[1], std::to_string(w.CreatureCount));
    EXPECT_EQ(rows.back()[2], std::to_string(w.FoodStock));

    // A spacing beyond the run: the first and the last moment.
    ASSERT_EQ(Sim({"run", in, "--ticks", "10", "--out", Path("out.yelt"), "--csv", Path("u.csv"),
                   "--every", "1000"})
                  .code,
              0);
    const auto two = CsvRows(ReadBytes(Path("u.csv")));
    ASSERT_EQ(two.size(), 3u);
    EXPECT_EQ(two[1][0], "0");
    EXPECT_EQ(two[2][0], "10");
}

// A table of several mebibytes leaves memory in pieces: no row is lost, doubled or cut at the
// seams.
TEST_F(RunnerTest, ALargeTableIsWholeAcrossItsPieces) {
    const std::string in = NewPlanet("in.yelt");
    ASSERT_EQ(
        Sim({"run", in, "--ticks", "30000", "--out", Path("a.yelt"), "--csv", Path("every1.csv")})
            .code,
        0);
    ASSERT_EQ(Sim({"run", in, "--ticks", "30000", "--out", Path("b.yelt"), "--csv",
                   Path("every1000.csv"), "--every", "1000"})
                  .code,
              0);
    const std::string text = ReadBytes(Path("every1.csv"));
    // Makes sure the table is big enough to be written in pieces. Even with one digit per cell a
    // row takes 56 digits, 55 commas and CR LF, 113 bytes, so 30001 rows exceed the 3145728 asked
    // for.
    ASSERT_GT(text.size(), 3u << 20);
    const auto rows = CsvRows(text);
    ASSERT_EQ(rows.size(), 30002u);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), 56u) << "row " << i;
        // Each row carries its own tick, so a lost or doubled row shows at the first row after it,
        // and a cut one by its cell count.
        ASSERT_EQ(rows[i][0], std::to_string(i - 1));
    }
    const auto sparse = CsvRows(ReadBytes(Path("every1000.csv")));
    // The header and ticks 0 to 30000 by thousands, 31 rows. Tick 30000 is both on the spacing and
    // the last, and must appear once.
    ASSERT_EQ(sparse.size(), 32u);
    for (std::size_t i = 1; i < sparse.size(); ++i) {
        // Finds the row of the same tick in the dense table: sparse row 2 is tick 1000, which is
        // rows[1001]. Columns 3 to 5 are then removed from both, since one counts a single tick
        // and the other a thousand.
        auto same = rows[(i - 1) * 1000 + 1];
        auto row = sparse[i];
        same.erase(same.begin() + 3, same.begin() + 6);  // the events differ: since the row before
        row.erase(row.begin() + 3, row.begin() + 6);
        EXPECT_EQ(row, same) << "tick " << sparse[i][0];
    }
    // The spacing of the table must not influence the world: both runs end in the same planet.
    EXPECT_EQ(ReadBytes(Path("a.yelt")), ReadBytes(Path("b.yelt")));
}

TEST_F(RunnerTest, ATableThatCannotBeWrittenIsAFileErrorAndLeavesNoTrace) {
    const std::string in = NewPlanet("in.yelt");
    fs::create_directories(Path("folder"));
    const std::string table = Path("folder/t.csv");
    // A file cannot be renamed onto or opened over a folder, so writing the table fails even for a
    // user with full rights, where a permission-based setup would not.
    fs::create_directories(table);  // a folder stands where the table should go
    const RunResult r =
        Sim({"run", in, "--ticks", "10", "--out", Path("out.yelt"), "--csv", table});
    // Code 1 is a failure of files, as opposed to the 2 given for arguments that are refused.
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(table), std::string::npos) << r.err;
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(Path("folder"))) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{"t.csv"}) << "no temporary file stays";
}

}  // namespace
}  // namespace tirhan
