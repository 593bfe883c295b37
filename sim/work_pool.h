// A few threads kept for the passes that share their work out, so that a pass does not pay for
// starting threads each tick.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tirhan {

class WorkPool {
public:
    // The pool of the process. Its threads start with the first share handed out.
    static WorkPool& Shared();

    WorkPool() = default;
    ~WorkPool();
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    // Runs job(0) … job(count - 1) and returns when every one has ended: job(0) on the calling
    // thread, the others on the pool's threads. While another caller has the pool, every job runs
    // on the calling thread instead, one after another. Jobs must not throw.
    void Run(std::size_t count, const std::function<void(std::size_t)>& job);

private:
    void Work();
    // Takes and runs shares of the current round until none is left; with the lock held.
    void Drain(std::unique_lock<std::mutex>& lock);

    std::mutex busy_;  // held by the caller whose jobs the pool runs
    std::mutex lock_;  // guards what follows
    std::condition_variable wake_;
    std::condition_variable done_;
    std::vector<std::thread> threads_;
    const std::function<void(std::size_t)>* job_ = nullptr;
    std::size_t round_ = 0;
    std::size_t count_ = 0;
    std::size_t next_ = 0;
    std::size_t running_ = 0;
    bool stopping_ = false;
};

}  // namespace tirhan
