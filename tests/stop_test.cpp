// tirhan-sim stopped from outside: by SIGINT, SIGTERM or SIGHUP after the tick in hand, with the
// status 128 + the signal, a line on what was kept and no temporary file left; and past the file
// size limit with a write error in Russian instead of a silent death.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/child_process.h"
#include "tests/runner_support.h"

namespace tirhan {
namespace {

std::vector<std::string> Temporaries(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.path().extension() == ".tmp") {
            names.push_back(entry.path().filename().string());
        }
    }
    return names;
}

struct StopCase {
    const char* name;
    int signal;
    int code;
};

class RunStopped : public RunnerTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RunStopped, KeepsTheOldFilesAndLeavesNoTemporaryFile) {
    const std::string planet = NewPlanet("in.yelt");
    std::ofstream(Path("out.yelt")) << "old planet";
    std::ofstream(Path("t.csv")) << "old table";
    ChildProcess run({"run", planet, "--ticks", "100000000", "--out", Path("out.yelt"), "--csv",
                      Path("t.csv"), "--every", "1"},
                     dir_);
    ASSERT_TRUE(WaitUntil([&] { return !Temporaries(dir_).empty(); }));
    run.Signal(GetParam().signal);
    const RunResult r = run.Wait();
    EXPECT_EQ(r.code, GetParam().code) << r.err;
    EXPECT_NE(r.err.find(std::string("Остановлено сигналом ") + GetParam().name), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("ничего не записано"), std::string::npos) << r.err;
    EXPECT_EQ(Temporaries(dir_), std::vector<std::string>{});
    EXPECT_EQ(ReadBytes(Path("out.yelt")), "old planet");
    EXPECT_EQ(ReadBytes(Path("t.csv")), "old table");
}

INSTANTIATE_TEST_SUITE_P(Signals, RunStopped,
                         ::testing::Values(StopCase{"SIGINT", SIGINT, 130},
                                           StopCase{"SIGTERM", SIGTERM, 143},
                                           StopCase{"SIGHUP", SIGHUP, 129}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunnerTest, ASweepStoppedByCtrlCNamesTheCommandThatResumesIt) {
    ChildProcess sweep({"sweep", "--replicates", "400", "--ticks", "3000", "--csv-every", "10",
                        "--jobs", "2", "--out", Path("out")},
                       dir_);
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(Path("out/run-001.csv")); }));
    sweep.Signal(SIGINT);
    const RunResult r = sweep.Wait();
    EXPECT_EQ(r.code, 130) << r.err;
    EXPECT_NE(r.err.find("tirhan-sim sweep --replicates 400"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(" --resume"), std::string::npos) << r.err;
    EXPECT_EQ(Temporaries(dir_), std::vector<std::string>{});
    EXPECT_TRUE(fs::exists(Path("out/manifest.txt")));
    EXPECT_TRUE(fs::exists(Path("out/runs.partial.csv")));
}

// SIGXFSZ would end the program without a word and leave the temporary file: the write fails
// instead, and is reported.
TEST_F(RunnerTest, AFileBeyondTheSizeLimitIsAWriteErrorAndTheOldFileStays) {
    const std::string planet = NewPlanet("in.yelt");
    std::ofstream(Path("t.csv")) << "old table";
    ChildProcess run({"run", planet, "--ticks", "20000", "--out", Path("out.yelt"), "--csv",
                      Path("t.csv"), "--every", "1"},
                     dir_, ChildOptions{.fileSizeLimit = 64 * 1024});
    const RunResult r = run.Wait();
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find("t.csv"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("файл больше, чем позволено"), std::string::npos) << r.err;
    EXPECT_EQ(ReadBytes(Path("t.csv")), "old table");
    EXPECT_FALSE(fs::exists(Path("out.yelt")));
    EXPECT_EQ(Temporaries(dir_), std::vector<std::string>{});
}

}  // namespace
}  // namespace tirhan
