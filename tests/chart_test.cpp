// `chart`: the observation window's charts from a table, as a PNG of the asked size; refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/runner_support.h"

namespace tirhan {
namespace {

// Runs the `chart` command end to end on tables made by real simulation runs. MakeTable first
// simulates a planet and leaves its files in the test's folder; the tests then draw from them and
// compare exit codes, messages, picture sizes or whole files byte for byte. Later steps reuse
// those files by name, so MakeTable has to come before them.
class ChartTest : public RunnerTest {
protected:
    // Leaves three files behind: in.yelt, the starting planet; end.yelt, the planet after 2000
    // ticks; and t.csv, the table, whose path is returned.
    std::string MakeTable() {
        const std::string in = NewPlanet("in.yelt");
        const RunResult r = Sim({"run", in, "--ticks", "2000", "--out", Path("end.yelt"), "--csv",
                                 Path("t.csv"), "--every", "10"});
        // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_EQ(r.code, 0) << r.err;
        return Path("t.csv");
    }
};

TEST_F(ChartTest, DrawsATableIntoAPictureOfTheAskedSize) {
    const std::string table = MakeTable();
    const RunResult plain = Sim({"chart", table, "--out", Path("c.png")});
    ASSERT_EQ(plain.code, 0) << plain.err;
    const PngSize size = ReadPngSize(ReadBytes(Path("c.png")));
    EXPECT_EQ(size.width, 1200);
    EXPECT_EQ(size.height, 800);

    // 764 by 504 is the smallest size the command accepts; the refusals below try 763.
    const RunResult curve = Sim({"chart", table, "--out", Path("d.png"), "--curve",
                                 Path("end.yelt"), "--width", "764", "--height", "504"});
    ASSERT_EQ(curve.code, 0) << curve.err;
    const PngSize least = ReadPngSize(ReadBytes(Path("d.png")));
    EXPECT_EQ(least.width, 764);
    EXPECT_EQ(least.height, 504);

    // A table of a sweep's run draws as well.
    ASSERT_EQ(Sim({"sweep", "--ticks", "100", "--csv-every", "5", "--out", Path("s")}).code, 0);
    EXPECT_EQ(Sim({"chart", Path("s/run-0.csv"), "--out", Path("e.png")}).code, 0);
}

// A table written in the form for Russian spreadsheets is the standard one with semicolons and
// decimal commas, row for row, and draws the same picture.
TEST_F(ChartTest, TheRussianFormIsTheSameTableAndDrawsTheSamePicture) {
    const std::string standard = MakeTable();
    // Starts from the same in.yelt for the same number of ticks as MakeTable, so the two tables
    // can differ only in how they are written.
    const RunResult r = Sim({"run", Path("in.yelt"), "--ticks", "2000", "--out", Path("ru.yelt"),
                             "--csv", Path("ru.csv"), "--every", "10", "--csv-format", "ru"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string russian = ReadBytes(Path("ru.csv"));
    std::string expected = ReadBytes(standard);
    // Without a decimal point in the table, the comparison would say nothing about decimal commas.
    ASSERT_NE(expected.find('.'), std::string::npos);
    for (char& c : expected) {
        // Both signs are swapped in one look at each character, so 1.5,2 becomes 1,5;2. Two
        // replacements in turn, points first, would make the new decimal commas into semicolons
        // too.
        c = c == ',' ? ';' : (c == '.' ? ',' : c);
    }
    EXPECT_EQ(russian, expected);
    // The form of the table must not affect the simulation: the final planets are equal to the
    // byte.
    EXPECT_EQ(ReadBytes(Path("ru.yelt")), ReadBytes(Path("end.yelt")));
    EXPECT_EQ(Sim({"run", Path("in.yelt"), "--ticks", "2000", "--out", Path("std.yelt"), "--csv",
                   Path("std.csv"), "--every", "10", "--csv-format", "standard"})
                  .code,
              0);
    // Naming the standard form gives the same bytes as leaving the option out.
    EXPECT_EQ(ReadBytes(Path("std.csv")), ReadBytes(standard));

    ASSERT_EQ(Sim({"chart", standard, "--out", Path("standard.png")}).code, 0);
    const RunResult drawn = Sim({"chart", Path("ru.csv"), "--out", Path("russian.png")});
    ASSERT_EQ(drawn.code, 0) << drawn.err;
    // Equal bytes mean the reader recovered the same numbers from either form, without being told
    // which one it was given.
    EXPECT_EQ(ReadBytes(Path("russian.png")), ReadBytes(Path("standard.png")));
}

// The axis of generations and the chance through a generation draw another picture of the same
// size; the command tells the passes a generation brings. The default is the ticks and the
// chance per pass, whether asked for or not.
TEST_F(ChartTest, DrawsGenerationsAndTheChanceThroughAGeneration) {
    const std::string table = MakeTable();
    const std::string curve = Path("end.yelt");
    ASSERT_EQ(Sim({"chart", table, "--out", Path("plain.png"), "--curve", curve}).code, 0);
    const RunResult asked = Sim({"chart", table, "--out", Path("asked.png"), "--curve", curve,
                                 "--time", "ticks", "--spared", "pass"});
    ASSERT_EQ(asked.code, 0) << asked.err;
    EXPECT_EQ(asked.out.find("per generation"), std::string::npos);
    // Spelling out the defaults must change nothing, down to the bytes of the file.
    EXPECT_EQ(ReadBytes(Path("plain.png")), ReadBytes(Path("asked.png")));

    const RunResult other = Sim({"chart", table, "--out", Path("gen.png"), "--curve", curve,
                                 "--time", "generations", "--spared", "generation"});
    ASSERT_EQ(other.code, 0) << other.err;
    EXPECT_NE(other.out.find("Passes through the danger zone per generation: "), std::string::npos)
        << other.out;
    // Guards against the options being accepted but ignored; the size checks after it show that
    // only the contents changed.
    EXPECT_NE(ReadBytes(Path("plain.png")), ReadBytes(Path("gen.png")));
    const PngSize size = ReadPngSize(ReadBytes(Path("gen.png")));
    EXPECT_EQ(size.width, 1200);
    EXPECT_EQ(size.height, 800);
}

// In the cases below, code 2 goes with a wrong or incomplete command line, and code 1 with a file
// or folder that can't be used.
struct ChartRefusal {
    const char* name;
    std::vector<std::string> args;  // after "chart"; TABLE: a good table, BAD: a planet file
    int code;
    const char* message;
};
void PrintTo(const ChartRefusal& c, std::ostream* os) {
    *os << c.name;
}

// The parameter comes through WithParamInterface because ChartTest already brings in the test base
// class; TestWithParam would add a second one.
class ChartRefused : public ChartTest, public ::testing::WithParamInterface<ChartRefusal> {};

TEST_P(ChartRefused, WritesNoPicture) {
    const std::string table = MakeTable();
    std::vector<std::string> args = {"chart"};
    for (const std::string& arg : GetParam().args) {
        // The cases are built before any fixture exists, so they can't hold paths in the test's
        // folder; placeholder words are exchanged for them here.
        args.push_back(arg == "TABLE" ? table
                       : arg == "BAD" ? Path("in.yelt")
                       : arg == "OUT" ? Path("c.png")
                                      : arg);
    }
    const RunResult r = Sim(args);
    EXPECT_EQ(r.code, GetParam().code);
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(Path("c.png")));
}

// The size cases lie one step outside the range, 763 below and 8001 above. UnknownChance gives a
// table as its curve yet expects code 2, so the bad word has to be reported ahead of the bad curve
// file, which alone gives code 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChartRefused,
    ::testing::Values(
        ChartRefusal{"NoOut", {"TABLE"}, 2, "needs --out"},
        ChartRefusal{"NoTable", {"--out", "OUT"}, 2, "needs the table"},
        ChartRefusal{"TooNarrow", {"TABLE", "--out", "OUT", "--width", "763"}, 2, "764..8000"},
        ChartRefusal{"TooTall", {"TABLE", "--out", "OUT", "--height", "8001"}, 2, "504..8000"},
        ChartRefusal{"NotATable", {"BAD", "--out", "OUT"}, 1, "строка 1: это не таблица"},
        ChartRefusal{"MissingTable", {"none.csv", "--out", "OUT"}, 1, "none.csv"},
        ChartRefusal{"UnknownAxis",
                     {"TABLE", "--out", "OUT", "--time", "years"},
                     2,
                     "'years' is not ticks or generations"},
        ChartRefusal{"UnknownChance",
                     {"TABLE", "--out", "OUT", "--curve", "TABLE", "--spared", "life"},
                     2,
                     "'life' is not pass or generation"},
        ChartRefusal{"GenerationWithoutCurve",
                     {"TABLE", "--out", "OUT", "--spared", "generation"},
                     2,
                     "needs --curve"},
        ChartRefusal{"CurveNotAPlanet", {"TABLE", "--out", "OUT", "--curve", "TABLE"}, 1, "t.csv"},
        ChartRefusal{"OutInAMissingFolder",
                     {"TABLE", "--out", "no/such/c.png"},
                     1,
                     "no/such/c.png\" (--out): нет такой папки"}),
    [](const ::testing::TestParamInfo<ChartRefusal>& info) {
        // The name becomes part of the test's name, so each has to be unique and made of letters
        // and digits.
        return std::string(info.param.name);
    });

}  // namespace
}  // namespace tirhan
