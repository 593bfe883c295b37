// The experiment file: a world saved after N ticks, loaded and run M ticks more, is the world run
// N + M ticks in one go, byte for byte in both files; the planet part is the planet file itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "persist/planet_file.h"
#include "sim/simulation.h"
#include "tests/test_support.h"

namespace tirhan {
namespace {

namespace fs = std::filesystem;
using testing::RecordingHost;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The world as the program has it before any planet: what a load replaces.
World FreshWorld() {
    World w = ProgramStartWorld();
    w.CreaturesFeed = 1;
    w.SourceDir = testing::kSourceDir;
    return w;
}

World Seeded(Word perColour, Word maxSize, Word food, std::uint64_t seed) {
    World w = FreshWorld();
    RecordingHost host;
    host.seed = seed;
    ColorCounts counts;
    counts.fill(perColour);
    w.Menu.N34 = true;
    w.StrictHalving = 1;
    SeedWorld(w, host, maxSize, counts, food, 50, 1);
    return w;
}

void RunTicks(World& w, std::uint64_t ticks) {
    RecordingHost host;
    for (std::uint64_t t = 0; t < ticks; ++t) {
        RunTick(w, host);
    }
}

// Runs until `reached` holds (at most `most` ticks); the world must get there.
void RunUntil(World& w, const std::function<bool(const World&)>& reached, int most = 20000) {
    RecordingHost host;
    for (int t = 0; t < most && !reached(w); ++t) {
        RunTick(w, host);
    }
    ASSERT_TRUE(reached(w)) << "the world never reached the moment to save";
}

bool SomeoneBeingEaten(const World& w) {
    for (std::size_t i = 0; i < w.CreatureCount; ++i) {
        if (w.Creatures[i].EatenFrame != 0) {
            return true;
        }
    }
    return false;
}

struct ResumeCase {
    const char* name;
    std::function<World()> make;  // the world at the moment of the first save's N ticks before
    std::uint64_t before;         // N
    std::uint64_t after;          // M
};

class ExactResume : public ::testing::TestWithParam<ResumeCase> {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tirhan_experiment_" + std::to_string(::getpid()) + "_" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                GetParam().name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    std::string Experiment(const World& w, const std::string& name) const {
        const auto error = SaveExperiment(w, Path(name));
        EXPECT_FALSE(error) << error->Message();
        return ReadBytes(Path(name));
    }
    std::string Planet(const World& w, const std::string& name) const {
        const auto error = SaveWorld(w, Path(name));
        EXPECT_FALSE(error) << error->Message();
        return ReadBytes(Path(name));
    }

    fs::path dir_;
};

TEST_P(ExactResume, SavedLoadedAndRunOnIsTheRunInOneGo) {
    const ResumeCase& c = GetParam();
    World oneGo = c.make();
    ASSERT_FALSE(HasFatalFailure());
    World first = oneGo;

    RunTicks(first, c.before);
    const std::string saved = Experiment(first, "saved.yelt");
    World resumed = FreshWorld();
    const auto error = LoadWorld(resumed, Path("saved.yelt"));
    ASSERT_FALSE(error) << error->Message();
    RunTicks(resumed, c.after);

    RunTicks(oneGo, c.before + c.after);
    EXPECT_EQ(Planet(resumed, "resumed-planet.yelt"), Planet(oneGo, "one-go-planet.yelt"));
    EXPECT_EQ(Experiment(resumed, "resumed.yelt"), Experiment(oneGo, "one-go.yelt"));
    EXPECT_EQ(resumed.TicksSinceSeeding, oneGo.TicksSinceSeeding);
}

TEST_P(ExactResume, IgnoringTheContinuationGivesThePlanetAlone) {
    World w = GetParam().make();
    ASSERT_FALSE(HasFatalFailure());
    RunTicks(w, GetParam().before);
    const std::string experiment = Experiment(w, "experiment.yelt");
    const std::string planet = Planet(w, "planet.yelt");
    ASSERT_EQ(experiment.substr(0, planet.size()), planet) << "the planet's bytes changed";

    World ignoring = FreshWorld();
    ASSERT_FALSE(LoadWorld(ignoring, Path("experiment.yelt"), ContinuationUse::kIgnore));
    World plain = FreshWorld();
    ASSERT_FALSE(LoadWorld(plain, Path("planet.yelt")));
    EXPECT_TRUE(testing::SameWorld(ignoring, plain));
    EXPECT_TRUE(ignoring.Contacts == plain.Contacts);
    EXPECT_EQ(ignoring.TicksSinceSeeding, 0u);
    EXPECT_EQ(plain.TicksSinceSeeding, 0u);
}

World OddFields() {
    World w = Seeded(1, 12, 500, 99);
    w.StarveTime = 4;  // not a multiple of ten: the planet holds 0
    w.MonsterAppetite = 3;
    w.MonsterAppetiteNow = 20;
    w.FoodGrowth = 7;
    w.CreaturesFeed = 5;
    w.Menu.N28 = true;  // a mark that disagrees with its switch
    w.Creatures[3].Color = 60;
    w.Creatures[4].VX = 1.0L / 3.0L;
    w.Creatures[5].VY = -2.0L / 7.0L;
    w.Creatures[6].VX = 0x1p-16440L;  // subnormal
    w.Creatures[7].X = -5000;
    testing::SetCurve(w, 2, 40, 9, 30);
    // Survival lines that are not the curve's own, as no dialog could leave them.
    w.SlopeLeft = 0.1L;
    return w;
}

const ResumeCase kResumeCases[] = {
    {"JustSeeded", [] { return Seeded(2, 15, 100, 7); }, 0, 300},
    {"MidRun", [] { return Seeded(2, 15, 100, 8); }, 500, 700},
    {"MidAnimation",
     [] {
         World w = Seeded(3, 10, 2000, 11);
         RunUntil(w, SomeoneBeingEaten);
         return w;
     },
     0, 400},
    {"TouchingPairs", [] { return Seeded(10, 15, 3000, 12); }, 40, 200},
    {"MonsterMidCrawl",
     [] {
         World w = Seeded(2, 15, 100, 13);
         w.Menu.N5 = true;
         RunUntil(w, [](const World& x) { return x.MonsterClock > 0 && x.MonsterClock < 30; });
         return w;
     },
     0, 250},
    {"DayNightBoundary",
     [] {
         World w = Seeded(2, 15, 100, 14);
         w.DayClock = 997;
         return w;
     },
     3, 1100},
    {"NoDraw",
     [] {
         World w = Seeded(3, 10, 2000, 15);
         w.Menu.N40 = true;
         RunUntil(w, SomeoneBeingEaten);
         return w;
     },
     5, 400},
    {"HiddenMonsters",
     [] {
         World w = Seeded(3, 10, 2000, 16);
         w.Menu.N30 = false;
         return w;
     },
     300, 600},
    {"OddFields", OddFields, 20, 400},
    {"FoodMidPeriod",
     [] {
         World w = Seeded(1, 8, 0, 17);
         w.FoodPeriod = 100;
         RunUntil(w, [](const World& x) { return x.FoodCountdown == 37; });
         return w;
     },
     0, 500},
    {"JustDivided",
     [] {
         World w = Seeded(2, 6, 5000, 18);
         const Word start = w.CreatureCount;
         RunUntil(w, [start](const World& x) { return x.CreatureCount > start; });
         return w;
     },
     0, 300},
    {"Extinct",
     [] {
         World w = Seeded(0, 4, 0, 19);
         RecordingHost host;
         ColorCounts counts{};
         counts[5] = 1;
         SeedWorld(w, host, 4, counts, 0, 50, 1);
         w.StarveTime = 20;
         RunUntil(w, [](const World& x) { return x.WorldActive == 0; });
         return w;
     },
     10, 100},
    {"ViewSwitches",
     [] {
         World w = Seeded(2, 15, 100, 20);
         w.ShowPalette = 1;
         w.Menu.N41 = true;
         w.Menu.N19 = true;
         w.Menu.N21 = true;
         w.Menu.N22 = false;
         return w;
     },
     100, 100},
    // Some 2000 creatures over the seeding area, tens of thousands of pairs touching: the
    // touching pairs are written in the place form.
    {"Crowd", [] { return Seeded(42, 15, 100, 21); }, 2, 30},
};

INSTANTIATE_TEST_SUITE_P(Worlds, ExactResume, ::testing::ValuesIn(kResumeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The line of an experiment file's continuation that names its version.
std::string VersionLine(const std::string& text, std::size_t creatures) {
    std::size_t at = 0;
    for (std::size_t line = 0; line < 24 + 10 * creatures + 1; ++line) {
        at = text.find("\r\n", at) + 2;
    }
    return text.substr(at, text.find("\r\n", at) - at);
}

// A crowd is written in the place form, a line per creature, once its pairs are decided by
// places; its row form, as earlier files hold it, still loads as the same world and runs on
// to the same bytes.
TEST(CrowdedExperimentFile, TakesThePlaceFormAndStillReadsTheRowForm) {
    World crowd = Seeded(42, 15, 100, 21);
    const std::size_t n = crowd.CreatureCount;
    EXPECT_EQ(VersionLine(ExperimentFileText(crowd), n), "1");  // just seeded: a prefix a row
    RunTicks(crowd, 1);
    const std::string places = ExperimentFileText(crowd);
    const std::string rows = ExperimentFileText(crowd, ContactForm::kRows);
    ASSERT_EQ(VersionLine(places, n), "2");
    ASSERT_EQ(VersionLine(rows, n), "1");
    const std::size_t planet = PlanetFileText(crowd).size();
    EXPECT_GT(rows.size() - planet, 2 * (places.size() - planet));

    World oneGo = crowd;
    RunTicks(oneGo, 25);
    for (const std::string& text : {places, rows}) {
        World w = FreshWorld();
        ASSERT_FALSE(LoadWorldFromText(w, text, "crowd.yelt"));
        EXPECT_TRUE(w.Contacts == crowd.Contacts);
        World expected = crowd;
        EXPECT_TRUE(testing::SameWorld(w, expected));
        RunTicks(w, 25);
        EXPECT_TRUE(ExperimentFileText(w) == ExperimentFileText(oneGo));
    }
    // Read back from the place form, the world holds what it held: the same file again.
    World w = FreshWorld();
    ASSERT_FALSE(LoadWorldFromText(w, places, "crowd.yelt"));
    EXPECT_TRUE(ExperimentFileText(w) == places);
}

}  // namespace
}  // namespace tirhan
