#include "core/app/ChangeCatalogue.h"

#include "core/app/Messages.h"
#include "core/app/WorkFailure.h"
#include "core/companion/CompanionStore.h"

namespace kartotex {

Outcome ChangeCatalogue(const CataloguePaths& paths,
                        const std::function<Outcome(const CatalogueLock&)>& change) {
    const CatalogueLock lock(paths);
    switch (lock.state()) {
    case CatalogueLock::State::Busy:
        return Outcome::Failure(messages::kCatalogueBusy, Severity::Warning);
    case CatalogueLock::State::Unavailable:
        return Outcome::Failure(messages::kWriteFailed);
    case CatalogueLock::State::Held:
        break;
    }
    if (FinishInterruptedReplacement(lock, paths) == ReplacementRecovery::Failed) {
        return Outcome::Failure(messages::kInterruptedSaveStuck);
    }
    // Extras an interrupted change left pending are settled by the change's own first companion
    // step (ChangeWithExtras), before it writes anything.
    try {
        return change(lock);
    } catch (...) {
        // Whatever copies the change left behind are finished or discarded now, while the lock
        // is held, as they would be after a crash.
        const Outcome failed = FailureOf(std::current_exception());
        (void)FinishInterruptedReplacement(lock, paths);
        (void)SettlePendingExtras(lock, paths);
        return failed;
    }
}

} // namespace kartotex
