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

std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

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
        EXPECT_EQ(drawn.empty(), inProcess.code != 0 || args.size() < 4);
        fs::remove(picture);
        const ProcessResult program = Program(TIRHAN_SIM_EXE, args, dir_);
        EXPECT_EQ(program.code, inProcess.code) << program.err;
        EXPECT_EQ(program.out, inProcess.out);
        EXPECT_EQ(program.err, inProcess.err);
        EXPECT_EQ(ReadBytes(picture), drawn);
    }
}

// A tirhan-sim without tirhan-draw beside it computes as before and refuses only to draw.
TEST_F(DrawingProgramTest, WithoutTheDrawingProgramOnlyDrawingFails) {
    fs::create_directories(dir_ / "alone");
    const std::string alone = (dir_ / "alone" / "tirhan-sim").string();
    fs::copy_file(TIRHAN_SIM_EXE, alone);
    const ProcessResult run =
        Program(alone, {"run", planet_, "--ticks", "10", "--out", Path("run.yelt")}, dir_);
    EXPECT_EQ(run.code, 0) << run.err;
    const ProcessResult render =
        Program(alone, {"render", planet_, "--out", Path("alone.bmp")}, dir_);
    EXPECT_EQ(render.code, 1);
    EXPECT_NE(render.err.find("tirhan-draw"), std::string::npos) << render.err;
    EXPECT_NE(render.err.find("apt install tirhan\n"), std::string::npos) << render.err;
    EXPECT_FALSE(fs::exists(Path("alone.bmp")));
}

}  // namespace
}  // namespace tirhan
