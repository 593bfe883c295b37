// A few threads kept for the passes that share their work out, so that a pass does not pay for
// starting threads each tick.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tirhan {

// The one thread policy of the program: the cores the calling thread may run on, as its CPU
// affinity mask counts them (a Slurm allocation or `taskset` narrows it), or the processor count
// where the mask cannot be read; at least 1. A system call each time, so that a mask changed
// while the program runs is kept to: ask when about to share work out, not per item.
unsigned UsableCores();

// How many threads a share-out of `work` units takes, when a thread pays for waking it from
// `perThread` units on: work / perThread, at most the usable cores; 1 (the calling thread alone)
// below two threads' worth, without asking for the cores.
std::size_t ThreadsFor(std::size_t work, std::size_t perThread);

// A moment's pause in a wait for another thread, easing the core meanwhile.
inline void PauseInWait() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

class WorkPool {
public:
    // The pool of the process. Its threads start with the first share handed out.
    static WorkPool& Shared();

    WorkPool() = default;
    ~WorkPool();
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    // Runs job(0) … job(count - 1) and returns when every one has ended: job(0) on the calling
    // thread, the others on the pool's threads as each comes free, the caller taking its part too;
    // it wakes `threads` - 1 of the pool's threads (at most count - 1), starting them if the pool
    // has fewer, so that more jobs than threads share work out finely and a thread the system
    // keeps waiting holds up only its own job. While another caller has the pool, every job runs on
    // the calling thread instead, one after another. Jobs must not throw.
    void Run(std::size_t count, const std::function<void(std::size_t)>& job,
             std::size_t threads = static_cast<std::size_t>(-1));
    // Runs job(0) … job(count - 1) each on a thread of its own at the same time (job(0) on the
    // calling thread), so that the jobs may wait for each other (std::barrier); returns when every
    // one has ended. Runs nothing and returns false when another caller has the pool. Jobs must
    // not throw.
    bool RunTogether(std::size_t count, const std::function<void(std::size_t)>& job);

private:
    // With the pool held: hands the jobs out and runs job(0) and whatever is left on the caller.
    void RunHeld(std::size_t count, std::size_t threads,
                 const std::function<void(std::size_t)>& job);
    // A thread of the pool, which has seen the rounds up to `seen`.
    void Work(std::size_t seen);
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
    std::size_t joined_ = 0;  // threads taking part in the round, the caller's among them
    std::size_t wanted_ = 0;  // how many threads the round may take
    bool stopping_ = false;
    // What follows is read without the lock by threads that look for a new round, or for the
    // end of one, before they sleep: kSpinFor at most.
    static constexpr std::chrono::microseconds kSpinFor{200};
    std::atomic<std::size_t> published_{0};   // round_
    std::atomic<std::size_t> unfinished_{0};  // jobs of the round not yet ended
};

}  // namespace tirhan
