#pragma once
// Work shared by two threads in order: the caller fills batches and sends them on, and a second
// thread hands each batch, in the order sent, to a consumer meanwhile. The caller may run a few
// batches ahead of the consumer, never more, so memory stays bounded. Without a thread to
// start, each batch is consumed on the caller's thread when it is sent.
//
// An exception that ends the consumer (out of memory, say) stops the work: it is thrown again on
// the caller's thread by the next Send or by Finish, and the batches still waiting are dropped.
//
// A Batch has `void Clear()`, which empties it and keeps its memory, and `bool Empty() const`.
// The consumer may use up what a batch holds (close the files it carries, say): the caller gets
// it back only cleared.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace kartotex {

template <typename Batch> class BatchPipeline final {
  public:
    // `consume` is called on the second thread with each batch sent.
    explicit BatchPipeline(std::function<void(Batch&)> consume) : consume_(std::move(consume)) {
        try {
            thread_ = std::thread([this] { ConsumeSent(); });
        } catch (const std::system_error&) {
            // No thread: Send consumes each batch itself.
        }
    }
    // Left without Finish, as when the caller ends on an exception: what was not consumed yet
    // is dropped, and the second thread is waited for.
    ~BatchPipeline() { Stop(Stopping::Drop); }
    BatchPipeline(const BatchPipeline&) = delete;
    BatchPipeline& operator=(const BatchPipeline&) = delete;

    // The batch the caller fills.
    Batch& batch() { return filling_; }

    // Hands the batch on and gives the caller an empty one, waiting while the consumer is
    // kBatchesAhead batches behind.
    void Send() {
        if (!thread_.joinable()) {
            consume_(filling_);
            filling_.Clear();
            return;
        }
        Batch next;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return sent_.size() < kBatchesAhead || failure_; });
            if (failure_) {
                std::rethrow_exception(failure_);
            }
            sent_.push_back(std::move(filling_));
            if (!free_.empty()) {
                next = std::move(free_.back());
                free_.pop_back();
            }
        }
        changed_.notify_all();
        next.Clear();
        filling_ = std::move(next);
    }

    // Sends what is left and waits until every batch is consumed; whatever the consumer
    // changed is the caller's again.
    void Finish() {
        if (!filling_.Empty()) {
            Send();
        }
        Stop(Stopping::AfterTheLast);
        if (failure_) {
            std::rethrow_exception(failure_);
        }
    }

  private:
    static constexpr std::size_t kBatchesAhead = 8;

    enum class Stopping { No, AfterTheLast, Drop };

    void Stop(Stopping how) {
        if (!thread_.joinable()) {
            return;
        }
        {
            const std::lock_guard lock(mutex_);
            stopping_ = how;
        }
        changed_.notify_all();
        thread_.join();
    }

    void ConsumeSent() {
        try {
            ConsumeUntilStopped();
        } catch (...) {
            const std::lock_guard lock(mutex_);
            failure_ = std::current_exception();
            sent_.clear();
        }
        changed_.notify_all();
    }

    void ConsumeUntilStopped() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return !sent_.empty() || stopping_ != Stopping::No; });
            if (sent_.empty() || stopping_ == Stopping::Drop) {
                return;
            }
            Batch batch = std::move(sent_.front());
            sent_.pop_front();
            lock.unlock();
            changed_.notify_all();
            consume_(batch);
            lock.lock();
            free_.push_back(std::move(batch));
        }
    }

    std::function<void(Batch&)> consume_;
    Batch filling_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Batch> sent_;  // waiting for the consumer, oldest first
    std::vector<Batch> free_; // consumed, their memory kept for later batches
    Stopping stopping_ = Stopping::No;
    std::exception_ptr failure_; // what ended the consumer
    std::thread thread_;         // last, so it starts once everything it uses is made
};

} // namespace kartotex
