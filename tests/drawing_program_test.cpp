// The drawing commands through the real tirhan-sim, which hands them to tirhan-draw beside it:
// the same output bytes, messages and exit codes as the commands carried out in-process.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/lab_fixture.h"
#include "tests/runner_support.h"

namespace tirhan {
namespace {

struct ProcessResult {
    int code = -1;
    std::string out;
    std::string err;
};

// Makes one shell word of the text. Within single quotes only the apostrophe has a meaning to the
// shell, so it is written by closing the quotes, adding an escaped one and opening them again:
// it's becomes 'it'\''s'. An empty text becomes '' and stays an argument of its own.
std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Runs exe through the shell and collects what it leaves. The two output files have fixed names in
// dir, so runs sharing a folder must follow one another; both are read before they are removed.
ProcessResult Program(const std::string& exe, const std::vector<std::string>& args,
                      const fs::path& dir) {
    std::string command = Quoted(exe);
    for (const std::string& arg : args) {
        command += " " + Quoted(arg);
    }
    const fs::path out = dir / "program.out";
    const fs::path err = dir / "program.err";
    command += " >" + Quoted(out.string()) + " 2>" + Quoted(err.string());
    const int status = std::system(command.c_str());
    ProcessResult result;
    // std::system returns a wait status, not the exit code, so the code is taken out with
    // WEXITSTATUS; a run that did not exit normally gives -1.
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.out = ReadBytes(out);
    result.err = ReadBytes(err);
    fs::remove(out);
    fs::remove(err);
    return result;
}

class DrawingProgramTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        planet_ = NewPlanet("planet.yelt");
        // The later planet and the table made here are inputs for render and chart. A fatal
        // failure in SetUp keeps the test body from running, so no test starts without them.
        ASSERT_EQ(Sim({"run", planet_, "--ticks", "300", "--out", Path("later.yelt"), "--csv",
                       Path("table.csv"), "--every", "50"})
                      .code,
                  0);
        MakeLabFolder(Path("lab"), {"без отбора", "отбор"}, 2);
    }
    std::string planet_;
};

TEST_F(DrawingProgramTest, EveryDrawingCommandLineGivesTheInProcessBytes) {
    const std::string picture = Path("picture");
    // Lines that draw, lines that only print help and lines that must fail stand together, since
    // both ways must agree on each. A line needs at least two arguments, as the trace reads
    // args[1].
    const std::vector<std::vector<std::string>> lines = {
        {"render", planet_, "--out", picture, "--underwater", "--danger-line", "--day"},
        {"render", Path("later.yelt"), "--out", picture, "--palette", "--hide-monsters"},
        {"chart", Path("table.csv"), "--out", picture, "--curve", Path("later.yelt")},
        {"chart", Path("table.csv"), "--out", picture, "--width", "800", "--height", "600"},
        {"render", "--help"},
        {"chart", Path("table.csv"), "-h"},
        {"render", planet_},                                             // usage: no --out
        {"chart", Path("table.csv"), "--out", picture, "--ticks", "3"},  // usage: unknown option
        {"render", Path("none.yelt"), "--out", picture},                 // the planet is missing
        {"chart", planet_, "--out", picture},                            // no table
        {"chart", Path("table.csv"), "--out", Path("table.csv")},        // an output named twice
        {"compare", Path("lab"), "--out", picture},
        {"compare", Path("lab"), "--out", picture, "--width", "900", "--height", "600"},
        {"compare", Path("table.csv"), "--out", picture},  // no folder
        {"compare", dir_.string(), "--out", picture},      // a folder with no lab in it
    };
    for (const std::vector<std::string>& args : lines) {
        SCOPED_TRACE(args.front() + " " + args[1]);
        fs::remove(picture);
        const RunResult inProcess = Sim(args);
        const std::string drawn = ReadBytes(picture);
        // A picture is wanted exactly when the line succeeds and does not ask for help. The two
        // help lines end with 0 but have fewer than four arguments, while those that draw have
        // four or more; a longer help line would break this rule.
        EXPECT_EQ(drawn.empty(), inProcess.code != 0 || args.size() < 4);
        // Without this, a program that drew nothing would be compared with the picture left by the
        // in-process run and pass.
        fs::remove(picture);
        const ProcessResult program = Program(TIRHAN_SIM_EXE, args, dir_);
        EXPECT_EQ(program.code, inProcess.code) << program.err;
        EXPECT_EQ(program.out, inProcess.out);
        EXPECT_EQ(program.err, inProcess.err);
        // For a failing line both sides must be empty, so the program may not leave a picture
        // either.
        EXPECT_EQ(ReadBytes(picture), drawn);
    }
}

// The messages in the language of --language, wherever it stands: Russian by default and with
// "ru", English with "en"; the drawing program gets it too (its charts' words differ).
TEST_F(DrawingProgramTest, LanguageOfTheMessagesFollowsTheLine) {
    // The texts are searched for within the message, so a path in front of them does not matter.
    // The refused values lie just past their limits: 81 where 80 is the highest, 31 where 30 is.
    struct Case {
        std::vector<std::string> args;
        std::string russian;
        std::string english;
    } const cases[] = {
        {{"new", "--out", Path("o.yelt"), "--set", "curve-left=81"},
         "--set curve-left=81: Кривая выживания: от 0 до 80!\n",
         "--set curve-left=81: Survival curve: from 0 to 80!\n"},
        {{"new", "--out", Path("o.yelt"), "--counts",
          Counts([](int c) { return c == 0 ? "31" : "0"; })},
         "Число Чудиков каждого цвета не должно превышать 30!",
         "The number of creatures of each colour must not exceed 30!"},
        {{"run", Path("none.yelt"), "--ticks", "1", "--out", Path("o.yelt")},
         ": не удаётся открыть файл\n",
         ": cannot open the file\n"},
        {{"render", Path("none.yelt"), "--out", Path("o.bmp")},
         ": не удаётся открыть файл\n",
         ": cannot open the file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args[1]);
        // The run without --language is the reference: the Russian run must match its whole error
        // text, the English one its exit code.
        const ProcessResult plain = Program(TIRHAN_SIM_EXE, c.args, dir_);
        EXPECT_NE(plain.err.find(c.russian), std::string::npos) << plain.err;
        std::vector<std::string> russian = c.args;
        // The option goes right after the command word here, at the end with = in the next run,
        // and before the command word in the last.
        russian.insert(russian.begin() + 1, {"--language", "ru"});
        EXPECT_EQ(Program(TIRHAN_SIM_EXE, russian, dir_).err, plain.err);
        std::vector<std::string> english = c.args;
        english.push_back("--language=en");
        const ProcessResult translated = Program(TIRHAN_SIM_EXE, english, dir_);
        EXPECT_EQ(translated.code, plain.code);
        EXPECT_NE(translated.err.find(c.english), std::string::npos) << translated.err;
        std::vector<std::string> before = c.args;
        before.insert(before.begin(), {"--language", "en"});
        EXPECT_EQ(Program(TIRHAN_SIM_EXE, before, dir_).err, translated.err);
    }

    // The charts' words: English gives another picture, "ru" the default one.
    const auto chart = [&](const std::vector<std::string>& language) {
        // Each call writes to the same file, so its bytes are returned before the next call
        // replaces them.
        std::vector<std::string> args = {"chart", Path("table.csv"), "--out", Path("c.png")};
        args.insert(args.end(), language.begin(), language.end());
        EXPECT_EQ(Program(TIRHAN_SIM_EXE, args, dir_).code, 0);
        return ReadBytes(Path("c.png"));
    };
    const std::string russianChart = chart({});
    EXPECT_EQ(chart({"--language", "ru"}), russianChart);
    EXPECT_TRUE(chart({"--language", "en"}) != russianChart);

    // A language the programs do not speak, or none, is a usage error.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"new", "--out", Path("o.yelt"), "--language", "de"},
             {"--language=EN", "new", "--out", Path("o.yelt")},
             {"new", "--out", Path("o.yelt"), "--language"},
             {"chart", Path("table.csv"), "--out", Path("c.png"), "--language="}}) {
        SCOPED_TRACE(args.back());
        const ProcessResult refused = Program(TIRHAN_SIM_EXE, args, dir_);
        // Code 2 marks a usage error. The chart line, too, is answered in the name of tirhan-sim,
        // and the message lists the languages allowed.
        EXPECT_EQ(refused.code, 2);
        EXPECT_NE(refused.err.find("tirhan-sim: "), std::string::npos) << refused.err;
        EXPECT_NE(refused.err.find("en or ru"), std::string::npos) << refused.err;
    }
    EXPECT_NE(Program(TIRHAN_SIM_EXE, {"--help"}, dir_).out.find("--language"), std::string::npos);
}

// A tirhan-sim without tirhan-draw beside it computes as before and refuses only to draw.
TEST_F(DrawingProgramTest, WithoutTheDrawingProgramOnlyDrawingFails) {
    fs::create_directories(dir_ / "alone");
    const std::string alone = (dir_ / "alone" / "tirhan-sim").string();
    // Only this one program is copied, so the new folder has no tirhan-draw beside it.
    fs::copy_file(TIRHAN_SIM_EXE, alone);
    const ProcessResult run =
        Program(alone, {"run", planet_, "--ticks", "10", "--out", Path("run.yelt")}, dir_);
    EXPECT_EQ(run.code, 0) << run.err;
    const ProcessResult render =
        Program(alone, {"render", planet_, "--out", Path("alone.bmp")}, dir_);
    // Code 1, not the 2 of a usage error: the command line itself is right.
    EXPECT_EQ(render.code, 1);
    EXPECT_NE(render.err.find("tirhan-draw"), std::string::npos) << render.err;
    // The line break is part of the text looked for, so the package name must end the line.
    EXPECT_NE(render.err.find("apt install tirhan\n"), std::string::npos) << render.err;
    EXPECT_FALSE(fs::exists(Path("alone.bmp")));
}

}  // namespace
}  // namespace tirhan
