// The two ways work on batches crosses threads: the pipeline from the caller to a consumer, and
// batches made on other threads and taken in order by the caller.
#include "core/base/BatchPipeline.h"
#include "core/base/BatchesInOrder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <new>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

namespace kartotex {
namespace {

// The batch type handed to both BatchPipeline and MakeBatchesInOrder; the make stages below also
// call its Clear.
struct Numbers {
    std::vector<int> values;
    void Clear() { values.clear(); }
    bool Empty() const { return values.empty(); }
};

// The numbers 0 to count - 1, so Counting(3) is {0, 1, 2}: what comes out when every number passes
// through once, in order.
std::vector<int> Counting(int count) {
    std::vector<int> numbers(static_cast<std::size_t>(count));
    std::iota(numbers.begin(), numbers.end(), 0);
    return numbers;
}

// The failures a stage may end with, each thrown by `Throw`.
struct StageFailure {
    const char* name;
    std::function<void()> Throw;
    // The runtime error is matched on its message as well as its type, so some other runtime_error
    // thrown on the way does not pass for the stage's own.
    std::function<bool(const std::exception&)> IsIt;
};

// Built once and handed out by reference, so every test loops over the same two failures.
const std::vector<StageFailure>& StageFailures() {
    static const std::vector<StageFailure> failures = {
        {"a runtime error", [] { throw std::runtime_error("zkouška"); },
         [](const std::exception& e) {
             return dynamic_cast<const std::runtime_error*>(&e) != nullptr &&
                    std::string(e.what()) == "zkouška";
         }},
        {"out of memory", [] { throw std::bad_alloc(); },
         [](const std::exception& e) {
             return dynamic_cast<const std::bad_alloc*>(&e) != nullptr;
         }},
    };
    return failures;
}

// Runs `work` and tells which failure it ended with, if any.
const char* FailureOf(const std::function<void()>& work) {
    // Only std::exception is caught: anything else thrown passes through to the test.
    try {
        work();
    } catch (const std::exception& thrown) {
        for (const StageFailure& failure : StageFailures()) {
            if (failure.IsIt(thrown)) {
                return failure.name;
            }
        }
        // A std::exception that matches neither of the two failures.
        return "another exception";
    }
    return "none";
}

TEST(BatchPipelineTest, TheConsumerSeesEveryBatchInTheOrderSent) {
    std::vector<int> consumed; // read only after Finish
    BatchPipeline<Numbers> pipeline([&consumed](const Numbers& batch) {
        consumed.insert(consumed.end(), batch.values.begin(), batch.values.end());
    });
    // Many more batches than the consumer may fall behind by.
    for (int number = 0; number < 3000; ++number) {
        // The batch being filled; after a Send it must come back empty, which the check below
        // holds.
        pipeline.batch().values.push_back(number);
        // Every third number ends a batch, so 0, 1, 2 go as the first batch and the 3000 numbers
        // make 1000 batches.
        if (number % 3 == 2) {
            pipeline.Send();
        }
        EXPECT_LE(pipeline.batch().values.size(), 2u) << "a sent batch comes back filled";
    }
    pipeline.batch().values.push_back(3000); // left in the batch: Finish sends it
    pipeline.Finish();
    // 3001 numbers: the 3000 sent by Send and the one Finish sent.
    EXPECT_EQ(consumed, Counting(3001));
}

TEST(BatchPipelineTest, AFailedConsumerStopsTheWorkAndTheCallerHearsOfIt) {
    for (const StageFailure& failure : StageFailures()) {
        // The consumer fails either mid-run with many batches still to come, or on the batch that
        // only Finish sends.
        for (const bool failsOnTheLastBatch : {false, true}) {
            SCOPED_TRACE(std::string(failure.name) + (failsOnTheLastBatch ? ", last" : ""));
            // Each batch holds one number, its index. On the last batch: 4 batches, 0 to 2 sent by
            // Send and 3 left for Finish.
            const int failingBatch = failsOnTheLastBatch ? 3 : 5;
            std::vector<int> consumed;
            int sent = 0;
            const char* heard = FailureOf([&] {
                BatchPipeline<Numbers> pipeline([&](const Numbers& batch) {
                    if (batch.values.front() == failingBatch) {
                        failure.Throw();
                    }
                    consumed.push_back(batch.values.front());
                });
                // Without the failure heard, this would send every batch.
                const int batches = failsOnTheLastBatch ? failingBatch + 1 : 100000;
                // sent lives outside the lambda, so how far the caller got can be checked after
                // the failure is thrown out of it.
                for (; sent < batches; ++sent) {
                    pipeline.batch().values.push_back(sent);
                    if (sent + 1 < batches) {
                        pipeline.Send();
                    }
                }
                pipeline.Finish();
            });
            EXPECT_STREQ(heard, failure.name);
            // Only the batches before the failing one were consumed, for example 0 to 4 when batch
            // 5 fails.
            EXPECT_EQ(consumed, Counting(failingBatch));
            // Send or Finish threw the consumer's failure long before all 100000 batches went out.
            EXPECT_LT(sent, 100000);
        }
    }
}

TEST(BatchPipelineTest, ACallerLeavingEarlyIsNotKeptWaiting) {
    // The consumer's side writes these; the atomic and the mutex let the test read them
    // afterwards.
    std::atomic<int> consumedBatches = 0;
    std::vector<int> consumed;
    std::mutex consumedMutex;
    const char* heard = FailureOf([&] {
        BatchPipeline<Numbers> pipeline([&](const Numbers& batch) {
            const std::lock_guard lock(consumedMutex);
            consumed.push_back(batch.values.front());
            ++consumedBatches;
        });
        for (int number = 0; number < 50; ++number) {
            pipeline.batch().values.push_back(number);
            pipeline.Send();
        }
        pipeline.batch().values.push_back(50); // never sent
        // The caller leaves without calling Finish, so the pipeline is destroyed while the
        // exception unwinds; the test expects that exception to reach FailureOf.
        throw std::runtime_error("zkouška");
    });
    EXPECT_STREQ(heard, "a runtime error");
    // What was consumed before the pipeline went is a start of what was sent, in order.
    ASSERT_LE(consumed.size(), 50u);
    // One number per batch, so n consumed batches must be exactly 0 to n - 1.
    EXPECT_EQ(consumed, Counting(consumedBatches));
}

// Makes batches of the numbers [first, end) with `make` and takes them with `take`; the numbers
// taken, in the order taken.
struct InOrderRun {
    std::vector<int> taken;
    std::vector<std::size_t> takenFirsts;
    // Atomic because make runs on other threads than the caller.
    std::atomic<std::size_t> made = 0;
    bool finished = false;
};

TEST(MakeBatchesInOrderTest, BatchesAreTakenInOrderWhateverThreadMadeThem) {
    // With batches of 7, these give no batch, one short batch, one full batch, and 143 batches,
    // the last holding 6 numbers (1000 = 142 × 7 + 6).
    for (const std::size_t count :
         {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{1000}}) {
        SCOPED_TRACE(count);
        InOrderRun run;
        run.finished = MakeBatchesInOrder<Numbers>(
            count, 7,
            [&run](std::size_t first, std::size_t end, Numbers& batch) {
                // Cleared first so the batch holds only this range, whatever it held before.
                batch.Clear();
                for (std::size_t i = first; i < end; ++i) {
                    batch.values.push_back(static_cast<int>(i));
                }
                ++run.made;
            },
            [&run](std::size_t first, std::size_t end, const Numbers& batch) {
                // Take is handed the same range the batch was made for.
                EXPECT_EQ(batch.values.size(), end - first);
                run.takenFirsts.push_back(first);
                run.taken.insert(run.taken.end(), batch.values.begin(), batch.values.end());
                return true;
            });
        EXPECT_TRUE(run.finished);
        EXPECT_EQ(run.taken, Counting(static_cast<int>(count)));
        // (count + 6) / 7 is the number of batches: 0 for 0, 1 for 1 and 7, 143 for 1000.
        EXPECT_EQ(run.made, (count + 6) / 7);
    }
}

TEST(MakeBatchesInOrderTest, ATakeThatSaysStopEndsTheWork) {
    InOrderRun run;
    run.finished = MakeBatchesInOrder<Numbers>(
        100000, 10,
        [&run](std::size_t first, std::size_t end, Numbers& batch) {
            batch.Clear();
            batch.values.push_back(static_cast<int>(first));
            batch.values.push_back(static_cast<int>(end));
            ++run.made;
        },
        [&run](std::size_t first, std::size_t, const Numbers&) {
            run.takenFirsts.push_back(first);
            // False on the third take, so the batches starting at 0, 10 and 20 are taken and then
            // the work stops.
            return run.takenFirsts.size() < 3;
        });
    EXPECT_FALSE(run.finished);
    EXPECT_EQ(run.takenFirsts, (std::vector<std::size_t>{0, 10, 20}));
    // Some batches may be made ahead of the takes, but not the 10000 the numbers would need.
    EXPECT_LT(run.made, 100u) << "batches went on being made after the stop";
}

TEST(MakeBatchesInOrderTest, AFailedStageReachesTheCallerAndNothingAfterItIsTaken) {
    for (const StageFailure& failure : StageFailures()) {
        for (const bool inMake : {true, false}) {
            SCOPED_TRACE(std::string(failure.name) + (inMake ? " in make" : " in take"));
            InOrderRun run;
            const char* heard = FailureOf([&] {
                run.finished = MakeBatchesInOrder<Numbers>(
                    1000, 10,
                    [&](std::size_t first, std::size_t, Numbers& batch) {
                        // The batch starting at 30 is the fourth one, so only the first three may
                        // be taken.
                        if (inMake && first == 30) {
                            failure.Throw();
                        }
                        batch.Clear();
                        batch.values.push_back(static_cast<int>(first));
                    },
                    [&](std::size_t first, std::size_t, const Numbers& batch) {
                        if (!inMake && first == 30) {
                            failure.Throw();
                        }
                        run.taken.push_back(batch.values.front());
                        return true;
                    });
            });
            EXPECT_STREQ(heard, failure.name);
            // The exception skips the assignment, so finished keeps its initial false.
            EXPECT_FALSE(run.finished);
            EXPECT_EQ(run.taken, (std::vector<int>{0, 10, 20}));
        }
    }
}

} // namespace
} // namespace kartotex
