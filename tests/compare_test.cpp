// `compare`: a lab folder (made here by hand: two conditions of three replicates, one run dying
// out, one stopping early) drawn as a PNG or an SVG of the asked size; bad folders refused with
// the file, the line and the exit status.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "observe/csv.h"
#include "tests/lab_fixture.h"
#include "tests/runner_support.h"

namespace tirhan {
namespace {

// Runs `compare` through Sim on a lab folder built afresh for each test, and judges it by exit
// code, by messages and by what lies on disk afterwards. SetUp puts a good lab of two conditions
// with three replicates at Path("lab"). One test draws it and looks into the pictures, another
// spoils it in one way at a time and expects a refusal, and the last gives wrong command lines.
// The helpers only forward to the shared lab fixture, so the tests can rebuild or damage a folder
// at will.
class CompareTest : public RunnerTest {
protected:
    void SetUp() override {
        // The override replaces the base SetUp, so the base one runs only because it is called
        // here, before the lab is made under Path.
        RunnerTest::SetUp();
        MakeLab(Path("lab"), {"без отбора", "отбор"}, 3);
    }

    // Static, so that the captureless lambdas in the table of spoiled folders can call it without
    // a fixture object.
    static void Write(const std::string& path, const std::string& bytes) {
        WriteTestFile(path, bytes);
    }
    static void MakeLab(const std::string& dir, const std::vector<std::string>& conditions,
                        std::uint64_t replicates) {
        MakeLabFolder(dir, conditions, replicates);
    }
};

TEST_F(CompareTest, DrawsAPngOrAnSvgOfTheAskedSizeTitledByThePlan) {
    const RunResult png = Sim({"compare", Path("lab"), "--out", Path("c.png")});
    ASSERT_EQ(png.code, 0) << png.err;
    const PngSize size = ReadPngSize(ReadBytes(Path("c.png")));
    EXPECT_EQ(size.width, 1600);
    EXPECT_EQ(size.height, 1000);
    // Two conditions of three replicates each make the 6 runs.
    EXPECT_NE(png.out.find("2 conditions and 6 runs"), std::string::npos) << png.out;

    // The width uses the "=" spelling and the height the spaced one, so both ways of giving a
    // value are tried in one command.
    const RunResult small =
        Sim({"compare", Path("lab"), "--out", Path("s.png"), "--width=800", "--height", "500"});
    ASSERT_EQ(small.code, 0) << small.err;
    EXPECT_EQ(ReadPngSize(ReadBytes(Path("s.png"))).width, 800);

    // The upper-case ending must choose SVG just as a lower-case one does.
    ASSERT_EQ(Sim({"compare", Path("lab"), "--out", Path("c.SVG")}).code, 0);
    const std::string svg = ReadBytes(Path("c.SVG"));
    EXPECT_TRUE(svg.starts_with("<?xml")) << svg.substr(0, 100);
    EXPECT_NE(svg.find("viewBox=\"0 0 1600 1000\""), std::string::npos);
    EXPECT_NE(svg.find("<title>Отбор против случайности</title>"), std::string::npos);
    EXPECT_NE(svg.find("</svg>"), std::string::npos);

    // Without a plan the picture is titled plainly; a lab of one condition has no contrasts.
    MakeLab(Path("one"), {"только"}, 2);
    fs::remove(Path("one/plan.ini"));
    ASSERT_EQ(Sim({"compare", Path("one"), "--out", Path("one.svg")}).code, 0);
    EXPECT_NE(ReadBytes(Path("one.svg")).find("<title>Опыт</title>"), std::string::npos);
}

TEST_F(CompareTest, RefusesBadFoldersWithTheFileAndTheCause) {
    // One way to spoil a good lab and the refusal it must bring. In the table, code 2 goes with a
    // DIR that is missing or is no folder, code 1 with a missing or malformed table inside a real
    // folder.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> spoil;  // given the lab folder
        int code;
        std::string message;  // a part of the error
    };
    const std::vector<Case> cases{
        {"no folder", [](const std::string& d) { fs::remove_all(d); }, 2, "нет такой папки"},
        {"a file, no folder",
         [](const std::string& d) {
             // The folder must go first, since a plain file is about to take its name.
             fs::remove_all(d);
             Write(d, "x");
         },
         2, "это не папка"},
        {"no summary", [](const std::string& d) { fs::remove(d + "/summary.csv"); }, 1,
         "summary.csv"},
        {"no contrasts", [](const std::string& d) { fs::remove(d + "/contrasts.csv"); }, 1,
         "contrasts.csv"},
        {"a summary row cut short",
         [](const std::string& d) {
             std::string s = ReadBytes(d + "/summary.csv");
             s.resize(s.size() - 8);
             Write(d + "/summary.csv", s);
         },
         1, "summary.csv\", строка 13: в строке 9 значений"},
        {"runs.csv without its colour",
         [](const std::string& d) { Write(d + "/runs.csv", "index,condition,replicate,seed\r\n"); },
         1, "runs.csv\", строка 1: в заголовке нет столбца «final_mean_colour»"},
        {"a condition the summary lacks",
         [](const std::string& d) {
             Write(d + "/runs.csv",
                   "index,condition,replicate,seed,final_mean_colour\r\n0,другое,0,11,\r\n");
         },
         1, "runs.csv\", строка 2: условия «другое» нет в сводке опыта"},
        {"a run's table missing", [](const std::string& d) { fs::remove(d + "/run-4.csv"); }, 1,
         "нет таблицы прогона 4"},
        {"a run's table malformed",
         [](const std::string& d) { Write(d + "/run-3.csv", HistoryCsvHeader() + "1,2\r\n"); }, 1,
         "run-3.csv\", строка 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = Path("lab");
        // An earlier case may have left no folder at all, a damaged one, or a plain file of that
        // name; remove_all copes with each before the lab is rebuilt.
        fs::remove_all(dir);
        MakeLab(dir, {"без отбора", "отбор"}, 3);
        c.spoil(dir);
        const RunResult r = Sim({"compare", dir, "--out", Path("c.png")});
        EXPECT_EQ(r.code, c.code) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // The output name is shared by the cases, so a picture left by one refusal would also fail
        // the cases after it.
        EXPECT_FALSE(fs::exists(Path("c.png")));
    }
}

TEST_F(CompareTest, UsageErrors) {
    // A width of 799 is one less than the 800 that the drawing test gets a picture for.
    const std::vector<std::vector<std::string>> lines{
        {"compare", Path("lab")},                                       // no --out
        {"compare", "--out", Path("c.png")},                            // no folder
        {"compare", Path("lab"), Path("lab"), "--out", Path("c.png")},  // two folders
        {"compare", Path("lab"), "--out", Path("c.png"), "--width", "799"},
        {"compare", Path("lab"), "--out", Path("c.png"), "--ticks", "3"},
        {"compare", Path("lab"), "--out", Path("lab/summary.csv")},  // an input as the output
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(line.back());
        const RunResult r = Sim(line);
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_FALSE(r.err.empty());
    }
    // The last command line named this table as its output; its header must still be there, so the
    // refusal has to come before the output is opened for writing.
    EXPECT_NE(ReadBytes(Path("lab/summary.csv")).find("condition,tick"), std::string::npos);
    const RunResult help = Sim({"compare", "--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("compare DIR --out"), std::string::npos);
}

}  // namespace
}  // namespace tirhan
