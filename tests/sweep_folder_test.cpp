// The folder of a sweep: an earlier result is never lost. A folder holding files is refused
// without --resume or --replace; an interrupted sweep resumes to the very bytes of one that ran
// through; a replacement swaps in whole at the end, and a failed one leaves the old folder as
// it was.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/child_process.h"
#include "tests/runner_support.h"
#include "tools/stop_signals.h"

namespace tirhan {
namespace {

// Every file below a folder by its path there, with its bytes.
std::map<std::string, std::string> Tree(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        const std::string name = fs::relative(entry.path(), dir).string();
        files[name] = entry.is_directory() ? std::string("<folder>") : ReadBytes(entry.path());
    }
    return files;
}

std::size_t Rows(const fs::path& file) {
    const std::string bytes = ReadBytes(file);
    std::size_t rows = 0;
    for (std::size_t at = bytes.find("\r\n"); at != std::string::npos;
         at = bytes.find("\r\n", at + 2)) {
        ++rows;
    }
    return rows;
}

class SweepFolderTest : public RunnerTest {
protected:
    // 45 runs of a few hundred ticks, each with its table.
    std::vector<std::string> Args(const std::string& out, const std::string& seed = "1000") {
        return {"sweep",
                "--vary",
                "mutation-amplitude=1,5,10",
                "--vary",
                "curve-peak=0,40,80",
                "--replicates",
                "5",
                "--ticks",
                "600",
                "--seed",
                seed,
                "--csv-every",
                "100",
                "--jobs",
                "2",
                "--out",
                Path(out)};
    }
    std::vector<std::string> With(std::vector<std::string> args,
                                  const std::vector<std::string>& more) {
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    // A sweep run through in one go, to compare with.
    std::map<std::string, std::string> Reference(const std::string& seed = "1000") {
        const std::string name = "reference-" + seed;
        if (!fs::exists(Path(name))) {
            const RunResult r = Sim(Args(name, seed));
            EXPECT_EQ(r.code, 0) << r.err;
        }
        return Tree(Path(name));
    }
    void TearDown() override {
        ClearStopRequest();
        RunnerTest::TearDown();
    }
};

TEST_F(SweepFolderTest, AFolderHoldingFilesIsRefusedAndKept) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> fill;
        std::vector<std::string> flags;
        const char* cause;
    };
    const std::vector<Case> cases = {
        {"UsersFile",
         [](const fs::path& d) { std::ofstream(d / "notes.txt") << "mine"; },
         {},
         "--resume продолжит"},
        {"EarlierSweepWithoutFlags",
         [](const fs::path& d) {
             std::ofstream(d / "runs.csv") << "old";
             std::ofstream(d / "run-1.csv") << "old";
         },
         {},
         "в ней уже есть файлы"},
        {"FolderWhereTheTableGoes",
         [](const fs::path& d) { fs::create_directories(d / "runs.csv"); },
         {},
         "в ней уже есть файлы"},
        {"ResumeWithoutManifest",
         [](const fs::path& d) { std::ofstream(d / "runs.csv") << "old"; },
         {"--resume"},
         "нет manifest.txt"},
        {"ResumeOfAnotherSweep",
         [](const fs::path& d) {
             std::ofstream(d / "manifest.txt") << "program = tirhan-sim 1.0\nseed = 5\n";
             std::ofstream(d / "runs.partial.csv") << "index\r\n";
         },
         {"--resume"},
         "в ней другой прогон"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = Path(std::string("out-") + c.name);
        fs::create_directories(dir);
        c.fill(dir);
        const auto before = Tree(dir);
        const RunResult r = Sim(With(Args("out-" + std::string(c.name)), c.flags));
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.cause), std::string::npos) << r.err;
        EXPECT_EQ(Tree(dir), before);
    }
}

// What a sweep killed outright (kill -9, a power loss) leaves: rows up to a torn one, tables of
// runs whose rows were not yet written, temporary files. Resumed, the folder is the one a sweep
// run through writes, byte for byte.
TEST_F(SweepFolderTest, AKilledSweepResumesToTheSameBytes) {
    const auto reference = Reference();
    ASSERT_EQ(Sim(Args("killed")).code, 0);
    const fs::path dir = Path("killed");
    fs::rename(dir / "runs.csv", dir / "runs.partial.csv");
    const std::string rows = ReadBytes(dir / "runs.partial.csv");
    std::size_t cut = 0;
    for (int row = 0; row < 21; ++row) {  // the header and 20 rows, then half of the next
        cut = rows.find("\r\n", cut) + 2;
    }
    cut += 30;
    fs::resize_file(dir / "runs.partial.csv", cut);
    for (int run = 25; run < 45; ++run) {
        fs::remove(dir / ("run-" + std::to_string(run) + ".csv"));
    }
    std::ofstream(dir / "run-30.csv.0badf00d.tmp") << "half a table";

    const RunResult r = Sim(With(Args("killed"), {"--resume"}));
    ASSERT_EQ(r.code, 0) << r.err;
    auto after = Tree(dir);
    EXPECT_EQ(after, Tree(Path("reference-1000")));
    EXPECT_EQ(after.size(), reference.size());
    // Resumed again, a finished sweep is left as it is.
    const RunResult again = Sim(With(Args("killed"), {"--resume"}));
    EXPECT_EQ(again.code, 0);
    EXPECT_NE(again.out.find("Nothing to resume"), std::string::npos) << again.out;
    EXPECT_EQ(Tree(dir), after);
}

// Stopped by a signal: the finished runs stay, no temporary file is left, the message gives the
// command that resumes, and the resumed folder is the one a sweep run through writes.
TEST_F(SweepFolderTest, AStoppedSweepSaysHowToResumeAndResumesToTheSameBytes) {
    Reference();
    const fs::path dir = Path("stopped");
    RunResult stopped;
    std::thread sweep([&] { stopped = Sim(Args("stopped")); });
    EXPECT_TRUE(WaitUntil([&] { return Rows(dir / "runs.partial.csv") >= 6; }));
    RequestStop(SIGINT);
    sweep.join();
    EXPECT_EQ(stopped.code, 130);
    EXPECT_NE(stopped.err.find("Остановлено сигналом SIGINT"), std::string::npos) << stopped.err;
    EXPECT_NE(stopped.err.find(" --resume"), std::string::npos) << stopped.err;
    for (const auto& [name, bytes] : Tree(dir)) {
        EXPECT_FALSE(name.ends_with(".tmp")) << name;
    }
    EXPECT_FALSE(fs::exists(dir / "runs.csv"));
    ClearStopRequest();

    const RunResult resumed = Sim(With(Args("stopped"), {"--resume", "--jobs", "3"}));
    ASSERT_EQ(resumed.code, 0) << resumed.err;
    EXPECT_EQ(Tree(dir), Tree(Path("reference-1000")));
}

TEST_F(SweepFolderTest, AReplacementSwapsInWholeAndLeavesNothingBeside) {
    Reference("2000");
    ASSERT_EQ(Sim(Args("results")).code, 0);
    const RunResult r = Sim(With(Args("results", "2000"), {"--replace"}));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(Tree(Path("results")), Tree(Path("reference-2000")));
    std::vector<std::string> beside;
    for (const auto& entry : fs::directory_iterator(dir_)) {
        beside.push_back(entry.path().filename().string());
    }
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<std::string>{"reference-2000", "results"}));
}

// A replacement that fails half-way (here the file size limit) or is stopped leaves the old
// folder exactly as it was; a stopped one resumes with --replace --resume.
TEST_F(SweepFolderTest, AFailedOrStoppedReplacementKeepsTheOldFolder) {
    Reference("2000");
    ASSERT_EQ(Sim(Args("results")).code, 0);
    const auto old = Tree(Path("results"));

    ChildProcess limited(With(Args("results", "2000"), {"--replace"}), dir_,
                         ChildOptions{.fileSizeLimit = 4096});
    const RunResult failed = limited.Wait();
    EXPECT_EQ(failed.code, 1) << failed.err;
    EXPECT_NE(failed.err.find("файл больше, чем позволено"), std::string::npos) << failed.err;
    EXPECT_EQ(Tree(Path("results")), old);
    EXPECT_FALSE(fs::exists(dir_ / ".results.tirhan-replace"));

    RunResult stopped;
    std::thread sweep([&] { stopped = Sim(With(Args("results", "2000"), {"--replace"})); });
    EXPECT_TRUE(
        WaitUntil([&] { return Rows(dir_ / ".results.tirhan-replace/runs.partial.csv") >= 4; }));
    RequestStop(SIGTERM);
    sweep.join();
    EXPECT_EQ(stopped.code, 143);
    EXPECT_NE(stopped.err.find("--replace --resume"), std::string::npos) << stopped.err;
    EXPECT_EQ(Tree(Path("results")), old);
    ClearStopRequest();

    const RunResult refused = Sim(With(Args("results", "2000"), {"--replace"}));
    EXPECT_EQ(refused.code, 2);
    EXPECT_NE(refused.err.find("прерванная замена"), std::string::npos) << refused.err;
    const RunResult resumed = Sim(With(Args("results", "2000"), {"--replace", "--resume"}));
    ASSERT_EQ(resumed.code, 0) << resumed.err;
    EXPECT_EQ(Tree(Path("results")), Tree(Path("reference-2000")));
    EXPECT_FALSE(fs::exists(dir_ / ".results.tirhan-replace"));
}

// A fresh sweep that fails half-way takes away what it made: the folder is as it was.
TEST_F(SweepFolderTest, AFailedFreshSweepLeavesNoTrace) {
    fs::create_directories(Path("empty"));
    for (const char* name : {"absent", "empty"}) {
        SCOPED_TRACE(name);
        const bool existed = fs::exists(Path(name));
        ChildProcess limited(Args(name), dir_, ChildOptions{.fileSizeLimit = 4096});
        const RunResult failed = limited.Wait();
        EXPECT_EQ(failed.code, 1) << failed.err;
        EXPECT_EQ(fs::exists(Path(name)), existed);
        if (existed) {
            EXPECT_TRUE(fs::is_empty(Path(name)));
        }
    }
}

}  // namespace
}  // namespace tirhan
