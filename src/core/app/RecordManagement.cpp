/*
 * Deletes and renames stored records. Each change runs under the catalogue lock through
 * ChangeCatalogue, and ChangeResult maps the store's outcome to an Outcome. A pending list
 * replacement and an unconfirmed write count as successes with a warning, since the change is
 * already in effect. A write failure reports the message the caller passes, so delete and rename
 * each report their own.
 */
#include "core/app/RecordManagement.h"

#include "core/app/CatalogueChange.h"
#include "core/app/Messages.h"
#include "core/store/StoredRecordChange.h"

namespace kartotex {
namespace {

// `failed` tells what went wrong while writing, with the files unchanged.
Outcome ChangeResult(RecordChangeOutcome outcome, const std::string& name, const char* failed) {
    switch (outcome) {
    case RecordChangeOutcome::Done:
        return Outcome::Success();
    case RecordChangeOutcome::NotStored:
        // The not-found message names the record that was asked for.
        return Outcome::Failure(messages::RecordNotFound(name));
    case RecordChangeOutcome::CatalogueDamaged:
        return Outcome::Failure(messages::kChangeCatalogueDamaged);
    case RecordChangeOutcome::NameHasLineBreak:
        return Outcome::Failure(messages::kNameHasLineBreak, Severity::Warning);
    case RecordChangeOutcome::NameNotStorable:
        return Outcome::Failure(messages::kNameNotStorable, Severity::Warning);
    case RecordChangeOutcome::SameName:
        return Outcome::Failure(messages::kRenameSameName, Severity::Information);
    case RecordChangeOutcome::NameInUse:
        return Outcome::Failure(messages::kRenameNameInUse, Severity::Information);
    // This and NotConfirmed are successes carrying a warning, because the change already holds.
    case RecordChangeOutcome::ListPending:
        return Outcome::Success(messages::kChangePending, Severity::Warning);
    case RecordChangeOutcome::NotConfirmed:
        return Outcome::Success(messages::kChangeNotConfirmed, Severity::Warning);
    case RecordChangeOutcome::WriteFailed:
        break;
    }
    // WriteFailed uses the caller's message: kDeleteFailed or kRenameFailed.
    return Outcome::Failure(failed);
}

} // namespace

Outcome DeleteRecord(const CataloguePaths& paths, const std::string& name) {
    return ChangeCatalogue(paths, [&](const CatalogueLock& lock) {
        return ChangeResult(DeleteStoredCd(lock, paths, name), name, messages::kDeleteFailed);
    });
}

Outcome RenameRecord(const CataloguePaths& paths, const std::string& name,
                     const std::string& newName) {
    // An empty name is refused before the lock is taken. The other name rules come back from
    // RenameStoredCd through ChangeResult.
    if (newName.empty()) {
        return Outcome::Failure(messages::kNameEmpty, Severity::Warning);
    }
    return ChangeCatalogue(paths, [&](const CatalogueLock& lock) {
        return ChangeResult(RenameStoredCd(lock, paths, name, newName), name,
                            messages::kRenameFailed);
    });
}

} // namespace kartotex
