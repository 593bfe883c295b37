// Drawing must not steer the world: the same seeded world stepped with the real scene as the
// drawing sink and with no sink at all ends in the same planet file, byte for byte, and asks the
// host for the same cues. Each scenario leans on another part of the drawing step: eaten animations
// with or without the monsters shown, the monster's crawl, the ground and danger line or the lower
// water band, removals at once, divisions, starvation, the end of a world inside the drawing step.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <iterator>
#include <string>

#include "persist/planet_file.h"
#include "scene/artwork.h"
#include "scene/scene.h"
#include "sim/simulation.h"
#include "test_support.h"

namespace tirhan {
namespace {

struct Scenario {
    const char* name = "";
    std::uint64_t seed = 7;
    int colours = 48;  // colours 0..colours-1 are seeded
    int perColour = 2;
    Word maxSize = 15;
    bool strict = true;       // strict halving
    bool underwater = true;   // N5
    bool monsters = true;     // N30
    bool dangerLine = true;   // N41
    bool feeding = true;      // CreaturesFeed
    bool harshCurve = false;  // every colour eaten at each exposure
    Word starveTime = 0;      // 0: the seeded 2000
    int drawingGaps = 0;  // > 0: "Ничего не рисовать" ticked for every other such stretch
    bool diesOut = false;  // the last creature dies within the run
};
void PrintTo(const Scenario& s, std::ostream* os) {
    *os << s.name;
}

constexpr int kTicks = 3000;

struct Outcome {
    std::string planet;
    std::vector<std::string> cues;
    std::size_t notices = 0;
    Word deaths = 0;
    Word count = 0;
};

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Outcome Step(const Scenario& s, DrawingSink* sink, const std::string& planetFile) {
    World w = ProgramStartWorld();
    w.SourceDir = testing::kSourceDir;
    w.StrictHalving = s.strict ? 1 : 0;
    w.Menu.N5 = s.underwater;
    w.Menu.N30 = s.monsters;
    w.Menu.N41 = s.dangerLine;
    w.ShowPalette = s.underwater ? 0 : 1;
    ColorCounts counts{};
    for (int c = 0; c < s.colours; ++c) {
        counts[static_cast<std::size_t>(c)] = static_cast<Word>(s.perColour);
    }
    testing::RecordingHost host(&w);
    host.seed = s.seed;
    SeedWorld(w, host, s.maxSize, counts, 300, 20, 2);
    w.CreaturesFeed = s.feeding ? 1 : 0;
    w.Menu.N28 = !s.feeding;
    if (s.harshCurve) {
        testing::SetCurve(w, 0, 0, 0, 23);
    }
    if (s.starveTime != 0) {
        w.StarveTime = s.starveTime;
    }
    for (int t = 0; t < kTicks; ++t) {
        if (s.drawingGaps > 0) {
            w.Menu.N40 = (t / s.drawingGaps) % 2 == 1;
        }
        EXPECT_TRUE(RunTick(w, host, sink));
    }
    EXPECT_FALSE(SaveWorld(w, planetFile).has_value());
    return Outcome{FileBytes(planetFile), host.CueFiles(), host.notices.size(), w.DeathCount,
                   w.CreatureCount};
}

class DrawnHeadlessTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(DrawnHeadlessTest, TheSceneAsSinkChangesNothingInTheWorld) {
    const Scenario& s = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Scene scene;
    scene.SetSky(DrawSky(false));
    scene.SetWater(DrawWater(false));
    scene.SetGround(DrawGround(false));

    const Outcome drawn = Step(s, &scene, dir.filePath("drawn.yelt").toStdString());
    const Outcome headless = Step(s, nullptr, dir.filePath("headless.yelt").toStdString());

    ASSERT_FALSE(drawn.planet.empty());
    EXPECT_TRUE(drawn.planet == headless.planet) << "the planet files differ";
    EXPECT_EQ(drawn.cues, headless.cues);
    EXPECT_EQ(drawn.notices, headless.notices);
    // The scenario reached what it is there for.
    EXPECT_GT(drawn.deaths, 0);
    EXPECT_EQ(drawn.notices, s.diesOut ? 1u : 0u);
}

// Eaten creatures leave after their animation while the monsters are shown, at once otherwise.
// A world of four under a curve that eats every colour dies out: with the monsters shown its last
// death comes at the end of an animation, inside the drawing step.
INSTANTIATE_TEST_SUITE_P(
    Scenarios, DrawnHeadlessTest,
    ::testing::Values(
        Scenario{.name = "UnderwaterWithMonsters"},
        Scenario{.name = "SurfaceOnly", .underwater = false},
        Scenario{.name = "MonstersHidden",
                 .seed = 11,
                 .perColour = 4,
                 .monsters = false,
                 .dangerLine = false},
        Scenario{.name = "CrowdedLooseHalving",
                 .seed = 5,
                 .perColour = 8,
                 .strict = false,
                 .dangerLine = false},
        Scenario{.name = "SmallCreaturesDivideOften", .seed = 21, .perColour = 1, .maxSize = 4},
        Scenario{.name = "HungryAndStarving",
                 .seed = 13,
                 .perColour = 3,
                 .feeding = false,
                 .starveTime = 40,
                 .diesOut = true},
        Scenario{.name = "DiesOutWhileDrawn",
                 .seed = 1,
                 .colours = 4,
                 .perColour = 1,
                 .harshCurve = true,
                 .diesOut = true},
        Scenario{.name = "DiesOutMonstersHidden",
                 .seed = 1,
                 .colours = 4,
                 .perColour = 1,
                 .underwater = false,
                 .monsters = false,
                 .harshCurve = true,
                 .diesOut = true},
        Scenario{.name = "DrawingSwitchedOnAndOff", .seed = 17, .perColour = 3, .drawingGaps = 97}),
    [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tirhan
