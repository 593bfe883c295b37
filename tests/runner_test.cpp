/*
 * Runs the command-line simulator inside the test process and checks three things about each call:
 * its exit code, what it put on the two output streams, and which files it left. Tests usually
 * make a planet with NewPlanet, sometimes load it, alter fields and Save it again, then pass it to
 * a command and read the result back as bytes or as a World. Exit code 0 stands for success, 1 for
 * a file at fault and 2 for refused arguments or values. Two tables of cases feed the
 * parameterised tests. One test starts the built executable and compares its planet with the
 * in-process one.
 */
#include "tools/runner.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "persist/planet_file.h"
#include "sim/settings.h"
#include "sim/simulation.h"
#include "sim/world.h"
#include "tests/runner_support.h"

namespace tirhan {
namespace {

// --- Usage errors -----------------------------------------------------------------------------

struct UsageCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters, digits and underscores, as GoogleTest requires.
    const char* name;
    std::vector<std::string> args;  // "IN" stands for a valid planet, "OUT" for the output file
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of UsageCase. Without it a failure would show the struct as raw bytes.
void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

// Joining the fixture with the parameter interface gives each case a folder of its own. The case
// name is part of the test name after a slash, which SetUp turns into an underscore so that the
// folder name stays one path element.
class RunnerUsage : public RunnerTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(RunnerUsage, ExitsWithTwoAndWritesNothing) {
    // The input is made for every case, so a case using IN fails on its arguments and not on a
    // missing planet.
    const std::string in = NewPlanet("in.yelt");
    // A copy, because the parameter is shared and const. The real paths can be filled in only
    // here, since the folder is chosen in SetUp, after the table of cases was built.
    std::vector<std::string> args = GetParam().args;
    for (auto& arg : args) {
        // Only an argument that is the whole word is replaced. A joined form such as --out=OUT
        // would pass through as it stands.
        if (arg == "IN") {
            arg = in;
        } else if (arg == "OUT") {
            arg = Path("out.yelt");
        }
    }
    const RunResult r = Sim(args);
    EXPECT_EQ(r.code, 2);
    EXPECT_FALSE(r.err.empty());
    // The refusal has to come before the output is opened; even an empty file left behind fails
    // the case.
    EXPECT_FALSE(fs::exists(Path("out.yelt")));
}

// "2,2,...,2" with 47 entries.
std::string FortySevenCounts() {
    // Starts with one entry and no comma, then the loop adds 46 more, which makes 47 with no comma
    // at the end. The cases can so append their own tail.
    std::string text = "2";
    for (int c = 1; c < 47; ++c) {
        text += ",2";
    }
    return text;
}
// One entry short of the 48 colours. Adding ",2,2" makes 49 entries, and adding ",2," makes 48
// followed by an empty one, so the cases sit on both sides of the right count.
const std::string k47Counts = FortySevenCounts();

// The number cases mark how narrow the syntax of --seed and --ticks is: no sign, space, hex or
// trailing letter, although --counts and --food do take hex. 18446744073709551616 is 2 to the
// power 64, one more than the largest seed accepted further down. The lambda at the end names each
// test after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunnerUsage,
    ::testing::Values(
        UsageCase{"NoArguments", {}}, UsageCase{"UnknownCommand", {"grow", "--out", "OUT"}},
        UsageCase{"HelpWithAWordAfter", {"help", "extra"}},
        UsageCase{"VersionWithAWordAfter", {"--version", "extra"}},
        UsageCase{"NewUnknownOption", {"new", "--out", "OUT", "--colour", "3"}},
        UsageCase{"NewRunOnlyOption", {"new", "--out", "OUT", "--ticks", "3"}},
        UsageCase{"NewMissingOut", {"new", "--food", "5"}},
        UsageCase{"NewOutWithoutValue", {"new", "--out"}},
        UsageCase{"NewStrayArgument", {"new", "OUT"}},
        UsageCase{"NewFlagWithValue", {"new", "--out", "OUT", "--strict=1"}},
        UsageCase{"Counts47", {"new", "--out", "OUT", "--counts", k47Counts}},
        UsageCase{"Counts49", {"new", "--out", "OUT", "--counts", k47Counts + ",2,2"}},
        UsageCase{"CountsTrailingComma", {"new", "--out", "OUT", "--counts", k47Counts + ",2,"}},
        UsageCase{"SeedNotANumber", {"new", "--out", "OUT", "--seed", "abc"}},
        UsageCase{"SeedNegative", {"new", "--out", "OUT", "--seed", "-1"}},
        UsageCase{"SeedPlus", {"new", "--out", "OUT", "--seed", "+1"}},
        UsageCase{"SeedHex", {"new", "--out", "OUT", "--seed", "0x10"}},
        UsageCase{"SeedSpace", {"new", "--out", "OUT", "--seed", " 1"}},
        UsageCase{"SeedEmpty", {"new", "--out", "OUT", "--seed", ""}},
        UsageCase{"SeedTooLarge", {"new", "--out", "OUT", "--seed", "18446744073709551616"}},
        UsageCase{"RunMissingTicks", {"run", "IN", "--out", "OUT"}},
        UsageCase{"RunMissingOut", {"run", "IN", "--ticks", "5"}},
        UsageCase{"RunMissingInput", {"run", "--ticks", "5", "--out", "OUT"}},
        UsageCase{"RunTwoInputs", {"run", "IN", "IN", "--ticks", "5", "--out", "OUT"}},
        UsageCase{"RunTicksNegative", {"run", "IN", "--ticks", "-1", "--out", "OUT"}},
        UsageCase{"RunTicksTrailing", {"run", "IN", "--ticks", "10x", "--out", "OUT"}},
        UsageCase{"RunTicksHex", {"run", "IN", "--ticks", "$10", "--out", "OUT"}},
        UsageCase{"RunTicksTooLarge",
                  {"run", "IN", "--ticks", "99999999999999999999", "--out", "OUT"}},
        UsageCase{"RunBadSeed", {"run", "IN", "--ticks", "1", "--out", "OUT", "--seed", "1.5"}},
        UsageCase{"RunUnknownOption", {"run", "IN", "--ticks", "1", "--out", "OUT", "--fast"}},
        UsageCase{"RunNewOnlyOption",
                  {"run", "IN", "--ticks", "1", "--out", "OUT", "--food", "1"}}),
    [](const ::testing::TestParamInfo<UsageCase>& info) { return std::string(info.param.name); });

TEST_F(RunnerTest, HelpExplainsEveryCommandAndOption) {
    // Both spellings have to give the full text, and the failure message tells which one lacks a
    // word.
    for (const char* help : {"--help", "help"}) {
        const RunResult r = Sim({help});
        EXPECT_EQ(r.code, 0);
        for (const char* word :
             {"new",           "run",           "--out",        "--counts",
              "--food",        "--max-size",    "--strict",     "--no-strict",
              "--seed",        "--ticks",       "--no-draw",    "--hide-monsters",
              "sweep",         "--set",         "--until",      "--csv",
              "--every",       "--vary",        "--replicates", "--jobs",
              "--csv-every",   "--shard",       "extinct",      "dominant:P",
              "population>=X", "population<=X", "ticks:N",      "S + I",
              "chart",         "--curve",       "--width",      "--height"}) {
            EXPECT_NE(r.out.find(word), std::string::npos) << help << " lacks " << word;
        }
        // The names come from the settings table itself, so a setting added there without a help
        // entry fails here. The two leading spaces ask for an indented entry; the name after a
        // single space in a sentence would not match.
        for (const std::string_view name : SettingNames()) {
            EXPECT_NE(r.out.find("  " + std::string(name)), std::string::npos)
                << help << " lacks the setting " << name;
        }
    }
    // A call without arguments is an error that still shows the usage. The text therefore goes to
    // the error stream and standard output stays empty for whatever reads it.
    const RunResult none = Sim({});
    EXPECT_EQ(none.code, 2);
    EXPECT_NE(none.err.find("--hide-monsters"), std::string::npos);
    EXPECT_TRUE(none.out.empty());
}

TEST_F(RunnerTest, VersionIsTheProjectsOnStandardOutput) {
    const RunResult r = Sim({"--version"});
    EXPECT_EQ(r.code, 0);
    // TIRHAN_VERSION is joined to its neighbours as adjacent string literals, so the build has to
    // define it with its quotes. The comparison is exact, newline included.
    EXPECT_EQ(r.out, "tirhan-sim " TIRHAN_VERSION "\n");
    EXPECT_TRUE(r.err.empty());
    EXPECT_NE(Sim({"--help"}).out.find("--version"), std::string::npos);
}

// --- Input refused by the start checks --------------------------------------------------------

struct RefusalCase {
    const char* name;
    // Added after a valid --out and --seed, so the option under test is the one thing that can be
    // refused.
    std::vector<std::string> options;
    // Looked for as a part of the error output, so text around it does not matter.
    const char* message;
};
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

// Like RunnerUsage, a folder for each case, but here the arguments are well formed and it is their
// values that are refused.
class RunnerRefusal : public RunnerTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RunnerRefusal, GivesTheDialogsMessageAndWritesNothing) {
    std::vector<std::string> args = {"new", "--out", Path("out.yelt"), "--seed", "1"};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    const RunResult r = Sim(args);
    // A refused value shares exit code 2 with a usage error, so the message is what tells the two
    // apart.
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(Path("out.yelt")));
}

// Each case trips one check while the others hold. Total481 gives 16 colours 30 each, which is 480
// and within the limit for a colour, and one more creature makes 481. CountMinusOne adds 65535 to
// 47 × 2 = 94, which is 93 in 16 bits. Sizes 3 and 16 lie just outside 4 to 15. A space after a
// number is refused, though one before it is accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunnerRefusal,
    ::testing::Values(
        RefusalCase{"Food60001", {"--food", "60001"}, "Еды не должно быть больше 60000!"},
        RefusalCase{"FoodMinusOne", {"--food", "-1"}, "Еды не должно быть меньше 0!"},
        RefusalCase{"FoodEmpty", {"--food", ""}, "Неверный формат числа!"},
        RefusalCase{
            "Size3", {"--max-size", "3"}, "Размер чудиков не должен быть меньше 4 и больше 15!"},
        RefusalCase{
            "Size16", {"--max-size=16"}, "Размер чудиков не должен быть меньше 4 и больше 15!"},
        // -1 wraps to 65535 like a dialog field: the total stays small, the colour is too many.
        RefusalCase{"CountMinusOne",
                    {"--counts", Counts([](int c) { return c == 9 ? "-1" : "2"; })},
                    "Число Чудиков каждого цвета не должно превышать 30!"},
        RefusalCase{"Count31",
                    {"--counts", Counts([](int c) { return c == 0 ? "31" : "0"; })},
                    "Число Чудиков каждого цвета не должно превышать 30!"},
        RefusalCase{"Total481",
                    {"--counts", Counts([](int c) { return c < 16    ? "30"
                                                           : c == 16 ? "1"
                                                                     : "0"; })},
                    "Чудиков не должно быть больше 480!"},
        RefusalCase{
            "AllZero", {"--counts", Counts([](int) { return "0"; })}, "Число Чудиков равно 0!"},
        RefusalCase{"CountTrailingSpace",
                    {"--counts", Counts([](int c) { return c == 47 ? "2 " : "2"; })},
                    "Неверный формат числа!"},
        RefusalCase{"CountEmpty",
                    {"--counts", Counts([](int c) { return c == 3 ? "" : "2"; })},
                    "Неверный формат числа!"}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// --- new --------------------------------------------------------------------------------------

TEST_F(RunnerTest, NewWithTheSameSeedGivesTheSameBytes) {
    const std::string a = NewPlanet("a.yelt", "12345");
    const std::string b = NewPlanet("b.yelt", "12345");
    const std::string c = NewPlanet("c.yelt", "12346");
    // The largest 64-bit value, 2 to the power 64 minus 1, is still a valid seed; the usage cases
    // refuse the next one.
    const std::string max = NewPlanet("max.yelt", "18446744073709551615");
    // ReadBytes gives an empty string for a file it cannot open, and two of those would compare
    // equal, so this check has to go with the next one.
    EXPECT_FALSE(ReadBytes(a).empty());
    EXPECT_EQ(ReadBytes(a), ReadBytes(b));
    EXPECT_NE(ReadBytes(a), ReadBytes(c));
    EXPECT_NE(ReadBytes(a), ReadBytes(max));
}

TEST_F(RunnerTest, NewDefaultsAreTheDialogs) {
    const RunResult r = Sim({"new", "--out", Path("p.yelt"), "--seed", "99"});
    ASSERT_EQ(r.code, 0) << r.err;
    // The summary has to mention the 96 creatures and the path written.
    EXPECT_NE(r.out.find("96"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(Path("p.yelt")), std::string::npos) << r.out;
    EXPECT_TRUE(r.err.empty());

    const World w = LoadOrFail(Path("p.yelt"));
    // An ASSERT, because the loop below indexes 96 creatures and would run past a smaller planet.
    ASSERT_EQ(w.CreatureCount, 96);
    EXPECT_EQ(w.FoodStock, 100);
    EXPECT_EQ(w.MaxSize, 15);
    EXPECT_EQ(w.FoodPeriod, 50);
    EXPECT_EQ(w.FoodGrowth, 1);
    EXPECT_EQ(w.StrictHalving, 1);
    EXPECT_TRUE(w.Menu.N34);
    EXPECT_EQ(w.WorldActive, 1);
    EXPECT_EQ(w.CreaturesFeed, 1);
    EXPECT_EQ(w.DayClock, 0);
    for (int i = 0; i < 96; ++i) {
        const Creature& c = w.Creatures[static_cast<std::size_t>(i)];
        // The default is two creatures of each colour, stored in colour order: creatures 0 and 1
        // have colour 0, and creature 95 has 95 / 2 = 47, the last one.
        EXPECT_EQ(c.Color, i / 2) << "creature " << i;
        EXPECT_GE(c.Size, 7);  // strict halving with size 15: radii 7..14
        EXPECT_LE(c.Size, 14);
    }
}

TEST_F(RunnerTest, NewPassesTheOptionsToTheSeeding) {
    // Counts in every syntax of the dialog: colour 0 "+1", colour 5 "$C" (12), colour 47 " 3".
    const std::string counts = Counts([](int c) {
        return c == 0 ? "+1" : c == 5 ? "$C" : c == 47 ? " 3" : "0";
    });
    const RunResult r = Sim({"new", "--out", Path("p.yelt"), "--seed", "5", "--counts", counts,
                             "--food", "0x1F4", "--max-size", "8", "--no-strict"});
    ASSERT_EQ(r.code, 0) << r.err;
    const World w = LoadOrFail(Path("p.yelt"));
    // The three counts add up to 1 + 12 + 3 = 16.
    ASSERT_EQ(w.CreatureCount, 16);
    // 0x1F4 is 256 + 240 + 4 = 500, so the food field takes hex as the counts do.
    EXPECT_EQ(w.FoodStock, 500);
    EXPECT_EQ(w.MaxSize, 8);
    EXPECT_EQ(w.StrictHalving, 0);
    EXPECT_FALSE(w.Menu.N34);
    for (std::size_t i = 0; i < 16; ++i) {
        // Creatures lie in colour order: index 0 is the single one of colour 0, indices 1 to 12
        // are the twelve of colour 5, and 13 to 15 the three of colour 47.
        const Word expected = i == 0 ? 0 : i <= 12 ? 5 : 47;
        EXPECT_EQ(w.Creatures[i].Color, expected) << "creature " << i;
        EXPECT_GE(w.Creatures[i].Size, 1);  // without strict halving: radii 1..8
        EXPECT_LE(w.Creatures[i].Size, 8);
    }

    // The last of --strict and --no-strict wins.
    ASSERT_EQ(Sim({"new", "--out", Path("q.yelt"), "--seed", "5", "--no-strict", "--strict"}).code,
              0);
    EXPECT_EQ(LoadOrFail(Path("q.yelt")).StrictHalving, 1);
}

TEST_F(RunnerTest, UnwritableOutputIsAFileError) {
    // Nothing creates missing-dir, so opening the output fails whatever rights the user has.
    const std::string out = Path("missing-dir/p.yelt");
    const RunResult made = Sim({"new", "--out", out, "--seed", "1"});
    EXPECT_EQ(made.code, 1);
    EXPECT_NE(made.err.find("p.yelt"), std::string::npos) << made.err;

    const std::string in = NewPlanet("in.yelt");
    const RunResult ran = Sim({"run", in, "--ticks", "3", "--out", out});
    EXPECT_EQ(ran.code, 1);
    EXPECT_NE(ran.err.find("p.yelt"), std::string::npos) << ran.err;
    // The run itself can succeed, but without its file no summary may appear on standard output.
    EXPECT_TRUE(ran.out.empty());
}

// --- run --------------------------------------------------------------------------------------

TEST_F(RunnerTest, RunIsReproducible) {
    const std::string in = NewPlanet("in.yelt");
    // Returns the bytes of the whole output file, so the comparisons below cover every saved field
    // and not just the summary.
    auto runTo = [&](const std::string& name, std::vector<std::string> extra) {
        std::vector<std::string> args = {"run", in, "--ticks", "1000", "--out", Path(name)};
        args.insert(args.end(), extra.begin(), extra.end());
        const RunResult r = Sim(args);
        EXPECT_EQ(r.code, 0) << r.err;
        return ReadBytes(Path(name));
    };
    const std::string seeded = runTo("a.yelt", {"--seed", "31"});
    EXPECT_EQ(seeded, runTo("b.yelt", {"--seed", "31"}));
    // Guards against a run that copies its input: the seeded outputs would then agree with each
    // other and prove nothing.
    EXPECT_NE(seeded, ReadBytes(in));
    EXPECT_NE(seeded, runTo("c.yelt", {"--seed", "32"}));
    // Without --seed the generator starts from the program-start state every time.
    const std::string unseeded = runTo("d.yelt", {});
    EXPECT_EQ(unseeded, runTo("e.yelt", {}));
}

TEST_F(RunnerTest, ZeroTicksRewritesThePlanetUnchanged) {
    const std::string in = NewPlanet("in.yelt");
    // The second set shows that a seed and the drawing switches leave no trace in the file when no
    // tick runs.
    for (const auto& extra : std::vector<std::vector<std::string>>{
             {}, {"--seed", "3", "--no-draw", "--hide-monsters"}}) {
        std::vector<std::string> args = {"run", in, "--ticks", "0", "--out", Path("out.yelt")};
        args.insert(args.end(), extra.begin(), extra.end());
        const RunResult r = Sim(args);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(ReadBytes(Path("out.yelt")), ReadBytes(in));
    }
    // The output may be the input itself.
    ASSERT_EQ(Sim({"run", in, "--ticks", "0", "--out", in}).code, 0);
    // The input has just been overwritten, so it is compared with out.yelt, which the loop found
    // equal to the original planet.
    EXPECT_EQ(ReadBytes(in), ReadBytes(Path("out.yelt")));
}

TEST_F(RunnerTest, RunSummaryDescribesTheResult) {
    const std::string in = NewPlanet("in.yelt");
    const RunResult still = Sim({"run", in, "--ticks", "0", "--out", Path("still.yelt")});
    ASSERT_EQ(still.code, 0) << still.err;
    // The newline in the searched text ends the number. Without it "Deaths: 1" would also be found
    // in "Deaths: 12".
    EXPECT_NE(still.out.find("Ticks run: 0\n"), std::string::npos) << still.out;
    EXPECT_NE(still.out.find("Creatures: 96\n"), std::string::npos) << still.out;
    EXPECT_NE(still.out.find("Deaths: 0\n"), std::string::npos) << still.out;
    EXPECT_NE(still.out.find("Food on the bottom: 100\n"), std::string::npos) << still.out;
    // Builds " 0×2 1×2" and so on to "47×2" and looks for it as one piece, which checks the order
    // of the colours and that none is left out.
    std::string colours;
    for (int c = 0; c < 48; ++c) {
        colours += " " + std::to_string(c) + "×2";
    }
    EXPECT_NE(still.out.find(colours + "\n"), std::string::npos) << still.out;

    const RunResult moved = Sim({"run", in, "--ticks", "1000", "--out", Path("moved.yelt")});
    ASSERT_EQ(moved.code, 0) << moved.err;
    // What 1000 ticks lead to is not written down here, so the summary is checked against the
    // planet saved by the same run.
    const World w = LoadOrFail(Path("moved.yelt"));
    EXPECT_NE(moved.out.find("Ticks run: 1000\n"), std::string::npos) << moved.out;
    EXPECT_NE(moved.out.find("Creatures: " + std::to_string(w.CreatureCount) + "\n"),
              std::string::npos)
        << moved.out;
    EXPECT_NE(moved.out.find("Deaths: " + std::to_string(w.DeathCount) + "\n"), std::string::npos)
        << moved.out;
    EXPECT_NE(moved.out.find("Food on the bottom: " + std::to_string(w.FoodStock) + "\n"),
              std::string::npos)
        << moved.out;
}

TEST_F(RunnerTest, MissingInputIsAFileErrorNamingTheFile) {
    const std::string missing = Path("nowhere.yelt");
    const RunResult r = Sim({"run", missing, "--ticks", "5", "--out", Path("out.yelt")});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("nowhere.yelt"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
    // The input is read before the output is created, so a failed load leaves no file.
    EXPECT_FALSE(fs::exists(Path("out.yelt")));
}

// A device would never end and a pipe would block: both are refused before anything is read.
TEST_F(RunnerTest, InputThatIsNoRegularFileIsRefusedAtOnce) {
    // No process opens the other end of this pipe, so a runner that opened it for reading in the
    // usual way would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(Path("pipe.yelt").c_str(), 0600), 0);
    std::vector<std::string> inputs = {Path("pipe.yelt")};
    // A device as a node of the test's own (the zero device's numbers), where this user may.
    if (::mknod(Path("zero.yelt").c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0) {
        // Making a device node usually needs special rights. Where that fails, the pipe alone is
        // tested.
        inputs.push_back(Path("zero.yelt"));
    }
    for (const std::string& in : inputs) {
        // Both commands that read a planet have to refuse it, each with an output name of its own
        // so that the checks after the loops can tell which one wrote.
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"run", in, "--ticks", "1", "--out", Path("out.yelt")},
              {"render", in, "--out", Path("out.bmp")}}) {
            const RunResult r = Sim(args);
            EXPECT_EQ(r.code, 1) << args[0] << " " << in;
            EXPECT_NE(r.err.find("\"" + in + "\""), std::string::npos) << r.err;
            EXPECT_NE(r.err.find("а не обычный файл"), std::string::npos) << r.err;
        }
    }
    EXPECT_FALSE(fs::exists(Path("out.yelt")));
    EXPECT_FALSE(fs::exists(Path("out.bmp")));
}

// A creature in its being-eaten animation is removed on the 14th drawn tick; with --no-draw it
// stays as it is.
TEST_F(RunnerTest, NoDrawHoldsTheEatenAnimation) {
    World w = LoadOrFail(NewPlanet("seed.yelt"));
    // Puts one creature straight at frame 7, where the animation starts, so no hunt has to be
    // waited for.
    w.Creatures[5].EatenFrame = 7;
    // Copied before any run, to compare with the creature that --no-draw should hold.
    const Creature eaten = w.Creatures[5];
    // A creature being eaten may still be knocked by a collision; the rest of it stays put.
    auto sameApartFromVelocity = [](const Creature& a, const Creature& b) {
        return a.X == b.X && a.Y == b.Y && a.Color == b.Color && a.Size == b.Size &&
               a.HungerClock == b.HungerClock && a.EatenFrame == b.EatenFrame &&
               a.EatenPhase == b.EatenPhase;
    };
    Save(w, Path("in.yelt"));

    ASSERT_EQ(Sim({"run", Path("in.yelt"), "--ticks", "13", "--out", Path("13.yelt")}).code, 0);
    const World after13 = LoadOrFail(Path("13.yelt"));
    EXPECT_EQ(after13.CreatureCount, 96);
    // The last state before the removal: one more tick brings the count from 96 to 95 and the
    // deaths to 1.
    EXPECT_EQ(after13.Creatures[5].EatenFrame, 13);

    ASSERT_EQ(Sim({"run", Path("in.yelt"), "--ticks", "14", "--out", Path("14.yelt")}).code, 0);
    const World after14 = LoadOrFail(Path("14.yelt"));
    EXPECT_EQ(after14.CreatureCount, 95);
    EXPECT_EQ(after14.DeathCount, 1);

    ASSERT_EQ(
        Sim({"run", Path("in.yelt"), "--ticks", "14", "--out", Path("held.yelt"), "--no-draw"})
            .code,
        0);
    const World held = LoadOrFail(Path("held.yelt"));
    EXPECT_EQ(held.CreatureCount, 96);
    EXPECT_EQ(held.DeathCount, 0);
    // Index 5 still means the same creature, since the count of 96 and the zero deaths show that
    // nothing was removed before it.
    EXPECT_TRUE(sameApartFromVelocity(held.Creatures[5], eaten));
}

// With a survival curve of zeros every creature that reaches the danger zone is eaten: shown
// monsters start the animation (held here by --no-draw), hidden ones remove it at once.
TEST_F(RunnerTest, HideMonstersRemovesTheEatenAtOnce) {
    World w = LoadOrFail(NewPlanet("seed.yelt"));
    w.CurveLeft = 0;
    w.CurvePeak = 0;
    w.CurveRight = 0;
    Save(w, Path("in.yelt"));

    ASSERT_EQ(
        Sim({"run", Path("in.yelt"), "--ticks", "600", "--out", Path("shown.yelt"), "--no-draw"})
            .code,
        0);
    const World shown = LoadOrFail(Path("shown.yelt"));
    // Creatures that were caught still count as present. A death is recorded when the animation
    // ends, which --no-draw prevents.
    EXPECT_EQ(shown.CreatureCount, 96);
    EXPECT_EQ(shown.DeathCount, 0);
    int animated = 0;
    for (const Creature& c : shown.Creatures) {
        // Frame 7 is the first of the animation, and without drawing a caught creature stays on
        // it.
        animated += c.EatenFrame == 7 ? 1 : 0;
    }
    // At least one creature has to reach the zone within 600 ticks, or the zero deaths above would
    // say nothing about monsters.
    EXPECT_GT(animated, 0);

    ASSERT_EQ(Sim({"run", Path("in.yelt"), "--ticks", "600", "--out", Path("hidden.yelt"),
                   "--no-draw", "--hide-monsters"})
                  .code,
              0);
    const World hidden = LoadOrFail(Path("hidden.yelt"));
    EXPECT_GT(hidden.DeathCount, 0);
    // Whatever is missing from the 96 has to be counted as a death, so none disappears unrecorded.
    EXPECT_EQ(hidden.CreatureCount + hidden.DeathCount, 96);
    for (const Creature& c : hidden.Creatures) {
        // With hidden monsters a caught creature skips the animation, so no frame may be set on
        // those left.
        EXPECT_EQ(c.EatenFrame, 0);
    }
}

TEST_F(RunnerTest, ExtinctionIsReportedAndTheRunGoesOn) {
    // A planet with a single creature, of colour 4, so that one death is the extinction.
    const std::string counts = Counts([](int c) { return c == 4 ? "1" : "0"; });
    ASSERT_EQ(Sim({"new", "--out", Path("one.yelt"), "--seed", "2", "--counts", counts}).code, 0);
    World w = LoadOrFail(Path("one.yelt"));
    // The smallest size and no hunger time left, set by hand so that the death does not depend on
    // the seed.
    w.Creatures[0].Size = 1;
    w.Creatures[0].HungerClock = 0;  // starves on the first turn
    Save(w, Path("in.yelt"));

    const RunResult r = Sim({"run", Path("in.yelt"), "--ticks", "40", "--out", Path("out.yelt")});
    EXPECT_EQ(r.code, 0);
    // An exact comparison: the message may appear once, not again on each of the ticks that follow
    // the extinction.
    EXPECT_EQ(r.err, "Все Чудики вымерли!\n");
    EXPECT_NE(r.out.find("Ticks run: 40\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Creatures: 0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Deaths: 1\n"), std::string::npos) << r.out;
    const World after = LoadOrFail(Path("out.yelt"));
    EXPECT_EQ(after.CreatureCount, 0);
    // A new planet has 1 here; the extinction clears it, and the cleared value is saved with the
    // planet.
    EXPECT_EQ(after.WorldActive, 0);
    // The stock starts at 100 and grows on tick 1. The next growth would come on tick 1 + 51 = 52,
    // after the 40 ticks run here.
    EXPECT_EQ(after.FoodStock, 101);  // food grows on the first tick, then every 51st tick
}

// --- The executable ---------------------------------------------------------------------------

int ExitStatus(const std::string& command) {
    const int status = std::system(command.c_str());
    // std::system returns a wait status, and the exit code can be taken from it only after a
    // normal exit. A command ended by a signal gives -1, which matches none of the expected codes.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(RunnerTest, ExecutableMatchesTheEntryPoint) {
    // The build defines this macro as a quoted path. The single quotes in the commands below keep
    // paths with spaces in one piece for the shell.
    const std::string exe = TIRHAN_SIM_EXE;
    const std::string quiet = " >/dev/null 2>&1";
    EXPECT_EQ(ExitStatus("'" + exe + "' new --seed 77 --out '" + Path("exe.yelt") + "'" + quiet),
              0);
    // The same seed through the executable and through the in-process call has to give the same
    // bytes, so what the other tests find in-process holds for the program too.
    EXPECT_EQ(ReadBytes(Path("exe.yelt")), ReadBytes(NewPlanet("lib.yelt", "77")));
    EXPECT_EQ(ExitStatus("'" + exe + "'" + quiet), 2);
    EXPECT_EQ(ExitStatus("'" + exe + "' run '" + Path("none.yelt") + "' --ticks 1 --out '" +
                         Path("o.yelt") + "'" + quiet),
              1);
}

// An experiment run on in two legs is the run in one go, in both kinds of file; the switches of
// the first leg travel in the experiment file.
TEST_F(RunnerTest, ExactRunsResumeWhereTheyStopped) {
    ASSERT_EQ(Sim({"new", "--out", Path("start.yelt"), "--seed", "5", "--exact"}).code, 0);
    const std::string start = ReadBytes(Path("start.yelt"));
    const RunResult plainNew = Sim({"new", "--out", Path("plain.yelt"), "--seed", "5"});
    ASSERT_EQ(plainNew.code, 0);
    // An exact file begins with the bytes of the plain planet and carries the experiment's data
    // after them, which the next line checks by length.
    EXPECT_EQ(start.substr(0, ReadBytes(Path("plain.yelt")).size()), ReadBytes(Path("plain.yelt")));
    EXPECT_GT(start.size(), ReadBytes(Path("plain.yelt")).size());

    for (const std::vector<std::string>& switches :
         std::vector<std::vector<std::string>>{{}, {"--no-draw"}, {"--hide-monsters"}}) {
        // The first leg alone gets the switches. The second is started without them, so it can
        // match the whole run only if it takes them from half.yelt.
        std::vector<std::string> first = {"run",   Path("start.yelt"), "--ticks", "400",
                                          "--out", Path("half.yelt"),  "--exact"};
        first.insert(first.end(), switches.begin(), switches.end());
        ASSERT_EQ(Sim(first).code, 0);
        ASSERT_EQ(
            Sim({"run", Path("half.yelt"), "--ticks", "600", "--out", Path("two.yelt"), "--exact"})
                .code,
            0);
        // 400 + 600 ticks against 1000 in one go. None of these runs passes --seed, so the second
        // leg has to continue the random sequence and not start it again.
        std::vector<std::string> whole = {"run",   Path("start.yelt"), "--ticks", "1000",
                                          "--out", Path("one.yelt"),   "--exact"};
        whole.insert(whole.end(), switches.begin(), switches.end());
        ASSERT_EQ(Sim(whole).code, 0);
        EXPECT_EQ(ReadBytes(Path("two.yelt")), ReadBytes(Path("one.yelt")))
            << (switches.empty() ? "" : switches.front());
    }
}

TEST_F(RunnerTest, DamagedExperimentIsAFileErrorWithItsLine) {
    ASSERT_EQ(Sim({"new", "--out", Path("start.yelt"), "--seed", "5", "--exact"}).code, 0);
    std::string text = ReadBytes(Path("start.yelt"));
    const std::size_t marker = text.find("+E+E+E+E\r\n1\r\n");
    // Needed before the replacement: a marker of npos plus 10 wraps round to 9, and the edit would
    // quietly hit a character near the start of the file.
    ASSERT_NE(marker, std::string::npos);
    // The marker's first line is 8 characters and its CR LF 2 more, so offset 10 is the digit. The
    // line number works out as 24 + 960 + 2 = 986, which the message has to report.
    text.replace(marker + 10, 1, "9");  // the version, on line 24 + 10 × 96 + 2
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before Sim reads it.
    std::ofstream(Path("bad.yelt"), std::ios::binary) << text;
    // Run without --exact, and the experiment part is checked all the same.
    const RunResult r = Sim({"run", Path("bad.yelt"), "--ticks", "1", "--out", Path("out.yelt")});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("bad.yelt\", строка 986: неизвестная версия"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(Path("out.yelt")));
}

}  // namespace
}  // namespace tirhan

namespace tirhan {
namespace {

// --- render -----------------------------------------------------------------------------------

struct BitmapInfo {
    // The zeros stay when the bytes are no bitmap, so a bad file fails the size checks instead of
    // needing one of its own.
    long width = 0;
    long height = 0;
    int bits = 0;
};

BitmapInfo ReadBitmapHeader(const std::string& bytes) {
    // Reads a little-endian number from its last byte to its first: 7F 02 00 00 gives 2 × 256 +
    // 127 = 639. The cast to unsigned char matters, as a byte of 80 hex or more could otherwise
    // turn negative and set all the higher bits.
    auto le = [&](std::size_t offset, int size) {
        long value = 0;
        for (int k = size - 1; k >= 0; --k) {
            value = value << 8 | static_cast<unsigned char>(bytes[offset + k]);
        }
        return value;
    };
    // 54 bytes are the 14 of the file header and the 40 of the info header, so every offset read
    // below is inside the string.
    if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0) {
        return {};
    }
    // Width, height and bits per pixel at their places in the standard header. The height is read
    // without a sign, so a picture stored top-down, with a negative height, would not give 461.
    return {le(18, 4), le(22, 4), static_cast<int>(le(28, 2))};
}

TEST_F(RunnerTest, RenderWritesTheSceneAsA24BitBitmap) {
    const std::string in = NewPlanet("in.yelt");
    // The options change what is drawn but not the size or depth. The first list spells out its
    // type because the loop could not deduce one from bare braces.
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{},
          {"--underwater", "--danger-line", "--day", "--palette"},
          {"--underwater", "--hide-monsters"}}) {
        std::vector<std::string> args = {"render", in, "--out", Path("scene.bmp")};
        args.insert(args.end(), options.begin(), options.end());
        const RunResult r = Sim(args);
        ASSERT_EQ(r.code, 0) << r.err;
        const BitmapInfo info = ReadBitmapHeader(ReadBytes(Path("scene.bmp")));
        EXPECT_EQ(info.width, 639);
        EXPECT_EQ(info.height, 461);
        EXPECT_EQ(info.bits, 24);
    }
}

// A name ending in .png (in any case) gets the same scene as a PNG picture; every other name the
// bitmap.
TEST_F(RunnerTest, RenderWritesAPngPictureWhenTheNameAsks) {
    const std::string in = NewPlanet("in.yelt");
    // "scene.picture" begins its ending with the same letter as .png and still has to get the
    // bitmap.
    for (const char* name : {"scene.bmp", "scene.png", "SCENE.PNG", "scene.picture"}) {
        const RunResult r = Sim({"render", in, "--out", Path(name), "--underwater"});
        ASSERT_EQ(r.code, 0) << name << ": " << r.err;
    }
    const std::string bitmap = ReadBytes(Path("scene.bmp"));
    const std::string png = ReadBytes(Path("scene.png"));
    EXPECT_EQ(ReadBitmapHeader(bitmap).bits, 24);
    EXPECT_EQ(ReadPngSize(png).width, 639);
    EXPECT_EQ(ReadPngSize(png).height, 461);
    // The file name is not part of the picture, and encoding the scene twice gives the same bytes.
    EXPECT_EQ(ReadBytes(Path("SCENE.PNG")), png);
    EXPECT_EQ(ReadBytes(Path("scene.picture")), bitmap);
    const QImage fromBitmap = QImage::fromData(reinterpret_cast<const uchar*>(bitmap.data()),
                                               static_cast<int>(bitmap.size()), "BMP");
    const QImage fromPng = QImage::fromData(reinterpret_cast<const uchar*>(png.data()),
                                            static_cast<int>(png.size()), "PNG");
    // Two null images compare equal, so without this check a failure to decode both files would
    // pass as the same scene.
    ASSERT_FALSE(fromPng.isNull());
    // Images in different pixel formats do not compare equal, and the two decoders may choose
    // different ones, so both are brought to RGB32 first.
    EXPECT_EQ(fromPng.convertToFormat(QImage::Format_RGB32),
              fromBitmap.convertToFormat(QImage::Format_RGB32));
}

TEST_F(RunnerTest, RenderDrawsPlanetsWithOutOfRangeFields) {
    World w = LoadOrFail(NewPlanet("in.yelt"));
    // Each value lies outside what a normal planet holds: colours end at 47, sizes at 15, and a
    // running animation shows frames from 7. The X is close to the lowest 32-bit integer. Loading
    // has to accept them and drawing has to finish with a picture of the usual size.
    w.Creatures[0].Color = 65535;
    w.Creatures[1].EatenFrame = 40;
    w.Creatures[2].EatenFrame = 3;
    w.Creatures[3].Size = 300;
    w.Creatures[4].X = -2000000000;
    w.MaxSize = 0;
    w.MonsterClock = 2;
    w.MonsterX = 65534;
    Save(w, Path("odd.yelt"));
    const RunResult r = Sim(
        {"render", Path("odd.yelt"), "--out", Path("odd.bmp"), "--underwater", "--danger-line"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(ReadBitmapHeader(ReadBytes(Path("odd.bmp"))).width, 639);
}

TEST_F(RunnerTest, RenderReportsFilesItCannotReadOrWrite) {
    const std::string in = NewPlanet("in.yelt");
    const RunResult missing = Sim({"render", Path("none.yelt"), "--out", Path("a.bmp")});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("none.yelt"), std::string::npos) << missing.err;
    // The input is good here, so the failure can come only from the folder that does not exist.
    const RunResult unwritable = Sim({"render", in, "--out", Path("no/such/dir/a.bmp")});
    EXPECT_EQ(unwritable.code, 1);
    EXPECT_NE(unwritable.err.find("a.bmp"), std::string::npos) << unwritable.err;
    // A missing --out, and below it an option that belongs to run, are usage errors with code 2,
    // unlike the file errors above.
    EXPECT_EQ(Sim({"render", in}).code, 2);
    EXPECT_EQ(Sim({"render", in, "--out", Path("a.bmp"), "--ticks", "3"}).code, 2);
}

}  // namespace
}  // namespace tirhan

namespace tirhan {
namespace {

// A whole number beyond its option's range says so; only what is no number is a format fault.
TEST_F(RunnerTest, ANumberBeyondItsRangeSaysOutOfRange) {
    // A minus before digits is a whole number below the range, while a minus before a letter is no
    // number at all. "1e3" is refused as well, since the exponent form is not read as 1000.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"new", "--out", "OUT", "--seed", "-1"}, "is out of range"},
        {{"new", "--out", "OUT", "--seed", "18446744073709551616"}, "is out of range"},
        {{"sweep", "--out", "OUT", "--ticks", "-5"}, "is out of range"},
        {{"new", "--out", "OUT", "--seed", "-x"}, "is not a decimal number"},
        {{"new", "--out", "OUT", "--seed", "1e3"}, "is not a decimal number"},
    };
    // Taken by value, since the table is const and the placeholder is replaced in the copy.
    for (auto [args, expected] : cases) {
        for (auto& a : args) {
            a = a == "OUT" ? Path("out") : a;
        }
        const RunResult r = Sim(args);
        EXPECT_EQ(r.code, 2);
        // The code is 2 for both kinds of fault, so the wording is what this test adds to the
        // usage cases.
        EXPECT_NE(r.err.find(expected), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(Path("out")));
    }
}

}  // namespace
}  // namespace tirhan
