#pragma once
// Work on many items split into batches that are made on other threads, a few ahead, and taken
// in order on the caller's thread: formatting a large record costs little more than writing
// its bytes.

#include <algorithm>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <vector>

namespace kartotex {

// Makes the batches of items [0, batchSize), [batchSize, 2 batchSize)... up to `count` with
// `make`, on other threads (on the caller's when none can start), and hands each to `take` on
// the caller's thread, in order. A Batch is reused for a later batch once taken. Stops when
// `take` returns false, and returns false then.
template <typename Batch>
bool MakeBatchesInOrder(
    std::size_t count, std::size_t batchSize,
    const std::function<void(std::size_t first, std::size_t end, Batch& batch)>& make,
    const std::function<bool(std::size_t first, std::size_t end, const Batch& batch)>& take) {
    // Enough batches ahead of the one taken to keep two cores busy.
    constexpr std::size_t kBatchesInFlight = 4;
    std::vector<Batch> batches(kBatchesInFlight);
    struct Pending {
        std::future<void> made;
        Batch* batch;
        std::size_t first;
        std::size_t end;
    };
    // Declared after the batches: leaving early waits here for the batches still being made.
    std::deque<Pending> pending;
    std::size_t next = 0;
    const auto start = [&](Batch& batch) {
        const std::size_t first = next;
        const std::size_t end = std::min(count, first + batchSize);
        next = end;
        pending.push_back({std::async(std::launch::async | std::launch::deferred,
                                      [&make, first, end, &batch] { make(first, end, batch); }),
                           &batch, first, end});
    };
    for (Batch& batch : batches) {
        if (next < count) {
            start(batch);
        }
    }
    while (!pending.empty()) {
        Pending taken = std::move(pending.front());
        pending.pop_front();
        taken.made.get();
        if (!take(taken.first, taken.end, *taken.batch)) {
            return false;
        }
        if (next < count) {
            start(*taken.batch);
        }
    }
    return true;
}

} // namespace kartotex
