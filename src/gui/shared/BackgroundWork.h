#pragma once
// The one way the windows run long work (scan, load, save): the work runs on a worker thread
// while a local event loop keeps the windows painted, and reports reach the interface thread
// as queued calls at most every ~100 ms. The caller shows a modal progress or busy window
// first, so no command can start while the work runs.

#include "core/app/Outcome.h"
#include "gui/shared/ThreadHandOver.h"

#include <QObject>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

class QObject;

namespace kartotex {

class Form8;

// Lets a worker tell the interface thread something at most every ~100 ms; the first and the
// forced reports always go.
class ReportPacer final {
  public:
    bool Due(bool forced = false);

  private:
    using Clock = std::chrono::steady_clock;
    bool started_ = false;
    Clock::time_point last_;
};

// Runs `work` on a worker thread and returns once it has ended: a success, or the failure an
// exception that ended the work stands for (out of memory, say), which the caller tells the user
// instead of using what the work left half done.
[[nodiscard]] Outcome RunInBackground(const std::function<void()>& work);

// Runs `call` on `receiver`'s thread (the interface thread) after what was queued before it.
template <typename Call> void PostTo(QObject* receiver, Call&& call) {
    auto handedOver = [call = std::forward<Call>(call)]() mutable {
        TakeHandedOver();
        call();
    };
    MarkHandedOver();
    const QueueingInQt queueing;
    QMetaObject::invokeMethod(receiver, std::move(handedOver), Qt::QueuedConnection);
}

// Runs `call` on `receiver`'s thread (the interface thread) and waits until it has run, or until
// Qt drops it unrun because the receiver is gone. The wait is a lock of ours, not Qt's blocking
// call: that one reads the caller's stack after the call has returned, in an order ThreadSanitizer
// cannot see.
template <typename Call> void RunAndWaitOn(QObject* receiver, Call&& call) {
    struct Waiting {
        std::mutex mutex;
        std::condition_variable ended;
        bool over = false;
    } waiting;
    std::shared_ptr<void> tellOver(nullptr, [&waiting](void*) {
        const std::lock_guard lock(waiting.mutex);
        waiting.over = true;
        waiting.ended.notify_one();
    });
    PostTo(receiver, [&call, tellOver = std::move(tellOver)]() mutable {
        call();
        tellOver.reset();
    });
    std::unique_lock lock(waiting.mutex);
    waiting.ended.wait(lock, [&waiting] { return waiting.over; });
}

// A progress callback for the worker that moves the bar of `progress`, paced.
std::function<void(int percent)> PacedProgress(Form8& progress);

} // namespace kartotex
