#include "sim/bounces.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "sim/work_pool.h"

namespace tirhan {

namespace {

// Sorts keys[0, count) in three counting passes of 11, 11 and 10 bits through `spare`; the
// result lies in `spare`.
void RadixSort(std::uint32_t* keys, std::uint32_t* spare, std::size_t count,
               std::vector<std::uint32_t>& counts) {
    std::uint32_t* from = keys;
    std::uint32_t* to = spare;
    for (const int shift : {0, 11, 22}) {
        const auto digit = [shift](std::uint32_t key) { return (key >> shift) & 0x7FF; };
        counts.assign(0x801, 0);
        for (std::size_t k = 0; k < count; ++k) {
            ++counts[digit(from[k]) + 1];
        }
        for (std::size_t k = 0; k < 0x800; ++k) {
            counts[k + 1] += counts[k];
        }
        for (std::size_t k = 0; k < count; ++k) {
            to[counts[digit(from[k])]++] = from[k];
        }
        std::swap(from, to);
    }
    // Three passes: the sorted keys are in `spare`.
}

// Sorts keys[0, count) into spare[0, count): a short run by comparison.
void SortInto(std::uint32_t* keys, std::uint32_t* spare, std::size_t count,
              std::vector<std::uint32_t>& counts) {
    if (count < 1024) {
        std::sort(keys, keys + count);
        std::copy(keys, keys + count, spare);
        return;
    }
    RadixSort(keys, spare, count, counts);
}

// A barrier for threads that all run at once. The phases between its waits take microseconds,
// less than putting a thread to sleep and waking it, so a thread first waits by pausing; but when
// the machine has more threads to run than cores, the last to arrive may not be running at all,
// so after a while the others sleep until it wakes them.
class SpinBarrier {
public:
    explicit SpinBarrier(std::size_t count) : count_(count) {}

    void ArriveAndWait() {
        const std::uint32_t round = round_.load(std::memory_order_acquire);
        if (arrived_.fetch_add(1, std::memory_order_acq_rel) + 1 == count_) {
            arrived_.store(0, std::memory_order_relaxed);
            round_.store(round + 1, std::memory_order_seq_cst);
            if (sleepers_.load(std::memory_order_seq_cst) != 0) {
                round_.notify_all();
            }
            return;
        }
        for (unsigned spins = 0; spins < kSpins; ++spins) {
            if (round_.load(std::memory_order_acquire) != round) {
                return;
            }
            PauseInWait();
        }
        sleepers_.fetch_add(1, std::memory_order_seq_cst);
        while (round_.load(std::memory_order_seq_cst) == round) {
            round_.wait(round, std::memory_order_seq_cst);
        }
        sleepers_.fetch_sub(1, std::memory_order_relaxed);
    }

private:
    static constexpr unsigned kSpins = 2048;
    const std::size_t count_;
    alignas(64) std::atomic<std::size_t> arrived_{0};
    alignas(64) std::atomic<std::uint32_t> round_{0};
    std::atomic<std::uint32_t> sleepers_{0};
};

}  // namespace

bool BouncePace::Together() const {
    if (perBounce_[1] == 0 || perBounce_[0] == 0) {
        return perBounce_[1] == 0;
    }
    const bool faster = perBounce_[1] < perBounce_[0];
    return since_ >= every_ ? !faster : faster;
}

void BouncePace::Took(bool together, std::size_t bounces, double seconds) {
    if (bounces == 0) {
        return;
    }
    const bool known = perBounce_[0] != 0 && perBounce_[1] != 0;
    const bool wasFaster = known && perBounce_[1] < perBounce_[0];
    double& mean = perBounce_[together ? 1 : 0];
    const bool first = mean == 0;
    const bool trying = known && since_ >= every_;
    // Never 0 once timed, however coarse the clock. A way tried is judged by its latest pass
    // alone, so that slow passes long ago (the threads' first, which starts them) weigh nothing;
    // the way taken by the mean of its passes, so that one slow pass does not turn it away.
    const double sample = std::max(seconds / static_cast<double>(bounces), 1e-12);
    mean = first || trying ? sample : (mean + sample) / 2;
    const bool isFaster = perBounce_[1] < perBounce_[0];
    if (known && isFaster != wasFaster) {
        // The other way is the faster now: this one is tried again soon.
        every_ = kTryAgainFirst;
        since_ = 0;
        tries_ = 0;
        return;
    }
    if (trying) {
        // A try lasts a few passes: the first after a while of the other way finds the caches
        // and the threads cold.
        if (++tries_ < kTryPasses) {
            return;
        }
        tries_ = 0;
        every_ = std::min(2 * every_, kTryAgainMost);
        since_ = 0;
        return;
    }
    since_ = first ? 0 : since_ + 1;
}

void SortPairs(std::vector<std::uint32_t>& keys, std::vector<std::uint32_t>& spare,
               std::vector<std::uint32_t>& counts) {
    if (keys.size() < 1024) {
        std::sort(keys.begin(), keys.end());
        return;
    }
    spare.resize(keys.size());
    RadixSort(keys.data(), spare.data(), keys.size(), counts);
    keys.swap(spare);
}

namespace {

// The pairs of every list in `lists` (PairKey, `n` creatures) spread over `spans` spans of rows
// into s.keys, each list's pairs in a place of their own; s.spanStart gives where each span begins,
// and the end. Counted and spread on up to `threads` threads of `pool`.
void SpreadOverSpans(std::span<const std::vector<std::uint32_t>* const> lists, std::size_t n,
                     std::size_t spans, std::size_t threads, BounceScratch& s, WorkPool& pool) {
    const std::size_t sources = lists.size();
    std::size_t total = 0;
    for (const auto* list : lists) {
        total += list->size();
    }
    const std::uint64_t scale =
        (static_cast<std::uint64_t>(spans) << 32) / std::max<std::size_t>(n, 1);
    const auto spanOf = [scale](std::uint32_t key) {
        return static_cast<std::size_t>((LowOf(key) * scale) >> 32);
    };
    // How many pairs of each list fall in each span (by list, then span).
    s.counts.assign(sources * spans, 0);
    pool.Run(
        sources,
        [&](std::size_t l) {
            std::uint32_t* counts = &s.counts[l * spans];
            for (const std::uint32_t key : *lists[l]) {
                ++counts[spanOf(key)];
            }
        },
        threads);
    // Where each span begins, and where each list's pairs of it go: the counts become cursors.
    s.spanStart.assign(spans + 1, 0);
    std::uint32_t at = 0;
    for (std::size_t e = 0; e < spans; ++e) {
        s.spanStart[e] = at;
        for (std::size_t l = 0; l < sources; ++l) {
            const std::uint32_t count = s.counts[l * spans + e];
            s.counts[l * spans + e] = at;
            at += count;
        }
    }
    s.spanStart[spans] = at;
    s.keys.resize(total);
    pool.Run(
        sources,
        [&](std::size_t l) {
            std::uint32_t* cursor = &s.counts[l * spans];
            for (const std::uint32_t key : *lists[l]) {
                s.keys[cursor[spanOf(key)]++] = key;
            }
        },
        threads);
    if (s.spanCounts.size() < spans) {
        s.spanCounts.resize(spans);
    }
}

}  // namespace

void BounceSorted(Creature* creatures, std::span<const std::uint32_t> pairs,
                  const LineOfCentres* lines) {
    // The higher creatures lie anywhere in memory: each is asked for a few bounces ahead.
    constexpr std::size_t kAhead = 8;
    const std::size_t count = pairs.size();
    for (std::size_t k = 0; k < count;) {
        // The lower creature's velocity, which each pair of its row reads and writes, is held in
        // registers through the row (a record's extended numbers go through memory slowly).
        const std::uint32_t row = LowOf(pairs[k]);
        Creature& a = creatures[row];
        Extended vx = a.VX;
        Extended vy = a.VY;
        for (; k < count && LowOf(pairs[k]) == row; ++k) {
            if (k + kAhead < count) {
                PrefetchForBounce(creatures[HighOf(pairs[k + kAhead])]);
            }
            Creature& b = creatures[HighOf(pairs[k])];
            BounceAlong(vx, vy, b.VX, b.VY, lines != nullptr ? lines[k] : LineOf(a, b));
        }
        a.VX = vx;
        a.VY = vy;
    }
}

void SortPairsTogether(std::span<const std::vector<std::uint32_t>* const> lists, std::size_t n,
                       std::size_t threads, std::vector<std::uint32_t>& keys, BounceScratch& s,
                       WorkPool& pool) {
    // Spans of rows, so that the spans in order hold the pairs in pass order.
    const std::size_t spans = 4 * std::max<std::size_t>(threads, 1);
    SpreadOverSpans(lists, n, spans, threads, s, pool);
    keys.resize(s.keys.size());
    pool.Run(
        spans,
        [&](std::size_t e) {
            SortInto(s.keys.data() + s.spanStart[e], keys.data() + s.spanStart[e],
                     s.spanStart[e + 1] - s.spanStart[e], s.spanCounts[e]);
        },
        threads);
}

void BounceInPassOrder(Creature* creatures, std::size_t n,
                       std::span<const std::vector<std::uint32_t>* const> lists,
                       std::size_t threads, BounceScratch& s, WorkPool& pool) {
    // Spans small enough that the first is ready soon.
    const std::size_t spans = 8 * threads;
    SpreadOverSpans(lists, n, spans, threads, s, pool);
    const std::size_t total = s.keys.size();
    s.sorted.resize(total);
    s.lines.resize(total);
    s.ready.assign(spans, 0);
    std::atomic<std::size_t> next{0};
    // A span sorted into pass order, its lines of centres found, and told ready.
    const auto prepare = [&](std::size_t e) {
        const std::size_t from = s.spanStart[e];
        const std::size_t to = s.spanStart[e + 1];
        SortInto(s.keys.data() + from, s.sorted.data() + from, to - from, s.spanCounts[e]);
        for (std::size_t q = from; q < to; ++q) {
            s.lines[q] = LineOf(creatures[LowOf(s.sorted[q])], creatures[HighOf(s.sorted[q])]);
        }
        std::atomic_ref<std::uint32_t>(s.ready[e]).store(1, std::memory_order_release);
    };
    const auto job = [&](std::size_t t) {
        if (t != 0) {
            // Each job takes spans until none is left.
            for (std::size_t e = next++; e < spans; e = next++) {
                prepare(e);
            }
            return;
        }
        for (std::size_t e = 0; e < spans; ++e) {
            while (std::atomic_ref<std::uint32_t>(s.ready[e]).load(std::memory_order_acquire) ==
                   0) {
                // Nothing to bounce yet: a span nobody has taken is prepared here.
                const std::size_t k = next.load(std::memory_order_relaxed) < spans ? next++ : spans;
                if (k < spans) {
                    prepare(k);
                } else {
                    PauseInWait();
                }
            }
            const std::size_t from = s.spanStart[e];
            const std::size_t to = s.spanStart[e + 1];
            BounceSorted(creatures,
                         std::span<const std::uint32_t>(s.sorted.data() + from, to - from),
                         s.lines.data() + from);
        }
    };
    // The threads the system is slow to give a core to are not waited for: the calling thread
    // takes their jobs, which find every span taken.
    pool.Run(threads, job, threads);
}

bool ApplyBouncesTogether(Creature* creatures, std::size_t n,
                          std::span<const std::vector<std::uint32_t>* const> lists,
                          std::size_t threads, BounceScratch& s, WorkPool& pool,
                          std::span<const std::uint32_t> places) {
    const std::size_t sources = lists.size();
    std::size_t total = 0;
    for (const auto* list : lists) {
        total += list->size();
    }
    // The pairs are sorted by spans of rows, a few per thread.
    const std::size_t spans = 4 * threads;
    const std::uint64_t scale = (static_cast<std::uint64_t>(spans) << 32) / n;
    const auto spanOf = [scale](std::uint32_t key) {
        return static_cast<std::size_t>((LowOf(key) * scale) >> 32);
    };
    s.counts.assign(sources * spans, 0);  // by list, then span
    s.spanStart.assign(spans + 1, 0);
    s.keys.resize(total);
    s.sorted.resize(total);
    s.rank.resize(total);
    s.lines.resize(total);
    s.done.resize(n);
    s.highs.resize(n);
    s.highCount.resize(threads * n);
    s.rowStart.resize(n + 1);
    if (s.threads.size() < threads) {
        s.threads.resize(threads);
    }
    // Thread t's part of the creatures, and of the sorted pairs.
    const auto creaturesFrom = [n, threads](std::size_t t) { return n * t / threads; };
    const auto pairsFrom = [total, threads](std::size_t t) { return total * t / threads; };
    // The thread whose rows creature c's are: the part of the places that holds c's.
    const auto rowsOwner = [n, threads, places](std::size_t c) {
        const std::size_t place = places.empty() ? c : places[c];
        return static_cast<std::size_t>(static_cast<std::uint64_t>(place) * threads / n);
    };
    std::atomic<std::size_t> nextSpan{0};
    SpinBarrier everyone(threads);

    const auto job = [&](std::size_t t) {
        BounceScratch::Thread& mine = s.threads[t];
        // 1. How many pairs of each list fall in each span.
        for (std::size_t l = t; l < sources; l += threads) {
            std::uint32_t* counts = &s.counts[l * spans];
            for (const std::uint32_t key : *lists[l]) {
                ++counts[spanOf(key)];
            }
        }
        everyone.ArriveAndWait();
        // 2. The pairs by span, each list's in a place of its own.
        std::vector<std::uint32_t>& start = mine.start;
        start.assign(spans + 1, 0);
        for (std::size_t e = 0; e < spans; ++e) {
            std::uint32_t sum = 0;
            for (std::size_t l = 0; l < sources; ++l) {
                sum += s.counts[l * spans + e];
            }
            start[e + 1] = start[e] + sum;
        }
        if (t == 0) {
            std::copy(start.begin(), start.end(), s.spanStart.begin());
        }
        for (std::size_t l = t; l < sources; l += threads) {
            std::vector<std::uint32_t>& at = mine.at;
            at.resize(spans);
            for (std::size_t e = 0; e < spans; ++e) {
                at[e] = start[e];
                for (std::size_t before = 0; before < l; ++before) {
                    at[e] += s.counts[before * spans + e];
                }
            }
            for (const std::uint32_t key : *lists[l]) {
                s.keys[at[spanOf(key)]++] = key;
            }
        }
        everyone.ArriveAndWait();
        // 3. Each span sorted: all the pairs in pass order.
        for (std::size_t e = nextSpan++; e < spans; e = nextSpan++) {
            SortInto(s.keys.data() + start[e], s.sorted.data() + start[e], start[e + 1] - start[e],
                     mine.counts);
        }
        everyone.ArriveAndWait();
        // 4. How many pairs of this thread's part each creature is the higher of, and where the
        // rows that begin in it begin (those after the last pair begin and end there).
        const std::uint32_t* const sorted = s.sorted.data();
        std::uint32_t* const rowStart = s.rowStart.data();
        std::uint32_t* const highs = &s.highCount[t * n];
        std::fill(highs, highs + n, 0);
        for (std::size_t q = pairsFrom(t); q < pairsFrom(t + 1); ++q) {
            ++highs[HighOf(sorted[q])];
            const std::size_t low = LowOf(sorted[q]);
            for (std::size_t c = q == 0 ? 0 : LowOf(sorted[q - 1]) + 1; c <= low; ++c) {
                rowStart[c] = static_cast<std::uint32_t>(q);
            }
        }
        if (t + 1 == threads) {
            for (std::size_t c = total == 0 ? 0 : LowOf(sorted[total - 1]) + 1; c <= n; ++c) {
                rowStart[c] = static_cast<std::uint32_t>(total);
            }
        }
        everyone.ArriveAndWait();
        // 5. For this thread's creatures: their bounces as the higher of a pair, and how many of
        // them each part before holds.
        for (std::size_t j = creaturesFrom(t); j < creaturesFrom(t + 1); ++j) {
            std::uint32_t running = 0;
            for (std::size_t o = 0; o < threads; ++o) {
                const std::uint32_t c = s.highCount[o * n + j];
                s.highCount[o * n + j] = running;
                running += c;
            }
            s.highs[j] = running;
            s.done[j] = 0;
        }
        everyone.ArriveAndWait();
        // 6. Which of its higher creature's bounces each pair is, and its line of centres (which
        // depends on the centres alone); and the creatures whose rows this thread bounces, in
        // pass order.
        for (std::size_t q = pairsFrom(t); q < pairsFrom(t + 1); ++q) {
            s.rank[q] = highs[HighOf(sorted[q])]++;
            s.lines[q] = LineOf(creatures[LowOf(sorted[q])], creatures[HighOf(sorted[q])]);
        }
        std::vector<std::uint32_t>& rows = mine.rows;
        rows.clear();
        for (std::size_t c = 0; c < n; ++c) {
            if (rowStart[c] != rowStart[c + 1] && rowsOwner(c) == t) {
                rows.push_back(static_cast<std::uint32_t>(c));
            }
        }
        everyone.ArriveAndWait();
        // 7. This thread's rows in pass order, a few at once: each pair is bounced once the
        // bounces of its creatures before it are done, and a row whose next pair has to wait lets
        // the next rows on meanwhile.
        const auto doneOf = [&s](std::uint32_t c) {
            return std::atomic_ref<std::uint32_t>(s.done[c]);
        };
        struct Row {
            std::size_t at, end;
            bool begun;
        };
        // Rows are opened a batch of pairs at a time.
        constexpr std::size_t kBatch = 64;
        constexpr std::size_t kOpenRows = 2 * kBatch;
        Row open[kOpenRows];
        std::size_t opened = 0;
        std::size_t nextRow = 0;
        unsigned idle = 0;
        for (;;) {
            bool moved = false;
            std::size_t kept = 0;
            for (std::size_t r = 0; r < opened; ++r) {
                Row row = open[r];
                const std::uint32_t lower = LowOf(sorted[row.at]);
                if (!row.begun) {
                    // Every bounce of its lower creature as the higher is done.
                    row.begun = doneOf(lower).load(std::memory_order_acquire) == s.highs[lower];
                }
                if (row.begun) {
                    // Nobody else bounces the lower creature once its row has begun: its
                    // velocity is held in registers while the row goes on.
                    Creature& a = creatures[lower];
                    Extended vx = a.VX;
                    Extended vy = a.VY;
                    for (; row.at < row.end; ++row.at) {
                        const std::uint32_t j = HighOf(sorted[row.at]);
                        if (doneOf(j).load(std::memory_order_acquire) != s.rank[row.at]) {
                            break;
                        }
                        Creature& b = creatures[j];
                        BounceAlong(vx, vy, b.VX, b.VY, s.lines[row.at]);
                        doneOf(j).store(s.rank[row.at] + 1, std::memory_order_release);
                        moved = true;
                    }
                    a.VX = vx;
                    a.VY = vy;
                }
                if (row.at < row.end) {
                    open[kept++] = row;
                }
            }
            opened = kept;
            if (nextRow < rows.size() && opened < kBatch / 8) {
                // At most kBatch / 8 + kBatch rows open: each holds a pair.
                for (std::size_t pairs = 0; pairs < kBatch && nextRow < rows.size(); ++nextRow) {
                    const std::uint32_t lower = rows[nextRow];
                    const std::size_t at = rowStart[lower];
                    const std::size_t end = rowStart[lower + 1];
                    open[opened++] = {at, end, false};
                    PrefetchForBounce(creatures[lower]);
                    for (std::size_t q = at; q < end; ++q) {
                        PrefetchForBounce(creatures[HighOf(sorted[q])]);
                    }
                    pairs += end - at;
                }
                moved = true;
            }
            if (opened == 0 && nextRow >= rows.size()) {
                break;
            }
            if (moved) {
                idle = 0;
            } else if (++idle < 1024) {
                PauseInWait();
            } else {
                std::this_thread::yield();
            }
        }
    };
    return pool.RunTogether(threads, job);
}

}  // namespace tirhan
