/*
 * Handles listing stored records, checking a new record's name, storing a new record, saving a
 * record in place, and loading one. Each write runs inside ChangeCatalogue under the catalogue
 * lock. Companion extras changes go to ChangeWithExtras, whose commit steps are passed to the
 * store's save call, and SaveResult maps the store's outcome to an Outcome with its severity. The
 * list is read with ReadCurrentCdList and sorted before use, both for listing and for name checks.
 */
#include "core/app/RecordLoadSave.h"

#include "core/app/ChangeCatalogue.h"
#include "core/app/CompanionSteps.h"
#include "core/app/Messages.h"
#include "core/app/RecordName.h"
#include "core/store/SaveCd.h"

namespace kartotex {
namespace {

// Missing gives no problem text, so a missing list reads as an empty catalogue.
const char* ListProblem(StoredFileState state) {
    switch (state) {
    case StoredFileState::Unreadable:
        return messages::kListUnreadable;
    case StoredFileState::Damaged:
        return messages::kListDamaged;
    case StoredFileState::Sound:
    case StoredFileState::Missing:
        break;
    }
    return "";
}

// Only a line break in the name and an unconfirmed save are reported as warnings. WriteFailed
// falls out of the switch to the write-failure message.
Outcome SaveResult(SaveOutcome outcome) {
    switch (outcome) {
    case SaveOutcome::Saved:
        return Outcome::Success();
    case SaveOutcome::NameHasLineBreak:
        return Outcome::Failure(messages::kNameHasLineBreak, Severity::Warning);
    case SaveOutcome::NotStored:
        return Outcome::Failure(messages::kNotStored);
    case SaveOutcome::CatalogueDamaged:
        return Outcome::Failure(messages::kCatalogueDamaged);
    case SaveOutcome::ListPending:
        return Outcome::Failure(messages::kListReplacementPending);
    case SaveOutcome::NotConfirmed:
        return Outcome::Failure(messages::kSaveNotConfirmed, Severity::Warning);
    case SaveOutcome::WriteFailed:
        break;
    }
    return Outcome::Failure(messages::kWriteFailed);
}

// The list that describes the data file now, sorted. Nothing is written.
CdListReadResult CurrentList(const CataloguePaths& paths) {
    CdListReadResult list = ReadCurrentCdList(paths);
    SortCdList(list.entries);
    return list;
}

// Rows are blanked only by deleting their items since the record was loaded or scanned, so a
// table without any needs no look at its items' extras.
void DropExtrasOfDeletedItems(const CataloguePaths& paths, const CdEntry& entry,
                              const ItemTable& items, ItemExtrasEdits& edits) {
    // If every row is live, nothing was deleted. For example, 12 items with 12 live returns here
    // without reading the extras; so does an empty table.
    if (items.ItemCount() == items.LiveItemCount() || items.ItemCount() == 0) {
        return;
    }
    ItemExtrasByPath extras = ReadItemExtras(paths, entry);
    // Paths that an edit already moves are taken out first, so their extras are not also dropped
    // under the old path.
    for (const auto& [from, to] : edits.moved) {
        extras.erase(from);
    }
    // The deleted paths are appended to edits.dropped, keeping the entries the caller already
    // listed.
    std::vector<std::string> deleted = PathsOfDeletedItems(items, extras);
    edits.dropped.insert(edits.dropped.end(), std::make_move_iterator(deleted.begin()),
                         std::make_move_iterator(deleted.end()));
}

} // namespace

RecordListRead ReadRecordList(const CataloguePaths& paths) {
    CdListReadResult list = CurrentList(paths);
    // The problem text is empty for a sound or missing list.
    return {std::move(list.entries), list.state, ListProblem(list.state)};
}

NameCheck CheckNewRecordName(const CataloguePaths& paths, std::string_view name) {
    const CdListReadResult list = CurrentList(paths);
    // A list that is unreadable or damaged refuses every name, with the damaged-catalogue message.
    if (list.Unusable()) {
        return {NameVerdict::Refused, messages::kCatalogueDamaged};
    }
    return CheckRecordName(name, list.entries);
}

Outcome StoreRecordAs(const CataloguePaths& paths, const std::string& name, const ItemTable& items,
                      const ProgressCallback& progress, const std::optional<RecordExtras>& extras,
                      const std::vector<RowFingerprint>& fingerprints,
                      const std::vector<RowDetails>& details) {
    return ChangeCatalogue(paths, [&](const CatalogueLock& lock) {
        // Checked again under the lock: another writer may have taken the name meanwhile.
        const NameCheck check = CheckNewRecordName(paths, name);
        // A name in use is reported as Information; any other refusal is reported as Error.
        if (check.verdict != NameVerdict::Free) {
            return Outcome::Failure(check.message, check.verdict == NameVerdict::InUse
                                                       ? Severity::Information
                                                       : Severity::Error);
        }
        std::vector<ExtrasChange> changes;
        // Without extras, no change is passed and nothing is written to the companion store. With
        // extras, the change has no old entry, and it carries the record's extras plus item extras
        // built from the scan's fingerprints and details.
        if (extras) {
            changes.push_back(
                {std::nullopt, name, extras, {{}, {}, ExtrasOfRows(items, fingerprints, details)}});
        }
        return ChangeWithExtras(lock, paths, changes, [&](const CommitSteps& steps) {
            return SaveResult(StoreNewRecord(lock, paths, name, items, progress, steps));
        });
    });
}

Outcome SaveRecordInPlace(const CataloguePaths& paths, const std::string& name,
                          const ItemTable& items, const ProgressCallback& progress,
                          const std::optional<RecordExtras>& extras, ItemExtrasEdits itemEdits) {
    return ChangeCatalogue(paths, [&](const CatalogueLock& lock) {
        std::vector<ExtrasChange> changes;
        // If the name is not listed, no extras change is passed; SaveInPlace still runs, and its
        // outcome decides the result.
        if (const std::optional<CdEntry> entry = EntryToChange(paths, name)) {
            // This appends the deleted items' paths to itemEdits before the edits are moved into
            // the change.
            DropExtrasOfDeletedItems(paths, *entry, items, itemEdits);
            changes.push_back({entry, entry->name, extras, std::move(itemEdits)});
        }
        return ChangeWithExtras(lock, paths, changes, [&](const CommitSteps& steps) {
            return SaveResult(SaveInPlace(lock, paths, name, items, progress, nullptr, steps));
        });
    });
}

std::optional<RecordExtras> ReadExtrasOf(const CataloguePaths& paths, const CdEntry& entry) {
    return ReadRecordExtras(paths, entry);
}

Outcome LoadRecord(const CataloguePaths& paths, const CdEntry& entry,
                   const FileTypeTable& fileTypes, Record& record,
                   const ProgressCallback& progress) {
    // LoadCd reads the entry's block from the data file into `record`.
    return OutcomeOfLoad(LoadCd(paths.dataFile, entry, fileTypes, record, progress));
}

Outcome OutcomeOfLoad(const LoadCdResult& loaded) {
    // A damaged block still counts as a success, carrying a warning.
    return loaded.damaged ? Outcome::Success(messages::kRecordDamaged, Severity::Warning)
                          : Outcome::Success();
}

} // namespace kartotex
