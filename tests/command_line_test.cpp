// The runner's command line as its one parser reads it: each command's help from the table that
// parses it and of that command only, --help anywhere, flags that take no value, and a later
// single-value option over an earlier one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/runner_support.h"
#include "tools/usage.h"

namespace tirhan {
namespace {

const std::vector<std::string> kCommands = {"new",   "run",   "sweep",   "lab",
                                            "merge", "chart", "compare", "render"};

// Each command's help has an entry for every option of its table and none for an option that only
// another command takes.
TEST(CommandHelp, ShowsTheCommandsOwnOptionsOnly) {
    for (const std::string& command : kCommands) {
        SCOPED_TRACE(command);
        const RunResult r = Sim({command, "--help"});
        EXPECT_EQ(r.code, 0);
        EXPECT_TRUE(r.err.empty()) << r.err;
        EXPECT_EQ(r.out, CommandUsage(command));
        EXPECT_NE(r.out.find("tirhan-sim " + command), std::string::npos);
        const std::vector<OptionRule>& own = CommandTableOf(command).options;
        for (const OptionRule& rule : own) {
            EXPECT_NE(r.out.find("\n  " + std::string(rule.name) + " "), std::string::npos)
                << rule.name;
        }
        for (const std::string& other : kCommands) {
            for (const OptionRule& rule : CommandTableOf(other).options) {
                const bool shared = std::any_of(own.begin(), own.end(), [&](const OptionRule& o) {
                    return o.name == rule.name;
                });
                if (!shared) {
                    EXPECT_EQ(r.out.find("\n  " + std::string(rule.name) + " "), std::string::npos)
                        << command << "'s help shows " << other << "'s " << rule.name;
                }
            }
        }
    }
    // The whole help holds every command's options.
    const std::string all = Sim({"--help"}).out;
    for (const std::string& command : kCommands) {
        EXPECT_NE(all.find("Options of " + command + ":"), std::string::npos) << command;
    }
}

class CommandLineTest : public RunnerTest {};

// --help or -h anywhere among a command's words shows its help and does nothing else, even with
// the command's other words incomplete.
TEST_F(CommandLineTest, HelpAnywhereDoesNothingElse) {
    const std::string planet = NewPlanet("p.yelt");
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"new", "--out", Path("o.yelt"), "-h"},
             {"run", planet, "--help", "--ticks", "5", "--out", Path("o.yelt")},
             {"sweep", "--ticks", "5", "--out", Path("o.yelt"), "-h", "--vary", "food=1,2"},
             {"render", planet, "-h", "--out", Path("o.yelt")},
             {"chart", "-h"},
             {"compare", "--out", Path("o.yelt"), "--help"}}) {
        SCOPED_TRACE(args.front());
        const RunResult r = Sim(args);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, CommandUsage(args.front()));
        EXPECT_FALSE(fs::exists(Path("o.yelt")));
    }
}

// A flag given a value, in any spelling, is a usage error; so are an unknown option, a value
// option at the end, and a single dash with letters.
TEST_F(CommandLineTest, RefusesWhatNoTableAllows) {
    const std::string planet = NewPlanet("p.yelt");
    const std::string out = Path("o.yelt");
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"new", "--out", out, "--strict="},
             {"new", "--out", out, "--no-strict=0"},
             {"new", "--out", out, "--exact=yes"},
             {"new", "--out", out, "--help=1"},
             {"run", planet, "--ticks", "1", "--out", out, "--no-draw=1"},
             {"sweep", "--ticks", "1", "--out", out, "--resume=1"},
             {"render", planet, "--out", out, "--day=1"},
             {"new", "--out", out, "-x"},
             {"run", planet, "--ticks", "1", "--out", out, "--seed"},
             {"run", planet, "--ticks", "1", "--out", out, "--vary", "food=1"}}) {
        SCOPED_TRACE(args.back());
        const RunResult r = Sim(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find("tirhan-sim: "), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(out));
    }
}

// A single-value option given twice takes the later value, "=" or not; --strict and --no-strict
// the later of the two.
TEST_F(CommandLineTest, LaterOptionOverridesEarlier) {
    ASSERT_EQ(
        Sim({"new", "--out", Path("once.yelt"), "--seed", "8", "--no-strict", "--food", "40"}).code,
        0);
    ASSERT_EQ(Sim({"new", "--out=" + Path("nowhere.yelt"), "--seed=7", "--food", "3", "--strict",
                   "--out", Path("twice.yelt"), "--seed", "8", "--food=40", "--no-strict"})
                  .code,
              0);
    EXPECT_EQ(ReadBytes(Path("twice.yelt")), ReadBytes(Path("once.yelt")));
    EXPECT_FALSE(fs::exists(Path("nowhere.yelt")));
    const RunResult run =
        Sim({"run", Path("once.yelt"), "--ticks", "1", "--ticks", "20", "--out", Path("ran.yelt")});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("Ticks run: 20\n"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace tirhan
