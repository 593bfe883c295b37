#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <set>
#include <thread>
#include <vector>

#include "sim/work_pool.h"

namespace tirhan {
namespace {

// Every job runs exactly once, job 0 on the calling thread, in rounds of different sizes, the
// pool growing and reused.
TEST(WorkPoolTest, EveryJobRunsOnceEachRound) {
    WorkPool pool;
    for (const std::size_t count : {0, 1, 2, 7, 3, 8, 8, 1, 5}) {
        std::vector<std::atomic<int>> runs(count);
        std::thread::id first;
        pool.Run(count, [&](std::size_t k) {
            runs[k].fetch_add(1);
            if (k == 0) {
                first = std::this_thread::get_id();
            }
        });
        for (std::size_t k = 0; k < count; ++k) {
            EXPECT_EQ(runs[k].load(), 1) << "count " << count << " job " << k;
        }
        if (count > 0) {
            EXPECT_EQ(first, std::this_thread::get_id()) << "count " << count;
        }
    }
}

// More jobs than threads: every job runs once, by no more threads than asked for (the pool grows
// only so far), and a job that holds its thread up leaves the others to the rest.
TEST(WorkPoolTest, MoreJobsThanThreadsAreSharedByTheThreadsAskedFor) {
    WorkPool pool;
    for (const std::size_t threads : {1, 3, 2}) {
        constexpr std::size_t kJobs = 40;
        std::vector<std::atomic<int>> runs(kJobs);
        std::vector<std::thread::id> by(kJobs);
        std::atomic<std::size_t> done{0};
        std::atomic<bool> sawTheRest{false};
        pool.Run(
            kJobs,
            [&](std::size_t k) {
                runs[k].fetch_add(1);
                by[k] = std::this_thread::get_id();
                if (k == 1 && threads > 1) {
                    // Held up until the other threads have done every job but this one.
                    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                    while (done.load() < kJobs - 1 && std::chrono::steady_clock::now() < giveUp) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    }
                    sawTheRest = done.load() == kJobs - 1;
                }
                done.fetch_add(1);
            },
            threads);
        std::set<std::thread::id> ids(by.begin(), by.end());
        for (std::size_t k = 0; k < kJobs; ++k) {
            EXPECT_EQ(runs[k].load(), 1) << threads << " threads, job " << k;
        }
        EXPECT_LE(ids.size(), std::max<std::size_t>(threads, 3)) << threads << " threads";
        EXPECT_EQ(by[0], std::this_thread::get_id());
        if (threads == 1) {
            EXPECT_EQ(ids.size(), 1u);
        } else {
            EXPECT_TRUE(sawTheRest) << threads << " threads";
        }
    }
}

// Callers on several threads at once: whoever finds the pool taken runs its jobs itself, and
// every caller's jobs all run before its Run returns.
TEST(WorkPoolTest, CallersAtOnceEachGetAllTheirJobsDone) {
    WorkPool pool;
    constexpr int kCallers = 4;
    constexpr int kRounds = 200;
    std::atomic<int> wrong{0};
    {
        std::vector<std::jthread> callers;
        for (int c = 0; c < kCallers; ++c) {
            callers.emplace_back([&] {
                for (int round = 0; round < kRounds; ++round) {
                    std::vector<int> done(6, 0);
                    pool.Run(done.size(), [&](std::size_t k) { ++done[k]; });
                    for (const int d : done) {
                        wrong += d != 1;
                    }
                }
            });
        }
    }
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace tirhan
