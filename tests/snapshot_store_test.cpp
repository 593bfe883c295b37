// Going back to a kept moment of a run: the world and the observation come back exactly as they
// were, and a run that goes on from there without changes passes the same states again, byte for
// byte; commands between ticks are moments of their own; the store keeps to its budget over a
// long run while its moments spread over the whole of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "observe/observation.h"
#include "observe/observing_host.h"
#include "observe/snapshot_store.h"
#include "persist/planet_file.h"
#include "sim/simulation.h"
#include "sim/step_lock.h"
#include "tests/seeded_world.h"
#include "tests/test_support.h"

namespace tirhan {
namespace {

using testing::MakeCreature;
using testing::MakeWorld;
using testing::RecordingHost;
using testing::SameWorld;

std::string PlanetBytes(const World& w) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("tirhan-snapshot-" +
                       std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".yelt");
    EXPECT_FALSE(SaveWorld(w, path.string()).has_value());
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return bytes;
}

::testing::AssertionResult SameObservation(const Observation& a, const Observation& b,
                                           const World& w) {
    if (a.Tick() != b.Tick()) {
        return ::testing::AssertionFailure() << "ticks " << a.Tick() << " vs " << b.Tick();
    }
    if (a.History() != b.History() || a.SampleInterval() != b.SampleInterval() ||
        a.EarlyResolution() != b.EarlyResolution() || a.EarlySamples() != b.EarlySamples()) {
        return ::testing::AssertionFailure()
               << "histories differ: " << a.History().size() << " samples every "
               << a.SampleInterval() << " vs " << b.History().size() << " every "
               << b.SampleInterval();
    }
    if (!(a.Now(w) == b.Now(w)) || a.AccountCount() != b.AccountCount()) {
        return ::testing::AssertionFailure() << "events or accounts differ";
    }
    const Word living = a.History().back().creatures;
    for (Word i = 0; i < living; ++i) {
        const CreatureInfo x = a.InfoAt(i);
        const CreatureInfo y = b.InfoAt(i);
        if (x.id != y.id || x.bornTick != y.bornTick || x.generation != y.generation ||
            x.children != y.children || x.ancestorColours != y.ancestorColours ||
            x.meals != y.meals) {
            return ::testing::AssertionFailure() << "creature " << i << "'s account differs";
        }
    }
    return ::testing::AssertionSuccess();
}

// A world with its observation and its store, run tick by tick as the program runs it.
struct ObservedRun {
    ObservedRun(World start, std::size_t sampleBudget, std::uint64_t interval,
                std::size_t budget = SnapshotStore::kDefaultBudget, std::size_t earlySamples = 0)
        : w(std::move(start)),
          observation(sampleBudget, earlySamples),
          host(inner, observation),
          store(budget, interval) {
        observation.Reset(w);
        store.Reset(w, observation);
    }

    void Tick() {
        store.BeforeTick(w, observation);
        ASSERT_TRUE(RunObservedTick(w, host));
        store.AfterTick(w);
    }

    World w;
    Observation observation;
    RecordingHost inner;
    ObservingHost host;
    SnapshotStore store;
};

struct Recorded {
    World world;
    Observation observation;
};

World Seeded(int total, bool strict, bool monsters) {
    return testing::SeededWorld(
        {.total = total, .strict = strict, .food = 400, .underwater = true, .monsters = monsters});
}

// The monster half-way through eating one creature and half-way along its crawl.
World MidAnimation() {
    std::vector<Creature> creatures;
    for (int i = 0; i < 12; ++i) {
        creatures.push_back(MakeCreature(40 + 45 * i, 120 + 20 * (i % 5), 1, -2, 8, 4 * i, 900));
    }
    creatures[5].Y = 450;
    creatures[5].EatenFrame = 9;
    creatures[5].EatenPhase = 1;
    World w = MakeWorld(creatures);
    w.Menu.N5 = true;
    w.Menu.N30 = true;
    w.MonsterClock = 3;
    w.MonsterX = 250;
    w.FoodStock = 300;
    w.Rng.Reseed(99);
    return w;
}

// Pairs that overlap, marked touching as after a load, so that the marks decide the first passes.
World TouchingPairs() {
    std::vector<Creature> creatures;
    for (int i = 0; i < 10; ++i) {
        const std::int32_t x = 60 + 55 * i;
        creatures.push_back(MakeCreature(x, 200, 1, 1, 10, 3 + 4 * i, 700));
        creatures.push_back(MakeCreature(x + 12, 205, -2, 1, 10, 5 + 4 * i, 700));
    }
    World w = MakeWorld(creatures);
    w.Contacts.Fill(1);
    w.FoodStock = 500;
    w.Rng.Reseed(5);
    return w;
}

struct Case {
    const char* name;
    std::function<World()> make;
    std::uint64_t ticks;
    std::size_t sampleBudget;            // small ones make the history thin during the run
    std::vector<std::uint64_t> returns;  // in order; each run goes on to the end again
    std::size_t earlySamples = 0;        // of the sample budget
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class ReturnTest : public ::testing::TestWithParam<Case> {};

TEST_P(ReturnTest, RunOnFromAKeptMomentPassesTheSameStates) {
    const Case& c = GetParam();
    constexpr std::uint64_t kInterval = 16;
    ObservedRun run(c.make(), c.sampleBudget, kInterval, SnapshotStore::kDefaultBudget,
                    c.earlySamples);
    // Every moment the store can come back to lies on the first grid.
    std::map<std::uint64_t, Recorded> first;
    const auto record = [&] {
        if (run.observation.Tick() % kInterval == 0 || run.observation.Tick() == c.ticks) {
            first.emplace(run.observation.Tick(), Recorded{run.w, run.observation});
        }
    };
    record();
    for (std::uint64_t t = 0; t < c.ticks; ++t) {
        run.Tick();
        record();
    }
    const std::string endBytes = PlanetBytes(run.w);

    for (const std::uint64_t target : c.returns) {
        SCOPED_TRACE("return to " + std::to_string(target));
        const auto kept = run.store.MomentAtOrBefore(target);
        ASSERT_TRUE(kept.has_value());
        EXPECT_LE(*kept, target);
        ASSERT_EQ(run.store.ReturnTo(target, run.w, run.observation), kept);
        const Recorded& then = first.at(*kept);
        EXPECT_TRUE(SameWorld(run.w, then.world));
        EXPECT_EQ(ExtinctionPending(run.w), ExtinctionPending(then.world));
        EXPECT_EQ(PlanetBytes(run.w), PlanetBytes(then.world));
        EXPECT_TRUE(SameObservation(run.observation, then.observation, run.w));
        EXPECT_EQ(run.store.Ticks().back(), *kept);  // the branch left behind is forgotten

        while (run.observation.Tick() < c.ticks) {
            run.Tick();
            if (const auto it = first.find(run.observation.Tick()); it != first.end()) {
                ASSERT_TRUE(SameWorld(run.w, it->second.world))
                    << "at tick " << run.observation.Tick();
            }
        }
        EXPECT_EQ(PlanetBytes(run.w), endBytes);
        EXPECT_TRUE(SameObservation(run.observation, first.at(c.ticks).observation, run.w));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Worlds, ReturnTest,
    ::testing::Values(
        Case{"Seeded96", [] { return Seeded(96, true, true); }, 3000, 8192, {2000, 0, 1234, 2999}},
        Case{"Seeded96ThinHistory",
             [] { return Seeded(96, true, true); },
             3000,
             64,
             {2500, 40, 1500}},
        // Both shares of the history thin during the run, the early ticks' several times.
        Case{"Seeded96EarlyTicks",
             [] { return Seeded(96, true, true); },
             3000,
             64,
             {2500, 40, 1500, 7},
             24},
        Case{"MidAnimation", MidAnimation, 600, 32, {0, 300, 17}},
        Case{"TouchingPairs", TouchingPairs, 600, 8192, {0, 250}},
        Case{"Crowded480HiddenMonsters",
             [] { return Seeded(480, false, false); },
             800,
             100,
             {500, 0}}));

// A feeding or a new curve between two ticks is kept as a moment of its own, with the change in
// it: going back there brings the change back, going back before it leaves it out.
TEST(SnapshotStore, ACommandBetweenTicksIsAMomentOfItsOwn) {
    ObservedRun run(Seeded(96, true, true), 8192, 64);
    for (int t = 0; t < 100; ++t) {
        run.Tick();
    }
    testing::SetCurve(run.w, 70, 20, 70, 40);
    run.w.FoodStock += 500;
    const World changed = run.w;
    for (int t = 0; t < 200; ++t) {
        run.Tick();
    }
    const World end = run.w;
    EXPECT_EQ(run.store.Ticks(), (std::vector<std::uint64_t>{0, 64, 100, 128, 192, 256}));

    ASSERT_EQ(run.store.ReturnTo(110, run.w, run.observation), 100u);
    EXPECT_TRUE(SameWorld(run.w, changed));
    for (int t = 0; t < 200; ++t) {
        run.Tick();
    }
    EXPECT_TRUE(SameWorld(run.w, end));

    ASSERT_EQ(run.store.ReturnTo(99, run.w, run.observation), 64u);
    EXPECT_EQ(run.w.CurveLeft, 4);
    EXPECT_EQ(run.store.Ticks(), (std::vector<std::uint64_t>{0, 64}));
}

// Over a long run with a small budget: never more than the budget, the first moment always kept,
// no gap between kept moments wider than the interval, and moments from the early run still come
// back exactly, their history as it was then.
TEST(SnapshotStore, KeepsToItsBudgetAndSpreadsOverTheWholeRun) {
    constexpr std::size_t kBudget = 256 * 1024;
    ObservedRun run(Seeded(96, true, true), 64, 8, kBudget);
    std::map<std::uint64_t, Recorded> early;
    for (int t = 0; t < 40000; ++t) {
        if (t <= 8192 && t % 8 == 0) {
            early.emplace(t, Recorded{run.w, run.observation});
        }
        run.Tick();
        ASSERT_LE(run.store.Bytes(), run.store.Budget()) << "at tick " << t;
    }
    const std::vector<std::uint64_t> ticks = run.store.Ticks();
    ASSERT_GE(ticks.size(), 8u);
    EXPECT_EQ(ticks.front(), 0u);
    EXPECT_GT(run.store.Interval(), 8u);  // it has thinned
    for (std::size_t k = 1; k < ticks.size(); ++k) {
        EXPECT_LE(ticks[k] - ticks[k - 1], run.store.Interval()) << "after " << ticks[k - 1];
    }
    EXPECT_GE(ticks.back() + run.store.Interval(), 40000u);

    const std::uint64_t back = ticks[1];
    ASSERT_LE(back, 8192u);
    ASSERT_EQ(run.store.ReturnTo(back, run.w, run.observation), back);
    EXPECT_TRUE(SameWorld(run.w, early.at(back).world));
    EXPECT_TRUE(SameObservation(run.observation, early.at(back).observation, run.w));
}

TEST(SnapshotStore, NothingToReturnToBeforeTheFirstMoment) {
    SnapshotStore store;
    World w = TouchingPairs();
    const World before = w;
    Observation o;
    o.Reset(w);
    EXPECT_FALSE(store.MomentAtOrBefore(0).has_value());
    EXPECT_FALSE(store.ReturnTo(10, w, o).has_value());
    EXPECT_TRUE(SameWorld(w, before));
    EXPECT_EQ(store.Bytes(), 0u);
}

}  // namespace
}  // namespace tirhan
