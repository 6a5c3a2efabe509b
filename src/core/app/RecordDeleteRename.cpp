/*
 * Deletes or renames a stored record and turns the store's RecordChangeOutcome into an Outcome for
 * the user. Both operations run inside ChangeCatalogue, which hands them a CatalogueLock. Under
 * that lock they look up the record's entry with EntryToChange and queue at most one ExtrasChange
 * for its companion extras. They then pass the store call to ChangeWithExtras, which supplies the
 * CommitSteps that call receives. ChangeResult is the one place that maps each outcome to a
 * message and a severity.
 */
#include "core/app/RecordDeleteRename.h"

#include "core/app/ChangeCatalogue.h"
#include "core/app/CompanionSteps.h"
#include "core/app/Messages.h"
#include "core/app/RecordName.h"
#include "core/store/DeleteOrRenameStoredCd.h"

namespace kartotex {
namespace {

// `failed` tells what went wrong while writing, with the files unchanged; `nameCheck` why a new
// name was refused.
Outcome ChangeResult(RecordChangeOutcome outcome, const std::string& name, const char* failed,
                     const NameCheck& nameCheck = {}) {
    // ListPending and NotConfirmed count as success with a warning, because the change was
    // written. Only WriteFailed falls through to the caller's `failed` text.
    switch (outcome) {
    case RecordChangeOutcome::Done:
        return Outcome::Success();
    case RecordChangeOutcome::NotStored:
        return Outcome::Failure(messages::RecordNotFound(name));
    case RecordChangeOutcome::CatalogueDamaged:
        return Outcome::Failure(messages::kChangeCatalogueDamaged);
    case RecordChangeOutcome::NameRefused:
        // A Refused verdict gives a warning; any other verdict that led to NameRefused is reported
        // as information only.
        return Outcome::Failure(nameCheck.message, nameCheck.verdict == NameVerdict::Refused
                                                       ? Severity::Warning
                                                       : Severity::Information);
    case RecordChangeOutcome::ListPending:
        return Outcome::Success(messages::kChangePending, Severity::Warning);
    case RecordChangeOutcome::NotConfirmed:
        return Outcome::Success(messages::kChangeNotConfirmed, Severity::Warning);
    case RecordChangeOutcome::WriteFailed:
        break;
    }
    return Outcome::Failure(failed);
}

} // namespace

Outcome DeleteRecord(const CataloguePaths& paths, const std::string& name) {
    return ChangeCatalogue(paths, [&](const CatalogueLock& lock) {
        std::vector<ExtrasChange> changes;
        // When no entry is found the vector stays empty, and ChangeWithExtras is still called with
        // it.
        if (const std::optional<CdEntry> entry = EntryToChange(paths, name)) {
            changes.push_back({entry, std::nullopt, std::nullopt});
        }
        return ChangeWithExtras(lock, paths, changes, [&](const CommitSteps& steps) {
            return ChangeResult(DeleteStoredCd(lock, paths, name, steps), name,
                                messages::kDeleteFailed);
        });
    });
}

Outcome RenameRecord(const CataloguePaths& paths, const std::string& name,
                     const std::string& newName) {
    return ChangeCatalogue(paths, [&](const CatalogueLock& lock) {
        std::vector<ExtrasChange> changes;
        if (const std::optional<CdEntry> entry = EntryToChange(paths, name)) {
            changes.push_back({entry, newName, std::nullopt});
        }
        return ChangeWithExtras(lock, paths, changes, [&](const CommitSteps& steps) {
            // Filled by the callback below so that ChangeResult can report why a name was refused.
            // It keeps its default if the store never calls the callback.
            NameCheck check;
            const RecordChangeOutcome outcome = RenameStoredCd(
                lock, paths, name, newName,
                [&](const std::vector<CdEntry>& entries, std::size_t renamed) {
                    // The store passes its entries and the index `renamed`, which go to
                    // CheckRecordName as given. The callback returns true only for a Free verdict.
                    check = CheckRecordName(newName, entries, renamed);
                    return check.verdict == NameVerdict::Free;
                },
                steps);
            return ChangeResult(outcome, name, messages::kRenameFailed, check);
        });
    });
}

} // namespace kartotex
