#include "sim/work_pool.h"

#include <sched.h>

#include <algorithm>
#include <chrono>

namespace tirhan {

unsigned UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
        return static_cast<unsigned>(CPU_COUNT(&set));
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

std::size_t ThreadsFor(std::size_t work, std::size_t perThread) {
    const std::size_t wanted = work / std::max<std::size_t>(perThread, 1);
    if (wanted < 2) {
        return 1;
    }
    return std::min<std::size_t>(wanted, UsableCores());
}

namespace {

// Spins until done() or `spinFor` has passed; gives done().
template <class Done>
bool SpinUntil(Done done, std::chrono::microseconds spinFor) {
    const auto until = std::chrono::steady_clock::now() + spinFor;
    for (;;) {
        for (int k = 0; k < 64; ++k) {
            if (done()) {
                return true;
            }
            PauseInWait();
        }
        if (std::chrono::steady_clock::now() >= until) {
            return done();
        }
    }
}

}  // namespace

WorkPool& WorkPool::Shared() {
    static WorkPool pool;
    return pool;
}

WorkPool::~WorkPool() {
    {
        const std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

void WorkPool::Run(std::size_t count, const std::function<void(std::size_t)>& job,
                   std::size_t threads) {
    std::unique_lock<std::mutex> mine(busy_, std::try_to_lock);
    if (!mine.owns_lock() || count < 2) {
        for (std::size_t k = 0; k < count; ++k) {
            job(k);
        }
        return;
    }
    RunHeld(count, std::min(count, threads), job);
}

bool WorkPool::RunTogether(std::size_t count, const std::function<void(std::size_t)>& job) {
    std::unique_lock<std::mutex> mine(busy_, std::try_to_lock);
    if (!mine.owns_lock()) {
        return false;
    }
    if (count == 1) {
        job(0);
    } else if (count > 1) {
        // Every thread takes one job and keeps it until it ends, and there is a thread for each
        // job besides the caller's: so all of them run at once, however they wait for each other.
        RunHeld(count, count, job);
    }
    return true;
}

void WorkPool::RunHeld(std::size_t count, std::size_t threads,
                       const std::function<void(std::size_t)>& job) {
    std::unique_lock<std::mutex> lock(lock_);
    while (threads_.size() + 1 < threads) {
        // It takes part from this round on, however late it first gets the lock.
        threads_.emplace_back([this, seen = round_] { Work(seen); });
    }
    job_ = &job;
    count_ = count;
    next_ = 1;
    joined_ = 1;
    wanted_ = threads;
    unfinished_.store(count - 1, std::memory_order_relaxed);
    ++round_;
    published_.store(round_, std::memory_order_release);
    if (threads >= count) {
        wake_.notify_all();  // a job for every thread: RunTogether needs them all
    } else {
        // Only as many as asked for, each a thread the system has to find a core for; the rest
        // sleep on, and whatever jobs are left the caller takes.
        for (std::size_t k = 1; k < threads; ++k) {
            wake_.notify_one();
        }
    }
    lock.unlock();
    job(0);
    lock.lock();
    Drain(lock);
    if (next_ < count_ || running_ != 0) {
        // The last jobs take about as long as the others: waiting for them by sleeping would
        // add the time a sleeping core takes to wake.
        lock.unlock();
        SpinUntil([this] { return unfinished_.load(std::memory_order_acquire) == 0; }, kSpinFor);
        lock.lock();
    }
    done_.wait(lock, [this] { return next_ >= count_ && running_ == 0; });
    job_ = nullptr;
}

void WorkPool::Drain(std::unique_lock<std::mutex>& lock) {
    while (next_ < count_) {
        const std::size_t k = next_++;
        ++running_;
        lock.unlock();
        (*job_)(k);
        lock.lock();
        --running_;
        unfinished_.fetch_sub(1, std::memory_order_release);
    }
    if (running_ == 0) {
        done_.notify_all();
    }
}

void WorkPool::Work(std::size_t seen) {
    std::unique_lock<std::mutex> lock(lock_);
    for (;;) {
        if (!stopping_ && round_ == seen) {
            // The next round of a pass often follows within microseconds: a while spent
            // looking for it spares the wake of a sleeping core.
            lock.unlock();
            SpinUntil([&] { return published_.load(std::memory_order_acquire) != seen; }, kSpinFor);
            lock.lock();
        }
        wake_.wait(lock, [&] { return stopping_ || round_ != seen; });
        if (stopping_) {
            return;
        }
        seen = round_;
        // Only as many threads as the caller asked for take part; the others look on.
        if (job_ != nullptr && joined_ < wanted_) {
            ++joined_;
            Drain(lock);
        }
    }
}

}  // namespace tirhan
