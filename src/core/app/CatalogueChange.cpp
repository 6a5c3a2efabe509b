/*
 * Runs a catalogue change under the catalogue lock. A busy or unavailable lock fails before
 * anything is touched, and a replacement left unfinished by an earlier save is completed before
 * the change runs.
 */
#include "core/app/CatalogueChange.h"

#include "core/app/Messages.h"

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
    // If that completion fails, the change is never called.
    if (FinishInterruptedReplacement(lock, paths) == ReplacementRecovery::Failed) {
        return Outcome::Failure(messages::kInterruptedSaveStuck);
    }
    return change(lock);
}

} // namespace kartotex
