#include "core/app/CompanionSteps.h"

#include "core/app/Messages.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <future>
#include <mutex>
#include <optional>

namespace kartotex {
namespace {

// The companion's steps of one change, on a thread of their own beside the change's writer: the
// pending rows are flushed while the writer writes its copies, and the settling is read and
// decided while the writer waits for the disk to hold the change it put in place. The settling
// is committed only once the writer is done, by the writer's thread, which then need not wait
// for this one to wake.
class CompanionThread final {
  public:
    CompanionThread(CompanionChange& companion, const std::vector<ExtrasChange>& changes)
        : work_(std::async(std::launch::async,
                           [this, &companion, &changes] { Run(companion, changes); })) {}
    // Left while the writer has not said it is done, as when it ends on an exception: the thread
    // is told, and waited for as the future goes away.
    ~CompanionThread() { WriterDone(); }
    CompanionThread(const CompanionThread&) = delete;
    CompanionThread& operator=(const CompanionThread&) = delete;

    // Waits until the pending rows are on the disk, or their write failed.
    CompanionWrite AwaitPending() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return pending_.has_value() || failure_; });
        if (!pending_) {
            std::rethrow_exception(failure_);
        }
        return *pending_;
    }

    // The change is in place: the settling may read it.
    void ChangeInPlace() {
        Tell([this] { inPlace_ = true; });
    }

    // The writer is done, whether its change took effect or not: the settling reads the change
    // now, if it did not yet.
    void WriterDone() {
        Tell([this] { writerDone_ = true; });
    }

    // Waits for the settling to be decided, after WriterDone.
    CompanionWrite Decided() {
        work_.wait();
        const std::lock_guard lock(mutex_);
        if (failure_) {
            std::rethrow_exception(failure_);
        }
        return decided_;
    }

  private:
    template <typename Change> void Tell(const Change& change) {
        {
            const std::lock_guard lock(mutex_);
            change();
        }
        changed_.notify_all();
    }

    // Until the change can be read as it is left: in place, or the writer done.
    void AwaitChangeLeft() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return inPlace_ || writerDone_; });
    }

    void Run(CompanionChange& companion, const std::vector<ExtrasChange>& changes) {
        try {
            const CompanionWrite pending = companion.WritePending(changes);
            Tell([&] { pending_ = pending; });
            AwaitChangeLeft();
            const CompanionWrite decided = companion.DecideSettling();
            Tell([&] { decided_ = decided; });
        } catch (...) {
            Tell([this] { failure_ = std::current_exception(); });
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<CompanionWrite> pending_;
    bool inPlace_ = false;
    bool writerDone_ = false;
    CompanionWrite decided_;
    std::exception_ptr failure_; // what ended the thread
    std::future<void> work_;     // last, so the thread starts once everything it uses is made
};

} // namespace

Outcome ChangeWithExtras(const CatalogueLock& lock, const CataloguePaths& paths,
                         const std::vector<ExtrasChange>& changes,
                         const std::function<Outcome(const CommitSteps&)>& change) {
    // What an interrupted change left pending is settled first, against the catalogue it left,
    // even when this change brings no extras. The change takes effect only once the pending rows
    // are on the disk.
    CompanionChange companion(lock, paths);
    CompanionThread thread(companion, changes);
    std::optional<CompanionWrite> pending;
    const CommitSteps steps{[&] { pending = thread.AwaitPending(); },
                            [&] { thread.ChangeInPlace(); }};
    Outcome outcome = change(steps);
    if (!pending) {
        pending = thread.AwaitPending();
    }
    thread.WriterDone();
    const CompanionWrite decided = thread.Decided();
    const CompanionWrite settled = decided.state == CompanionState::Sound && !decided.failed
                                       ? companion.CommitSettling()
                                       : decided;
    if (outcome.ok && (pending->failed || settled.failed)) {
        outcome.message += outcome.message.empty() ? "" : "\n\n";
        outcome.message += messages::kExtrasNotWritten;
        outcome.severity = std::max(outcome.severity, Severity::Warning);
    }
    return outcome;
}

std::optional<CdEntry> EntryToChange(const CataloguePaths& paths, const std::string& name) {
    CdListReadResult list = ReadCurrentCdList(paths);
    const std::optional<std::size_t> found = FindEntryToChange(list.entries, name);
    return found ? std::optional(std::move(list.entries[*found])) : std::nullopt;
}

const char* CompanionProblem(CompanionState state) {
    switch (state) {
    case CompanionState::Damaged:
        return messages::kCompanionDamaged;
    case CompanionState::ReadOnly:
        return messages::kCompanionReadOnly;
    case CompanionState::Locked:
        return messages::kCompanionLocked;
    case CompanionState::Unreadable:
        return messages::kCompanionUnreadable;
    case CompanionState::Missing:
    case CompanionState::Sound:
        break;
    }
    return nullptr;
}

} // namespace kartotex
