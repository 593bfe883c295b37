#include "sim/work_pool.h"

namespace tirhan {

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

void WorkPool::Run(std::size_t count, const std::function<void(std::size_t)>& job) {
    std::unique_lock<std::mutex> mine(busy_, std::try_to_lock);
    if (!mine.owns_lock() || count < 2) {
        for (std::size_t k = 0; k < count; ++k) {
            job(k);
        }
        return;
    }
    std::unique_lock<std::mutex> lock(lock_);
    while (threads_.size() + 1 < count) {
        threads_.emplace_back([this] { Work(); });
    }
    job_ = &job;
    count_ = count;
    next_ = 1;
    ++round_;
    wake_.notify_all();
    lock.unlock();
    job(0);
    lock.lock();
    Drain(lock);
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
    }
    if (running_ == 0) {
        done_.notify_all();
    }
}

void WorkPool::Work() {
    std::unique_lock<std::mutex> lock(lock_);
    std::size_t seen = round_;
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || round_ != seen; });
        if (stopping_) {
            return;
        }
        seen = round_;
        if (job_ != nullptr) {
            Drain(lock);
        }
    }
}

}  // namespace tirhan
