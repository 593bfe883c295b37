#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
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
