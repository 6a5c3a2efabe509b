/*
 * Readies the catalogue at start-up. First it makes the data files, and it stops only if the
 * folder cannot be made. Then, when the lock is held, it recovers an interrupted replacement and
 * prepares the companion. Every resulting note is joined into one outcome whose severity is the
 * gravest told.
 */
#include "core/app/CatalogueStartup.h"

#include "core/app/CompanionSteps.h"
#include "core/app/Messages.h"
#include "core/store/CatalogueLock.h"

#include <algorithm>

namespace kartotex {
namespace {

// Null for NothingLeft, so a start-up with nothing to recover tells nothing of it.
const char* RecoveryMessage(ReplacementRecovery recovery) {
    switch (recovery) {
    case ReplacementRecovery::Finished:
        return messages::kInterruptedSaveFinished;
    case ReplacementRecovery::Discarded:
        return messages::kInterruptedSaveDiscarded;
    case ReplacementRecovery::Failed:
        return messages::kInterruptedSaveStuck;
    case ReplacementRecovery::NothingLeft:
        break;
    }
    return nullptr;
}

} // namespace

Outcome PrepareCatalogue(const CataloguePaths& paths) {
    const DataFilesCreation creation = EnsureDataFiles(paths);
    if (creation == DataFilesCreation::FolderFailed) {
        return Outcome::Failure(messages::kDataFolderFailed);
    }
    // A writer that keeps the lock meanwhile runs the same recovery itself before it writes.
    const CatalogueLock lock(paths);
    // Without the lock, both steps are skipped and counted as nothing left and a sound companion,
    // so no message comes of them.
    const ReplacementRecovery recovery =
        lock.held() ? FinishInterruptedReplacement(lock, paths) : ReplacementRecovery::NothingLeft;
    const CompanionState companion =
        lock.held() ? PrepareCompanion(lock, paths) : CompanionState::Sound;
    Outcome outcome;
    // Texts are parted by a blank line, and the severity only rises: a recovery warning followed
    // by FilesFailed ends as Error.
    const auto tell = [&outcome](const char* text, Severity severity) {
        outcome.message += outcome.message.empty() ? "" : "\n\n";
        outcome.message += text;
        outcome.severity = std::max(outcome.severity, severity);
    };
    if (const char* text = RecoveryMessage(recovery)) {
        tell(text,
             recovery == ReplacementRecovery::Finished ? Severity::Information : Severity::Warning);
    }
    if (creation == DataFilesCreation::FilesFailed) {
        tell(messages::kDataFilesFailed, Severity::Error);
    }
    if (const char* text = CompanionProblem(companion)) {
        tell(text, Severity::Warning);
    }
    return outcome;
}

} // namespace kartotex
