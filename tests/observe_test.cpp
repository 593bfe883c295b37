// The creature hooks of the core (when each is told, and what the world holds at that moment) and
// the observation built on them: the statistics, the history's thinning, the ancestry, the
// selection, the CSV export; and that observing a world changes none of its bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "observe/csv.h"
#include "observe/observation.h"
#include "observe/observing_host.h"
#include "persist/planet_file.h"
#include "sim/simulation.h"
#include "tests/seeded_world.h"
#include "tests/test_support.h"

namespace tirhan {
namespace {

namespace fs = std::filesystem;

using testing::MakeCreature;
using testing::MakeWorld;
using testing::RecordingHost;
using testing::SameWorld;
using testing::SetCurve;

// With MaxSize 15 the danger zone begins at Y 445; the rise line is Y 339.
constexpr std::int32_t kInZone = 450;
constexpr std::int32_t kMidWater = 200;

// A creature in mid-water at x, well fed, moving slowly.
Creature Swimmer(std::int32_t x, Word color, Word size = 10) {
    return MakeCreature(x, kMidWater, 1, 1, size, color, 1000);
}

// Records each creature hook with what the world holds at that moment.
class HookLog : public RecordingHost {
public:
    struct Event {
        std::string kind;  // "born", "died", "ate"
        int index = -1;    // the child for "born"
        int parent = -1;
        DeathCause cause = DeathCause::Starved;
        int countAtCall = -1;
        int colourAtIndex = -1;
        int sizeAtIndex = -1;
        int eatenFrameAtIndex = -1;

        std::string Text() const {
            std::ostringstream out;
            out << kind << ' ' << index;
            if (kind == "born") {
                out << " of " << parent;
            }
            if (kind == "died") {
                out << (cause == DeathCause::Eaten ? " eaten" : " starved");
            }
            return out.str();
        }
    };

    void CreatureBorn(const World& w, Word parent, Word child) override {
        Log(w, "born", child).parent = parent;
    }
    void CreatureDied(const World& w, Word index, DeathCause cause) override {
        Log(w, "died", index).cause = cause;
    }
    void CreatureAte(const World& w, Word index) override { Log(w, "ate", index); }

    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Event& e : events) {
            texts.push_back(e.Text());
        }
        return texts;
    }

    std::vector<Event> events;

private:
    Event& Log(const World& w, const char* kind, Word index) {
        Event e;
        e.kind = kind;
        e.index = index;
        e.countAtCall = w.CreatureCount;
        if (index < w.Creatures.size()) {
            e.colourAtIndex = w.Creatures[index].Color;
            e.sizeAtIndex = w.Creatures[index].Size;
            e.eatenFrameAtIndex = w.Creatures[index].EatenFrame;
        }
        events.push_back(e);
        return events.back();
    }
};

// --- The hooks of the core --------------------------------------------------------------------

// Three creatures of colours 10, 20 and 30; the middle one leaves the world by `path`.
struct DeathPath {
    const char* name;
    DeathCause cause;
    int ticksToLeave;  // the tick in which it leaves
    void (*setUp)(World&);
};
void PrintTo(const DeathPath& p, std::ostream* os) {
    *os << p.name;
}

class DeathHookTest : public ::testing::TestWithParam<DeathPath> {};

TEST_P(DeathHookTest, IsToldOnceJustBeforeTheCreatureLeaves) {
    const DeathPath& p = GetParam();
    World w = MakeWorld({Swimmer(100, 10), Swimmer(300, 20), Swimmer(500, 30)});
    p.setUp(w);
    HookLog host;
    for (int tick = 1; tick <= p.ticksToLeave; ++tick) {
        RunTick(w, host);
        const bool left = tick == p.ticksToLeave;
        ASSERT_EQ(w.CreatureCount, left ? 2 : 3) << "tick " << tick;
        ASSERT_EQ(host.events.size(), left ? 1u : 0u) << "tick " << tick;
    }
    const HookLog::Event& e = host.events[0];
    EXPECT_EQ(e.Text(),
              std::string("died 1 ") + (p.cause == DeathCause::Eaten ? "eaten" : "starved"));
    EXPECT_EQ(e.countAtCall, 3);     // still in the world
    EXPECT_EQ(e.colourAtIndex, 20);  // and at its index
    EXPECT_EQ(w.Creatures[1].Color, 30);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DeathHookTest,
    ::testing::Values(DeathPath{"Starved", DeathCause::Starved, 1,
                                [](World& w) {
                                    w.Creatures[1].Size = 1;
                                    w.Creatures[1].HungerClock = 0;
                                }},
                      DeathPath{"EatenAtOnceWithMonstersHidden", DeathCause::Eaten, 1,
                                [](World& w) {
                                    w.Menu.N30 = false;
                                    w.Creatures[1].Y = kInZone;
                                    SetCurve(w, 0, 0, 0, 23);
                                }},
                      // Eaten in tick 1, removed in the 14th drawing pass.
                      DeathPath{"EatenAtTheAnimationsEnd", DeathCause::Eaten, 14,
                                [](World& w) {
                                    w.Menu.N30 = true;
                                    w.Creatures[1].Y = kInZone;
                                    SetCurve(w, 0, 0, 0, 23);
                                }},
                      DeathPath{"AnimationFrameBeyondItsEndFromAFile", DeathCause::Eaten, 1,
                                [](World& w) { w.Creatures[1].EatenFrame = 20; }}));

TEST(DeathHookTest, NothingIsToldWhileDrawingIsOffAndTheAnimationStands) {
    World w = MakeWorld({Swimmer(100, 10), Swimmer(300, 20)});
    w.Creatures[1].EatenFrame = 13;
    w.Creatures[1].EatenPhase = 1;
    w.Menu.N40 = true;  // "Ничего не рисовать"
    HookLog host;
    for (int tick = 0; tick < 5; ++tick) {
        RunTick(w, host);
    }
    EXPECT_TRUE(host.events.empty());
    w.Menu.N40 = false;
    RunTick(w, host);
    EXPECT_EQ(host.Texts(), std::vector<std::string>{"died 1 eaten"});
}

TEST(DeathHookTest, TheLastCreatureIsToldWithItsRecordBeforeTheNotice) {
    World w = MakeWorld({Swimmer(300, 20, 1)});
    w.Creatures[0].HungerClock = 0;
    HookLog host;
    host.world = &w;
    RunTick(w, host);
    ASSERT_EQ(host.Texts(), std::vector<std::string>{"died 0 starved"});
    EXPECT_EQ(host.events[0].countAtCall, 1);
    EXPECT_EQ(host.events[0].colourAtIndex, 20);
    ASSERT_EQ(host.notices.size(), 1u);
    EXPECT_EQ(w.CreatureCount, 0);
}

TEST(BirthHookTest, IsToldAfterEachDivisionWithTheNewbornLast) {
    // Both have been down in the zone and are back above the rise line at full size.
    World w = MakeWorld({Swimmer(100, 10, 15), Swimmer(500, 30, 15)});
    w.DangerFlags = {1, 1};
    HookLog host;
    ApplySelection(w, host);
    ASSERT_EQ(host.Texts(), (std::vector<std::string>{"born 2 of 0", "born 3 of 1"}));
    EXPECT_EQ(host.events[0].countAtCall, 3);
    EXPECT_EQ(host.events[1].countAtCall, 4);
    // After the division: the halves' radii and the newborn's mutated colour are in place.
    EXPECT_EQ(host.events[0].sizeAtIndex, 10);
    EXPECT_EQ(host.events[0].colourAtIndex, w.Creatures[2].Color);
    EXPECT_EQ(host.events[1].colourAtIndex, w.Creatures[3].Color);
}

TEST(BirthHookTest, NothingIsToldWhenAFullPopulationRefusesTheDivision) {
    World w = MakeWorld({Swimmer(100, 10, 15)});
    w.DangerFlags[0] = 1;
    // Counted up to its 16-bit limit; the others idle at the top, never flagged.
    w.Creatures.resize(0xFFFF);
    w.DangerFlags.resize(0xFFFF);
    w.CreatureCount = 0xFFFF;
    HookLog host;
    ApplySelection(w, host);
    EXPECT_EQ(w.CreatureCount, 0xFFFF);
    EXPECT_TRUE(host.events.empty());
}

TEST(MealHookTest, IsToldAfterAMealAtTheBottomOnly) {
    // Creature 0 bounces off the bottom this pass (Y > 479 - 10 - 1 - 2); creature 1 swims.
    World w = MakeWorld({MakeCreature(300, 467, 1, 1, 10, 5, 1000), Swimmer(100, 6)});
    w.FoodStock = 5;
    HookLog host;
    MoveCreatures(w, host);
    ASSERT_EQ(host.Texts(), std::vector<std::string>{"ate 0"});
    EXPECT_EQ(host.events[0].sizeAtIndex, 11);  // grown already

    World hungry = MakeWorld({MakeCreature(300, 467, 1, 1, 10, 5, 1000)});
    hungry.FoodStock = 0;
    HookLog noFood;
    MoveCreatures(hungry, noFood);
    EXPECT_TRUE(noFood.events.empty());
}

// --- Observing a world changes nothing --------------------------------------------------------

std::string PlanetBytes(const World& w, const std::string& name) {
    const fs::path path =
        fs::temp_directory_path() /
        ("tirhan-observe-" + name + "-" +
         std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".yelt");
    EXPECT_FALSE(SaveWorld(w, path.string()).has_value());
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(path);
    return bytes;
}

World Seeded(int total, bool strict, bool monsters) {
    return testing::SeededWorld(
        {.total = total, .strict = strict, .food = 400, .underwater = true, .monsters = monsters});
}

struct ObservedRun {
    const char* name;
    int total;
    bool strict;
    bool monsters;
    int ticks;
};
void PrintTo(const ObservedRun& r, std::ostream* os) {
    *os << r.name;
}

class ObservedRunTest : public ::testing::TestWithParam<ObservedRun> {};

// The same world run with and without an observation (with a small budget, so the history thins
// many times, and a creature selected) ends with the same planet bytes, the same cues and the
// same state; and the observation's account adds up to what the world did.
TEST_P(ObservedRunTest, LeavesTheWorldAsAPlainRunAndAddsUp) {
    const ObservedRun& r = GetParam();
    World plain = Seeded(r.total, r.strict, r.monsters);
    World watched = plain;
    RecordingHost plainHost;
    RecordingHost innerHost;
    Observation observation(64);
    ObservingHost host(innerHost, observation);
    observation.Reset(watched);
    observation.Select(watched, 3);
    const std::uint32_t startCount = watched.CreatureCount;
    for (int t = 0; t < r.ticks; ++t) {
        RunTick(plain, plainHost);
        ASSERT_TRUE(RunObservedTick(watched, host));
        if (observation.SelectedIndex() == std::nullopt && watched.CreatureCount > 0) {
            observation.Select(watched, static_cast<Word>(t % watched.CreatureCount));
        }
    }
    EXPECT_TRUE(SameWorld(watched, plain));
    EXPECT_EQ(PlanetBytes(watched, "watched"), PlanetBytes(plain, "plain"));
    EXPECT_EQ(innerHost.CueFiles(), plainHost.CueFiles());

    const auto& history = observation.History();
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(history.front().tick, 0u);
    EXPECT_EQ(history.back().tick, static_cast<std::uint64_t>(r.ticks));
    EXPECT_EQ(history.back().counts, observation.Now(watched).counts);
    EXPECT_EQ(history.back().creatures, watched.CreatureCount);
    std::uint64_t born = 0;
    std::uint64_t died = 0;
    for (const Sample& s : history) {
        born += s.born;
        died += s.eaten + s.starved;
        EXPECT_EQ(std::accumulate(s.counts.begin(), s.counts.end(), 0u), s.creatures)
            << "tick " << s.tick;
    }
    EXPECT_GT(born, 0u);
    EXPECT_GT(died, 0u);
    EXPECT_EQ(died, watched.DeathCount);
    EXPECT_EQ(startCount + born - died, watched.CreatureCount);
    if (watched.CreatureCount > 0) {
        const CreatureInfo last = observation.InfoAt(watched.CreatureCount - 1);
        EXPECT_TRUE(last.alive);
        EXPECT_EQ(last.ancestorColours.size(), last.generation);
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, ObservedRunTest,
                         ::testing::Values(ObservedRun{"Default96", 96, true, true, 6000},
                                           ObservedRun{"Crowded480", 480, false, false, 1500}));

// --- Statistics of hand-built worlds ----------------------------------------------------------

TEST(ObservationTest, CountsAndColourStatisticsOfThePopulation) {
    // A colour above 47, from a hand-made file, counts as 47.
    World w = MakeWorld(
        {Swimmer(100, 0), Swimmer(150, 0), Swimmer(200, 2), Swimmer(250, 47), Swimmer(300, 60)});
    w.FoodStock = 123;
    Observation o;
    o.Reset(w);
    const Sample s = o.Now(w);
    EXPECT_EQ(s.tick, 0u);
    EXPECT_EQ(s.creatures, 5u);
    EXPECT_EQ(s.food, 123u);
    std::array<std::uint32_t, 48> expected{};
    expected[0] = 2;
    expected[2] = 1;
    expected[47] = 2;
    EXPECT_EQ(s.counts, expected);
    // Classes 0, 0, 2, 47, 47: mean 19.2, population variance (2*19.2^2 + 17.2^2 + 2*27.8^2)/5.
    EXPECT_DOUBLE_EQ(s.meanColour, 19.2);
    EXPECT_DOUBLE_EQ(s.sdColour, std::sqrt((2 * 19.2 * 19.2 + 17.2 * 17.2 + 2 * 27.8 * 27.8) / 5));
    ASSERT_EQ(o.History().size(), 1u);
    EXPECT_EQ(o.History()[0], s);

    World empty = MakeWorld({});
    o.Reset(empty);
    EXPECT_EQ(o.Now(empty).creatures, 0u);
    EXPECT_EQ(o.Now(empty).meanColour, 0);
    EXPECT_EQ(o.Now(empty).sdColour, 0);
}

// Creature 0 starves, creature 1 is eaten at once, creature 2 lives on.
class DeathsByCauseTest : public ::testing::Test {
protected:
    DeathsByCauseTest() : host(inner, o) {
        w = MakeWorld({Swimmer(100, 10, 1), Swimmer(300, 20), Swimmer(500, 30)});
        w.Creatures[0].HungerClock = 0;
        w.Creatures[1].Y = kInZone;
        w.Menu.N30 = false;
        SetCurve(w, 0, 0, 0, 23);
        o.Reset(w);
    }

    World w;
    RecordingHost inner;
    Observation o;
    ObservingHost host;
};

TEST_F(DeathsByCauseTest, EachDeathIsCountedByItsCauseInItsTick) {
    RunObservedTick(w, host);
    ASSERT_EQ(w.CreatureCount, 1);
    ASSERT_EQ(o.History().size(), 2u);
    const Sample& s = o.History()[1];
    EXPECT_EQ(s.tick, 1u);
    EXPECT_EQ(s.starved, 1u);
    EXPECT_EQ(s.eaten, 1u);
    EXPECT_EQ(s.born, 0u);
    EXPECT_EQ(s.creatures, 1u);
    EXPECT_EQ(s.counts[30], 1u);
    EXPECT_EQ(s.counts[10] + s.counts[20], 0u);
    EXPECT_EQ(s.meanColour, 30);

    RunObservedTick(w, host);  // nothing happens: the next sample counts no deaths again
    EXPECT_EQ(o.History()[2].starved + o.History()[2].eaten, 0u);
}

TEST_F(DeathsByCauseTest, TheSelectionFollowsRemovalsAndTellsHowItEnded) {
    o.Select(w, 2);
    RunObservedTick(w, host);  // the two before it leave
    EXPECT_EQ(o.SelectedIndex(), std::optional<Word>(0));
    EXPECT_EQ(o.Selected()->id, o.InfoAt(0).id);

    o.Select(w, 0);
    w.Creatures[0].Size = 1;
    w.Creatures[0].HungerClock = 0;
    RunObservedTick(w, host);  // tick 2: the last one starves
    EXPECT_EQ(o.SelectedIndex(), std::nullopt);
    const auto info = o.Selected();
    ASSERT_TRUE(info.has_value());
    EXPECT_FALSE(info->alive);
    EXPECT_EQ(info->cause, std::optional<DeathCause>(DeathCause::Starved));
    EXPECT_EQ(info->deathTick, 2u);

    o.ClearSelection();
    EXPECT_EQ(o.Selected(), std::nullopt);
}

TEST_F(DeathsByCauseTest, EachSelectedVictimKnowsItsCause) {
    const struct {
        Word index;
        DeathCause cause;
    } cases[] = {{0, DeathCause::Starved}, {1, DeathCause::Eaten}};
    for (const auto& c : cases) {
        World fresh = w;
        o.Reset(fresh);
        o.Select(fresh, c.index);
        RunObservedTick(fresh, host);
        const auto info = o.Selected();
        ASSERT_TRUE(info.has_value());
        EXPECT_FALSE(info->alive) << c.index;
        EXPECT_EQ(info->cause, std::optional<DeathCause>(c.cause)) << c.index;
        EXPECT_EQ(info->deathTick, 1u) << c.index;
    }
}

TEST(ObservationTest, SelectingWhereNobodyLivesSelectsNobody) {
    World w = MakeWorld({Swimmer(100, 10), Swimmer(300, 20)});
    Observation o;
    o.Select(w, 1);
    ASSERT_EQ(o.SelectedIndex(), std::optional<Word>(1));
    o.Select(w, 2);
    EXPECT_EQ(o.SelectedIndex(), std::nullopt);
    EXPECT_EQ(o.Selected(), std::nullopt);
    EXPECT_THROW(o.InfoAt(2), std::out_of_range);
}

TEST(ObservationTest, AnEatenAnimationCountsItsDeathWhenTheCreatureLeaves) {
    World w = MakeWorld({Swimmer(100, 10), Swimmer(300, 20)});
    w.Creatures[1].Y = kInZone;
    w.Menu.N30 = true;
    SetCurve(w, 0, 0, 0, 23);
    RecordingHost inner;
    Observation o;
    ObservingHost host(inner, o);
    o.Reset(w);
    o.Select(w, 1);
    for (int tick = 1; tick <= 14; ++tick) {
        RunObservedTick(w, host);
        EXPECT_EQ(o.History().back().eaten, tick == 14 ? 1u : 0u) << "tick " << tick;
        EXPECT_EQ(o.Selected()->alive, tick < 14) << "tick " << tick;
    }
    EXPECT_EQ(o.Selected()->deathTick, 14u);
    EXPECT_EQ(o.Now(w).creatures, 1u);
}

// A creature of colour 20 divides; then its child divides. Mutation amplitude 10 makes a colour
// that stays the same through a division rare, and the fixed seed keeps the case free of it.
class AncestryTest : public ::testing::Test {
protected:
    AncestryTest() : host(inner, o) {
        w = MakeWorld({Swimmer(100, 5), Swimmer(300, 20, 15)});
        w.MutationAmplitude = 10;
        w.Rng.Reseed(99);
        o.Reset(w);
    }

    // Creature `index` has come back up from the zone at full size: it divides in this pass.
    void Divide(Word index) {
        w.Creatures[index].Size = 15;
        w.DangerFlags[index] = 1;
        ApplySelection(w, host);
        o.OnTickEnd(w);
    }

    World w;
    RecordingHost inner;
    Observation o;
    ObservingHost host;
};

TEST_F(AncestryTest, TheGrandchildIsOfTheSecondGenerationAndShowsBothAncestorsColours) {
    Divide(1);  // tick 1: child at index 2
    ASSERT_EQ(w.CreatureCount, 3);
    const Word childColour = w.Creatures[2].Color;
    ASSERT_NE(w.Creatures[1].Color, 20) << "the seed should mutate the parent's colour";
    Divide(2);  // tick 2: grandchild at index 3
    ASSERT_EQ(w.CreatureCount, 4);
    ASSERT_NE(w.Creatures[2].Color, childColour) << "the seed should mutate the child's colour";

    const CreatureInfo first = o.InfoAt(1);
    const CreatureInfo child = o.InfoAt(2);
    const CreatureInfo grandchild = o.InfoAt(3);
    EXPECT_EQ(first.generation, 0u);
    EXPECT_TRUE(first.ancestorColours.empty());
    EXPECT_EQ(first.children, 1u);
    EXPECT_EQ(child.generation, 1u);
    EXPECT_EQ(child.children, 1u);
    EXPECT_EQ(child.bornTick, 1u);
    EXPECT_EQ(child.ancestorColours, std::vector<Word>{20});
    EXPECT_EQ(grandchild.generation, 2u);
    EXPECT_EQ(grandchild.children, 0u);
    EXPECT_EQ(grandchild.bornTick, 2u);
    // Each ancestor's colour as it was when it divided, not as the division left it.
    EXPECT_EQ(grandchild.ancestorColours, (std::vector<Word>{20, childColour}));
    EXPECT_EQ(o.InfoAt(0).generation, 0u);
    EXPECT_EQ(o.InfoAt(0).children, 0u);

    ASSERT_EQ(o.History().size(), 3u);
    EXPECT_EQ(o.History()[1].born, 1u);
    EXPECT_EQ(o.History()[2].born, 1u);
    EXPECT_EQ(o.History()[2].creatures, 4u);
}

TEST_F(AncestryTest, TheAccountsOfADeadLineAreLetGo) {
    Divide(1);  // 1 bears 2
    Divide(2);  // 2 bears 3
    EXPECT_EQ(o.AccountCount(), 4u);
    o.Select(w, 3);
    const std::vector<Word> strip = o.InfoAt(3).ancestorColours;

    auto starve = [&](Word index) {
        w.Creatures[index].Size = 1;
        w.Creatures[index].HungerClock = 0;
        MoveCreatures(w, host);
    };
    starve(1);  // the first ancestor dies; its line lives on in its descendants
    starve(1);  // so does the child (now at index 1)
    EXPECT_EQ(o.AccountCount(), 4u);
    EXPECT_EQ(o.InfoAt(1).ancestorColours, strip);

    starve(1);  // the grandchild, still selected
    ASSERT_EQ(w.CreatureCount, 1);
    EXPECT_EQ(o.AccountCount(), 4u);
    EXPECT_EQ(o.Selected()->ancestorColours, strip);
    o.ClearSelection();
    EXPECT_EQ(o.AccountCount(), 1u);  // creature 0 alone
    EXPECT_EQ(o.InfoAt(0).generation, 0u);
}

TEST(ObservationTest, MealsAreCountedPerCreature) {
    World w = MakeWorld({MakeCreature(300, 467, 1, 1, 10, 5, 1000), Swimmer(100, 6)});
    w.FoodStock = 5;
    RecordingHost inner;
    Observation o;
    ObservingHost host(inner, o);
    MoveCreatures(w, host);
    EXPECT_EQ(o.InfoAt(0).meals, 1u);
    EXPECT_EQ(o.InfoAt(1).meals, 0u);
}

// --- The last death and worlds the observation has not seen begin -----------------------------

TEST(ObservationTest, AfterTheLastDeathNobodyLivesEvenBeforeTheNoticeIsOver) {
    World w = MakeWorld({Swimmer(300, 20, 1)});
    w.Creatures[0].HungerClock = 0;
    RecordingHost inner(&w);
    Observation o;
    ObservingHost host(inner, o);
    o.Reset(w);
    o.Select(w, 0);
    int nested = 0;
    inner.onNotice = [&](World& ended) {
        // The world still holds the record (CreatureCount 1), and the timer goes on under the box.
        EXPECT_EQ(ended.CreatureCount, 1);
        EXPECT_EQ(o.Now(ended).creatures, 0u);
        EXPECT_EQ(o.Now(ended).counts[20], 0u);
        EXPECT_EQ(o.Now(ended).starved, 1u);
        nested += RunObservedTick(ended, host) ? 1 : 0;
    };
    RunObservedTick(w, host);
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(w.CreatureCount, 0);
    EXPECT_EQ(o.Tick(), 2u);
    const auto& history = o.History();
    ASSERT_EQ(history.size(), 3u);  // the history went on: no new world was taken up
    EXPECT_EQ(history[0].creatures, 1u);
    EXPECT_EQ(history[1].creatures + history[2].creatures, 0u);
    EXPECT_EQ(history[1].starved + history[2].starved, 1u);
    EXPECT_EQ(o.Selected()->cause, std::optional<DeathCause>(DeathCause::Starved));

    RunObservedTick(w, host);
    EXPECT_EQ(o.Now(w).creatures, 0u);
    EXPECT_EQ(o.History().size(), 4u);
}

TEST(ObservationTest, AWorldNotSeenFromItsStartIsTakenUpAtFirstUse) {
    World w = MakeWorld({Swimmer(100, 10), Swimmer(300, 20), Swimmer(500, 30)});
    Observation o;
    o.OnTickEnd(w);
    EXPECT_EQ(o.Tick(), 0u);
    ASSERT_EQ(o.History().size(), 1u);
    EXPECT_EQ(o.History()[0].creatures, 3u);
    EXPECT_EQ(o.InfoAt(2).generation, 0u);
    o.OnTickEnd(w);
    EXPECT_EQ(o.Tick(), 1u);

    // Another world put in place without a Reset: a new history.
    World other = MakeWorld({Swimmer(100, 40)});
    o.OnTickEnd(other);
    EXPECT_EQ(o.Tick(), 0u);
    ASSERT_EQ(o.History().size(), 1u);
    EXPECT_EQ(o.History()[0].counts[40], 1u);

    // A first division seen before anything else.
    World dividing = MakeWorld({Swimmer(300, 20, 15)});
    dividing.DangerFlags[0] = 1;
    RecordingHost inner;
    Observation late;
    ObservingHost host(inner, late);
    ApplySelection(dividing, host);
    ASSERT_EQ(dividing.CreatureCount, 2);
    EXPECT_EQ(late.History()[0].creatures, 2u);
    EXPECT_EQ(late.InfoAt(1).generation, 0u);
    late.OnTickEnd(dividing);
    EXPECT_EQ(late.Tick(), 1u);
}

TEST(ObservationTest, ResetStartsANewHistoryAndForgetsTheSelection) {
    World w = MakeWorld({Swimmer(100, 10), Swimmer(300, 20)});
    Observation o;
    o.Reset(w);
    o.Select(w, 1);
    for (int t = 0; t < 5; ++t) {
        o.OnTickEnd(w);
    }
    World next = MakeWorld({Swimmer(100, 30), Swimmer(300, 40)});
    o.Reset(next);
    EXPECT_EQ(o.Tick(), 0u);
    EXPECT_EQ(o.History().size(), 1u);
    EXPECT_EQ(o.History()[0].counts[30], 1u);
    EXPECT_EQ(o.SampleInterval(), 1u);
    EXPECT_EQ(o.Selected(), std::nullopt);
    EXPECT_EQ(o.AccountCount(), 2u);
}

// --- Thinning ---------------------------------------------------------------------------------

// A world in which one creature is born every third tick (appended by hand, as a division does),
// observed for `ticks` ticks.
struct Thinning {
    std::size_t budget;
    std::uint64_t ticks;
};
void PrintTo(const Thinning& t, std::ostream* os) {
    *os << "budget " << t.budget << ", " << t.ticks << " ticks";
}

class ThinningTest : public ::testing::TestWithParam<Thinning> {};

TEST_P(ThinningTest, KeepsFirstAndLastAndASampleEveryIntervalWithEveryBirthCounted) {
    const Thinning& p = GetParam();
    World w = MakeWorld({Swimmer(100, 10)});
    Observation o(p.budget);
    o.Reset(w);
    std::vector<std::uint64_t> birthTicks;
    for (std::uint64_t t = 1; t <= p.ticks; ++t) {
        if (t % 3 == 0 && w.CreatureCount < 60000) {
            w.Creatures.push_back(w.Creatures[0]);
            w.DangerFlags.push_back(0);
            ++w.CreatureCount;
            o.OnBorn(w, 0, static_cast<Word>(w.CreatureCount - 1));
            birthTicks.push_back(t);
        }
        o.OnTickEnd(w);
    }
    const std::size_t budget = p.budget < 2 ? 2 : p.budget + p.budget % 2;
    std::uint64_t interval = 1;  // the least power of two that fits the run into the budget
    while (p.ticks / interval + 1 > budget) {
        interval *= 2;
    }
    EXPECT_EQ(o.SampleInterval(), interval);
    EXPECT_EQ(o.Tick(), p.ticks);

    const auto& h = o.History();
    std::vector<std::uint64_t> expectedTicks;
    for (std::uint64_t t = 0; t <= p.ticks; t += interval) {
        expectedTicks.push_back(t);
    }
    if (expectedTicks.back() != p.ticks) {
        expectedTicks.push_back(p.ticks);
    }
    std::vector<std::uint64_t> ticks;
    for (const Sample& s : h) {
        ticks.push_back(s.tick);
    }
    ASSERT_EQ(ticks, expectedTicks);
    EXPECT_LE(h.size(), budget + 1);

    // Each sample's births are those of the ticks since the previous sample.
    for (std::size_t i = 0; i < h.size(); ++i) {
        const std::uint64_t from = i == 0 ? 0 : h[i - 1].tick;
        const auto births = std::count_if(birthTicks.begin(), birthTicks.end(), [&](auto t) {
            return i > 0 && t > from && t <= h[i].tick;
        });
        ASSERT_EQ(h[i].born, static_cast<std::uint32_t>(births)) << "sample at " << h[i].tick;
        ASSERT_EQ(h[i].creatures, 1 + static_cast<std::uint32_t>(
                                          std::count_if(birthTicks.begin(), birthTicks.end(),
                                                        [&](auto t) { return t <= h[i].tick; })));
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, ThinningTest,
                         ::testing::Values(Thinning{8, 0}, Thinning{8, 1}, Thinning{8, 7},
                                           Thinning{8, 8}, Thinning{8, 9}, Thinning{8, 16},
                                           Thinning{8, 17}, Thinning{8, 100}, Thinning{8, 1001},
                                           Thinning{7, 50},  // an odd budget is rounded up
                                           Thinning{1, 20}, Thinning{8192, 9000}));

TEST(ThinningTest, AMillionTicksStayWithinTheBudgetFromStartToEnd) {
    World w = MakeWorld({});
    Observation o;  // 8192 samples
    o.Reset(w);
    for (int t = 0; t < 1000000; ++t) {
        o.OnTickEnd(w);
    }
    const auto& h = o.History();
    EXPECT_EQ(o.SampleInterval(), 128u);  // 8192 * 64 < 1000000 <= 8192 * 128
    EXPECT_LE(h.size(), 8193u);
    EXPECT_GT(h.size(), 4096u);
    EXPECT_EQ(h.front().tick, 0u);
    EXPECT_EQ(h.back().tick, 1000000u);
}

// A world whose population rises by a birth every 100 ticks over the first 5000 ticks and falls
// by a death every 100 ticks over the next 5000 (the early lesson: a peak of 51 at tick 5000),
// then stays at one creature, observed for `ticks` ticks; the observation is fed by hand.
struct EarlyLesson {
    World w = MakeWorld({Swimmer(100, 10)});
    std::uint64_t births = 0, deaths = 0;

    static std::uint32_t CreaturesAt(std::uint64_t t) {
        const std::uint64_t up = std::min<std::uint64_t>(t, 5000) / 100;
        const std::uint64_t down = t <= 5000 ? 0 : std::min<std::uint64_t>(t - 5000, 5000) / 100;
        return static_cast<std::uint32_t>(1 + up - down);
    }

    void Run(Observation& o, std::uint64_t ticks) {
        o.Reset(w);
        for (std::uint64_t t = 1; t <= ticks; ++t) {
            if (t <= 10000 && t % 100 == 0) {
                if (t <= 5000) {
                    w.Creatures.push_back(w.Creatures[0]);
                    w.DangerFlags.push_back(0);
                    ++w.CreatureCount;
                    o.OnBorn(w, 0, static_cast<Word>(w.CreatureCount - 1));
                    ++births;
                } else {
                    o.OnDied(w, static_cast<Word>(w.CreatureCount - 1), DeathCause::Eaten);
                    w.Creatures.pop_back();
                    w.DangerFlags.pop_back();
                    --w.CreatureCount;
                    ++deaths;
                }
            }
            o.OnTickEnd(w);
        }
    }
};

std::size_t SamplesUpTo(const std::vector<Sample>& h, std::uint64_t tick) {
    return static_cast<std::size_t>(
        std::count_if(h.begin(), h.end(), [tick](const Sample& s) { return s.tick <= tick; }));
}

// After eight million ticks the program's history still holds the first ten thousand finely:
// hundreds of samples, each true to its tick, every step of the lesson, every event counted once;
// a history thinned evenly keeps a handful there. Both stay within the budget.
TEST(ThinningTest, TheEarlyTicksStayFineAfterALongRun) {
    constexpr std::uint64_t kTicks = 8'000'000;
    EarlyLesson lesson;
    Observation o(kProgramHistorySamples, kProgramEarlySamples);
    lesson.Run(o, kTicks);
    EarlyLesson even;
    Observation uniform(kProgramHistorySamples);
    even.Run(uniform, kTicks);

    const auto& h = o.History();
    EXPECT_LE(h.size(), kProgramHistorySamples + 1);
    EXPECT_LE(o.EarlySamples(), kProgramEarlySamples);
    EXPECT_GT(o.EarlySamples(), kProgramEarlySamples / 2);  // the early share is used
    EXPECT_EQ(h.front().tick, 0u);
    EXPECT_EQ(h.back().tick, kTicks);
    EXPECT_GE(SamplesUpTo(h, 10000), 500u);
    EXPECT_LE(SamplesUpTo(uniform.History(), 10000), 10u);
    // The whole run is still covered evenly: the interval no coarser than twice the even one's.
    EXPECT_LE(o.SampleInterval(), 2 * uniform.SampleInterval());

    const SampleGrid grid{o.SampleInterval(), o.EarlyResolution()};
    std::uint64_t born = 0, eaten = 0;
    for (std::size_t i = 0; i < h.size(); ++i) {
        ASSERT_EQ(h[i].creatures, EarlyLesson::CreaturesAt(h[i].tick)) << "at " << h[i].tick;
        if (i > 0) {
            ASSERT_LT(h[i - 1].tick, h[i].tick);
        }
        if (i + 1 < h.size() || !o.LatestOffGrid()) {
            ASSERT_TRUE(grid.Keeps(h[i].tick)) << h[i].tick;
        }
        born += h[i].born;
        eaten += h[i].eaten;
    }
    // Every step of the lesson (a birth or a death each 100 ticks) shows: a sample in each
    // stretch of 100 ticks. The even history misses most of them.
    const auto stretchesSeen = [](const std::vector<Sample>& history) {
        std::vector<bool> seen(100, false);
        for (const Sample& s : history) {
            if (s.tick < 10000) {
                seen[s.tick / 100] = true;
            }
        }
        return std::count(seen.begin(), seen.end(), true);
    };
    EXPECT_EQ(stretchesSeen(h), 100);
    EXPECT_LE(stretchesSeen(uniform.History()), 10);
    EXPECT_EQ(born, lesson.births);
    EXPECT_EQ(eaten, lesson.deaths);
}

// Small budgets thin both shares many times: at every tick the history is what its grid keeps
// (with the latest tick), within the budget, and its events add up to those of the run.
TEST(ThinningTest, BothSharesThinAndKeepEveryEvent) {
    struct Case {
        std::size_t budget, early;
        std::uint64_t ticks;
    };
    for (const Case c :
         {Case{16, 8, 20000}, Case{64, 16, 12000}, Case{10, 3, 3000}, Case{8, 100, 500}}) {
        SCOPED_TRACE(::testing::Message() << c.budget << " " << c.early << " " << c.ticks);
        Observation o(c.budget, c.early);
        World w = MakeWorld({Swimmer(100, 10)});
        o.Reset(w);
        std::uint64_t born = 0;
        for (std::uint64_t t = 1; t <= c.ticks; ++t) {
            if (t % 7 == 0 && w.CreatureCount < 200) {
                w.Creatures.push_back(w.Creatures[0]);
                w.DangerFlags.push_back(0);
                ++w.CreatureCount;
                o.OnBorn(w, 0, static_cast<Word>(w.CreatureCount - 1));
                ++born;
            }
            o.OnTickEnd(w);
            const auto& h = o.History();
            const SampleGrid grid{o.SampleInterval(), o.EarlyResolution()};
            std::vector<std::uint64_t> expected{0};
            for (std::uint64_t k = grid.NextAfter(0); k <= t; k = grid.NextAfter(k)) {
                expected.push_back(k);
            }
            if (expected.back() != t) {
                expected.push_back(t);
            }
            ASSERT_EQ(h.size(), expected.size()) << "tick " << t;
            for (std::size_t i = 0; i < h.size(); ++i) {
                ASSERT_EQ(h[i].tick, expected[i]) << "tick " << t;
            }
            ASSERT_EQ(o.LatestOffGrid(), !grid.Keeps(t));
            ASSERT_LE(h.size(), c.budget + 2);  // the budget made even, and the latest tick
            std::uint64_t sum = 0;
            for (const Sample& s : h) {
                sum += s.born;
            }
            ASSERT_EQ(sum, born) << "tick " << t;
        }
        EXPECT_GT(o.SampleInterval(), 1u);
    }
}

// --- CSV --------------------------------------------------------------------------------------

std::vector<std::string> Split(const std::string& text, const std::string& by) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(by, from)) != std::string::npos; from = at + by.size()) {
        parts.push_back(text.substr(from, at - from));
    }
    parts.push_back(text.substr(from));
    return parts;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CsvTest : public ::testing::Test {
protected:
    CsvTest() : o(4) {
        folder =
            fs::temp_directory_path() /
            ("tirhan-csv-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        // Nine ticks with budget 4: samples at 0, 4, 8 and the last tick, 9.
        World w = MakeWorld({Swimmer(100, 3), Swimmer(300, 3), Swimmer(500, 44)});
        w.FoodStock = 77;
        o.Reset(w);
        for (int t = 0; t < 9; ++t) {
            o.OnTickEnd(w);
        }
    }
    ~CsvTest() override { fs::remove_all(folder); }

    fs::path folder;
    Observation o;
};

TEST_F(CsvTest, HasTheHeaderAndOneRowPerKeptSample) {
    const std::string text = HistoryCsv(o);
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    std::vector<std::string> lines = Split(text.substr(0, text.size() - 2), "\r\n");
    std::string header = "tick,creatures,food,born,eaten,starved,mean_colour,sd_colour";
    for (int c = 0; c < 48; ++c) {
        header += ",c" + std::to_string(c);
    }
    ASSERT_EQ(lines.size(), o.History().size() + 1);
    ASSERT_EQ(o.History().size(), 4u);
    EXPECT_EQ(lines[0], header);
    for (std::size_t i = 0; i < o.History().size(); ++i) {
        const Sample& s = o.History()[i];
        const std::vector<std::string> fields = Split(lines[i + 1], ",");
        ASSERT_EQ(fields.size(), 56u) << lines[i + 1];
        EXPECT_EQ(fields[0], std::to_string(s.tick));
        EXPECT_EQ(fields[1], "3");
        EXPECT_EQ(fields[2], "77");
        EXPECT_EQ(fields[3] + fields[4] + fields[5], "000");
        EXPECT_EQ(fields[6], "16.6667");  // (3 + 3 + 44) / 3, a point, four decimals
        EXPECT_EQ(fields[7], "19.3276");
        EXPECT_EQ(fields[8 + 3], "2");
        EXPECT_EQ(fields[8 + 44], "1");
        EXPECT_EQ(fields[8 + 0], "0");
    }
    EXPECT_EQ(Split(lines[4], ",")[0], "9");
}

// A history begun late in its world's run names the world's ticks, as the window does.
TEST_F(CsvTest, NamesTheWorldsTicks) {
    World w = MakeWorld({Swimmer(100, 3)});
    w.TicksSinceSeeding = 1000;
    Observation late(4);
    late.Reset(w);
    for (int t = 0; t < 9; ++t) {
        late.OnTickEnd(w);
    }
    const std::vector<std::string> lines = Split(HistoryCsv(late), "\r\n");
    ASSERT_EQ(lines.size(), late.History().size() + 2);  // the header, the rows, the last end
    EXPECT_EQ(Split(lines[1], ",")[0], "1000");
    EXPECT_EQ(Split(lines[2], ",")[0], "1004");
    EXPECT_EQ(Split(lines[4], ",")[0], "1009");
}

TEST_F(CsvTest, WritesOrReplacesTheFileAndLeavesNothingElse) {
    const fs::path file = folder / "история.csv";
    {
        std::ofstream old(file, std::ios::binary);
        old << "old contents that are longer than nothing";
    }
    ASSERT_EQ(WriteHistoryCsv(o, file.string()), std::nullopt);
    EXPECT_EQ(ReadAll(file), HistoryCsv(o));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(CsvTest, AFailureNamesTheFileAndItsCauseAndLeavesNoTrace) {
    fs::create_directory(folder / "a folder");
    const struct {
        fs::path target;
        const char* cause;
    } cases[] = {
        {folder / "no such folder" / "data.csv", "нет такой папки"},
        {folder / "a folder", "это папка, а не файл"},
    };
    for (const auto& c : cases) {
        const auto error = WriteHistoryCsv(o, c.target.string());
        ASSERT_TRUE(error.has_value()) << c.target;
        EXPECT_NE(error->find("\"" + c.target.string() + "\""), std::string::npos) << *error;
        EXPECT_NE(error->find(c.cause), std::string::npos) << *error;
    }
    EXPECT_TRUE(fs::is_empty(folder / "a folder"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace tirhan
