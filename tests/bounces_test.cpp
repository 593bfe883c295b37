// The bounces of a pass applied on several threads against the same pairs bounced one after
// another in pass order, bit for bit; and the thread policy the passes share out work by.
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <cstdint>
#include <latch>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "sim/bounces.h"
#include "sim/collision_scratch.h"
#include "sim/work_pool.h"
#include "tests/test_support.h"

namespace tirhan {
namespace {

// How the pairs of a case are chosen.
enum class Pairs {
    kNeighbours,  // each creature with a few near it in index order and a few anywhere
    kHub,         // every pair has creature 0 or creature 1 in it: one long chain of dependencies
    kChain,       // (k, k + 1) for every k: each bounce waits for the one before
    kDense,       // every pair of the first 200 creatures, each row a long one
};

struct Case {
    const char* name;
    std::size_t creatures;
    Pairs pairs;
    std::size_t
        lists;  // how many lists the pairs are dealt into, as the sweep's threads leave them
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

std::vector<Creature> RandomCreatures(std::size_t n, std::mt19937_64& gen) {
    std::vector<Creature> cs(n);
    for (Creature& c : cs) {
        // Some centres coincide, which the bounce counts as 0.1 apart.
        c.X = static_cast<std::int32_t>(gen() % 300);
        c.Y = static_cast<std::int32_t>(gen() % 300);
        c.VX = static_cast<long double>(static_cast<int>(gen() % 2001) - 1000) / 7.0L;
        c.VY = static_cast<long double>(static_cast<int>(gen() % 2001) - 1000) / 3.0L;
    }
    return cs;
}

std::vector<std::uint32_t> PairsOf(const Case& c, std::mt19937_64& gen) {
    std::set<std::uint32_t> keys;
    const auto n = static_cast<std::uint32_t>(c.creatures);
    const auto add = [&](std::uint32_t a, std::uint32_t b) {
        if (a != b) {
            keys.insert(PairKey(std::min(a, b), std::max(a, b)));
        }
    };
    switch (c.pairs) {
        case Pairs::kNeighbours:
            for (std::uint32_t i = 0; i < n; ++i) {
                for (int k = 0; k < 6; ++k) {
                    add(i, std::min<std::uint32_t>(n - 1, i + 1 + gen() % 40));
                }
                add(i, static_cast<std::uint32_t>(gen() % n));
            }
            break;
        case Pairs::kHub:
            for (std::uint32_t i = 2; i < n; ++i) {
                add(i % 3 == 0 ? 1 : 0, i);
                add(i, static_cast<std::uint32_t>(2 + gen() % (n - 2)));
            }
            break;
        case Pairs::kChain:
            for (std::uint32_t i = 0; i + 1 < n; ++i) {
                add(i, i + 1);
            }
            break;
        case Pairs::kDense:
            for (std::uint32_t i = 0; i < 200; ++i) {
                for (std::uint32_t j = i + 1; j < 200; ++j) {
                    add(i, j);
                }
            }
            break;
    }
    std::vector<std::uint32_t> shuffled(keys.begin(), keys.end());
    std::shuffle(shuffled.begin(), shuffled.end(), gen);
    return shuffled;
}

class BouncesTogetherTest : public ::testing::TestWithParam<Case> {};

TEST_P(BouncesTogetherTest, GiveTheBytesOfBouncingInPassOrder) {
    const Case& c = GetParam();
    std::mt19937_64 gen(c.creatures * 31 + static_cast<std::size_t>(c.pairs));
    const std::vector<Creature> start = RandomCreatures(c.creatures, gen);
    const std::vector<std::uint32_t> keys = PairsOf(c, gen);

    std::vector<Creature> plain = start;
    std::vector<std::uint32_t> sorted = keys;
    std::vector<std::uint32_t> spare, counts;
    SortPairs(sorted, spare, counts);
    ASSERT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
    for (const std::uint32_t key : sorted) {
        BouncePair(plain[LowOf(key)], plain[HighOf(key)]);
    }

    std::vector<std::vector<std::uint32_t>> lists(c.lists);
    for (std::size_t k = 0; k < keys.size(); ++k) {
        lists[gen() % c.lists].push_back(keys[k]);  // some lists may stay empty
    }
    std::vector<const std::vector<std::uint32_t>*> pointers;
    for (const auto& list : lists) {
        pointers.push_back(&list);
    }
    WorkPool pool;
    BounceScratch scratch;  // reused from round to round, as the pass reuses it
    for (const std::size_t threads : {2, 3, 7, 16}) {
        for (int round = 0; round < 3; ++round) {
            std::vector<Creature> together = start;
            ASSERT_TRUE(ApplyBouncesTogether(together.data(), together.size(), pointers, threads,
                                             scratch, pool));
            for (std::size_t k = 0; k < together.size(); ++k) {
                ASSERT_TRUE(testing::SameCreature(together[k], plain[k]))
                    << c.name << ", " << threads << " threads, round " << round << ", creature "
                    << k;
            }
        }
    }
}

// However the rows are dealt to the threads by the creatures' places: in index order, reversed,
// and shuffled as the sweep's order shuffles them, so that most bounces wait for another thread.
TEST_P(BouncesTogetherTest, GiveTheSameBytesWhereverTheCreaturesArePlaced) {
    const Case& c = GetParam();
    std::mt19937_64 gen(c.creatures * 43 + static_cast<std::size_t>(c.pairs));
    const std::vector<Creature> start = RandomCreatures(c.creatures, gen);
    const std::vector<std::uint32_t> keys = PairsOf(c, gen);
    std::vector<Creature> plain = start;
    std::vector<std::uint32_t> sorted = keys;
    std::vector<std::uint32_t> spare, counts;
    SortPairs(sorted, spare, counts);
    for (const std::uint32_t key : sorted) {
        BouncePair(plain[LowOf(key)], plain[HighOf(key)]);
    }
    std::vector<std::vector<std::uint32_t>> lists(c.lists);
    for (const std::uint32_t key : keys) {
        lists[gen() % c.lists].push_back(key);
    }
    std::vector<const std::vector<std::uint32_t>*> pointers;
    for (const auto& list : lists) {
        pointers.push_back(&list);
    }
    std::vector<std::uint32_t> identity(c.creatures);
    for (std::size_t k = 0; k < identity.size(); ++k) {
        identity[k] = static_cast<std::uint32_t>(k);
    }
    std::vector<std::uint32_t> reversed(identity.rbegin(), identity.rend());
    std::vector<std::uint32_t> shuffled = identity;
    std::shuffle(shuffled.begin(), shuffled.end(), gen);
    WorkPool pool;
    BounceScratch scratch;
    // Few threads: with places that part every pair between two threads, each bounce waits for
    // another thread, and a machine busy with other work makes that slow.
    for (const auto* places : {&identity, &reversed, &shuffled}) {
        for (const std::size_t threads : {2, 5}) {
            std::vector<Creature> together = start;
            ASSERT_TRUE(ApplyBouncesTogether(together.data(), together.size(), pointers, threads,
                                             scratch, pool, *places));
            for (std::size_t k = 0; k < together.size(); ++k) {
                ASSERT_TRUE(testing::SameCreature(together[k], plain[k]))
                    << c.name << ", " << threads << " threads, places "
                    << (places == &identity   ? "in order"
                        : places == &reversed ? "reversed"
                                              : "shuffled")
                    << ", creature " << k;
            }
        }
    }
}

// Bounced in pass order by the calling thread while the others prepare the spans ahead, and
// BounceSorted with and without the lines of centres found first: the bytes of BouncePair.
TEST_P(BouncesTogetherTest, BouncedInPassOrderWithLinesFoundAheadAsOneByOne) {
    const Case& c = GetParam();
    std::mt19937_64 gen(c.creatures * 59 + static_cast<std::size_t>(c.pairs));
    const std::vector<Creature> start = RandomCreatures(c.creatures, gen);
    const std::vector<std::uint32_t> keys = PairsOf(c, gen);
    std::vector<Creature> plain = start;
    std::vector<std::uint32_t> sorted = keys;
    std::vector<std::uint32_t> spare, counts;
    SortPairs(sorted, spare, counts);
    for (const std::uint32_t key : sorted) {
        BouncePair(plain[LowOf(key)], plain[HighOf(key)]);
    }
    const auto expectPlain = [&](const std::vector<Creature>& got, const std::string& how) {
        for (std::size_t k = 0; k < got.size(); ++k) {
            ASSERT_TRUE(testing::SameCreature(got[k], plain[k]))
                << c.name << ", " << how << ", creature " << k;
        }
    };
    {
        std::vector<Creature> rows = start;
        BounceSorted(rows.data(), sorted);
        expectPlain(rows, "row by row");
        std::vector<LineOfCentres> lines;
        for (const std::uint32_t key : sorted) {
            lines.push_back(LineOf(start[LowOf(key)], start[HighOf(key)]));
        }
        std::vector<Creature> along = start;
        BounceSorted(along.data(), sorted, lines.data());
        expectPlain(along, "lines found first");
    }
    std::vector<std::vector<std::uint32_t>> lists(c.lists);
    for (const std::uint32_t key : keys) {
        lists[gen() % c.lists].push_back(key);
    }
    std::vector<const std::vector<std::uint32_t>*> pointers;
    for (const auto& list : lists) {
        pointers.push_back(&list);
    }
    WorkPool pool;
    BounceScratch scratch;
    for (const std::size_t threads : {2, 4, 15, 3}) {
        std::vector<Creature> ahead = start;
        BounceInPassOrder(ahead.data(), ahead.size(), pointers, threads, scratch, pool);
        expectPlain(ahead, std::to_string(threads) + " threads");
    }
}

// The pairs sorted into pass order by several threads, span by span, are those sorted alone.
TEST_P(BouncesTogetherTest, SortedTogetherAsAlone) {
    const Case& c = GetParam();
    std::mt19937_64 gen(c.creatures * 17 + static_cast<std::size_t>(c.pairs));
    std::vector<std::uint32_t> alone = PairsOf(c, gen);
    std::vector<std::vector<std::uint32_t>> lists(c.lists);
    for (const std::uint32_t key : alone) {
        lists[gen() % c.lists].push_back(key);
    }
    std::vector<const std::vector<std::uint32_t>*> pointers;
    for (const auto& list : lists) {
        pointers.push_back(&list);
    }
    std::vector<std::uint32_t> spare, counts;
    SortPairs(alone, spare, counts);
    WorkPool pool;
    BounceScratch scratch;
    for (const std::size_t threads : {1, 3, 8, 2}) {
        std::vector<std::uint32_t> together = {7, 7};  // what was there goes
        SortPairsTogether(pointers, c.creatures, threads, together, scratch, pool);
        EXPECT_EQ(together, alone) << c.name << ", " << threads << " threads";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BouncesTogetherTest,
                         ::testing::Values(Case{"Neighbours", 5000, Pairs::kNeighbours, 5},
                                           Case{"NeighboursOneList", 3000, Pairs::kNeighbours, 1},
                                           Case{"Hub", 4000, Pairs::kHub, 8},
                                           Case{"Chain", 3000, Pairs::kChain, 3},
                                           Case{"Dense", 300, Pairs::kDense, 4},
                                           // The most creatures the pair keys hold.
                                           Case{"Largest", 65536, Pairs::kNeighbours, 15}),
                         [](const auto& info) { return std::string(info.param.name); });

// While another caller has the pool, nothing is bounced and the caller is told so.
TEST(BouncesTogetherTest, RefusedAndUntouchedWhileThePoolIsTaken) {
    std::mt19937_64 gen(5);
    std::vector<Creature> cs = RandomCreatures(100, gen);
    const std::vector<Creature> before = cs;
    const std::vector<std::uint32_t> keys = {PairKey(0, 1), PairKey(1, 2), PairKey(0, 99)};
    const std::vector<const std::vector<std::uint32_t>*> lists = {&keys};
    WorkPool pool;
    BounceScratch scratch;
    std::latch holding(1);
    std::latch release(1);
    std::jthread holder([&] {
        pool.RunTogether(2, [&](std::size_t k) {
            if (k == 0) {
                holding.count_down();
                release.wait();
            }
        });
    });
    holding.wait();
    EXPECT_FALSE(ApplyBouncesTogether(cs.data(), cs.size(), lists, 2, scratch, pool));
    release.count_down();
    for (std::size_t k = 0; k < cs.size(); ++k) {
        ASSERT_TRUE(testing::SameCreature(cs[k], before[k])) << "creature " << k;
    }
}

// The jobs of RunTogether all run at the same time: each waits for all the others.
TEST(WorkPoolTogetherTest, JobsRunAtOnceAndCanWaitForEachOther) {
    WorkPool pool;
    for (const std::size_t count : {1, 2, 5, 16, 3, 16}) {
        std::latch all(static_cast<std::ptrdiff_t>(count));
        std::vector<int> ran(count, 0);
        ASSERT_TRUE(pool.RunTogether(count, [&](std::size_t k) {
            all.arrive_and_wait();
            ran[k] = 1;
        }));
        EXPECT_EQ(std::count(ran.begin(), ran.end(), 1), static_cast<long>(count));
    }
}

// The way the bounces go follows the timings: each way is tried first, then the faster is taken
// and the slower tried again after kTryAgainFirst passes, then twice as long after each try that
// finds it slower still; a way that turns slower is left at once, and the other is tried again
// soon.
TEST(BouncePaceTest, TakesTheFasterWayAndTriesTheOtherNowAndThen) {
    constexpr unsigned kFirst = BouncePace::kTryAgainFirst;
    // Seconds per bounce of each way; which way each of the passes takes.
    const auto run = [](BouncePace& pace, unsigned passes, double together, double alone) {
        std::string ways;
        for (unsigned pass = 0; pass < passes; ++pass) {
            const bool t = pace.Together();
            ways += t ? 'T' : '1';
            pace.Took(t, 1000, 1000 * (t ? together : alone));
        }
        return ways;
    };
    const std::string kTry(BouncePace::kTryPasses, 'T');
    const std::string kTryAlone(BouncePace::kTryPasses, '1');
    const auto passes =
        static_cast<unsigned>(2 + kFirst + kTry.size() + 2 * kFirst + kTry.size() + 3);
    {
        BouncePace pace;
        EXPECT_EQ(run(pace, passes, 3e-8, 1e-8), "T1" + std::string(kFirst, '1') + kTry +
                                                     std::string(2 * kFirst, '1') + kTry + "111");
    }
    {
        BouncePace pace;
        EXPECT_EQ(run(pace, passes, 1e-8, 3e-8), "T1" + std::string(kFirst, 'T') + kTryAlone +
                                                     std::string(2 * kFirst, 'T') + kTryAlone +
                                                     "TTT");
        // The machine gets busy: the threads now take four times as long. The mean of the
        // timings follows within a pass and the bounces go one after another again; the threads
        // are tried again after kTryAgainFirst passes, not after the longer wait.
        EXPECT_EQ(run(pace, 2 + kFirst, 12e-8, 3e-8), "T" + std::string(kFirst, '1') + "T");
    }
    {
        // The threads' first pass, which starts them, is slow; tried again, they are the faster.
        BouncePace pace;
        std::string ways;
        for (unsigned pass = 0; pass < 2 + kFirst + 4; ++pass) {
            const bool t = pace.Together();
            ways += t ? 'T' : '1';
            pace.Took(t, 1000, 1000 * (t ? (pass == 0 ? 100e-8 : 1e-8) : 3e-8));
        }
        EXPECT_EQ(ways, "T1" + std::string(kFirst, '1') + "TTTT");
    }
    {
        // However long a way stays slower, it is tried again every kTryAgainMost passes.
        BouncePace pace;
        const std::string ways = run(pace, 2 + 8 * BouncePace::kTryAgainMost, 3e-8, 1e-8);
        std::size_t longest = 0;
        for (std::size_t at = 0; at < ways.size();) {
            const std::size_t end = std::min(ways.find('T', at + 1), ways.size());
            longest = std::max(longest, end - at - 1);
            at = end;
        }
        EXPECT_EQ(longest, BouncePace::kTryAgainMost);
    }
    {
        // A try of the threads lasts a few passes: cold at first, they are the faster by the
        // last.
        BouncePace pace;
        run(pace, 2 + kFirst, 3e-8, 1e-8);
        std::string ways;
        for (unsigned pass = 0; pass < 6; ++pass) {
            const bool t = pace.Together();
            ways += t ? 'T' : '1';
            pace.Took(t, 1000,
                      1000 * (t ? (ways.size() < BouncePace::kTryPasses ? 5e-8 : 5e-9) : 1e-8));
        }
        EXPECT_EQ(ways, "TTTTTT");
    }
    {
        // Passes without bounces teach nothing; a clock too coarse to see a pass counts it as
        // fast, not as untimed.
        BouncePace pace;
        pace.Took(true, 0, 1.0);
        EXPECT_TRUE(pace.Together());
        pace.Took(true, 1000, 0.0);
        EXPECT_FALSE(pace.Together());
        pace.Took(false, 1000, 1e-3);
        EXPECT_TRUE(pace.Together());
    }
}

// The cores the thread may use are those of its affinity mask, as `taskset` or a Slurm allocation
// leaves it: on one core, no work is shared out however much there is.
TEST(ThreadPolicyTest, FollowsTheAffinityMask) {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    ASSERT_EQ(sched_getaffinity(0, sizeof mask, &mask), 0);
    EXPECT_EQ(UsableCores(), static_cast<unsigned>(CPU_COUNT(&mask)));
    EXPECT_EQ(ThreadsFor(0, 100), 1u);
    EXPECT_EQ(ThreadsFor(199, 100), 1u);
    EXPECT_EQ(ThreadsFor(1000000, 1), std::min<std::size_t>(1000000, UsableCores()));

    int first = 0;
    while (!CPU_ISSET(first, &mask)) {
        ++first;
    }
    unsigned alone = 0;
    std::size_t threads = 0;
    std::thread pinned([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(first, &one);
        if (pthread_setaffinity_np(pthread_self(), sizeof one, &one) == 0) {
            alone = UsableCores();
            threads = ThreadsFor(1000000, 1);
        }
    });
    pinned.join();
    EXPECT_EQ(alone, 1u);
    EXPECT_EQ(threads, 1u);
}

}  // namespace
}  // namespace tirhan
