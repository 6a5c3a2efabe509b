/*
 * Handles reading the record list, checking a new name, storing a new record, saving in place, and
 * loading, by mapping each to the store's functions. No catalogue lock or companion extras are
 * involved. The name check tests line breaks and the code page before reading the list file.
 * StoreRecordAs runs the name check just before StoreNewRecord, and SaveResult maps the store's
 * outcome to an Outcome.
 */
#include "core/app/RecordOperations.h"

#include "core/app/Messages.h"
#include "core/base/Cp1250.h"
#include "core/store/SaveCd.h"

namespace kartotex {
namespace {

// A missing list gives no problem text and reads as an empty catalogue.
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

// Only a line break in the name is reported as a warning. WriteFailed falls out of the switch to
// the write-failure message.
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
    case SaveOutcome::WriteFailed:
        break;
    }
    return Outcome::Failure(messages::kWriteFailed);
}

} // namespace

RecordListRead ReadRecordList(const CataloguePaths& paths) {
    // The list is read straight from listFile and is not sorted here.
    CdListReadResult list = ReadCdList(paths.listFile);
    return {std::move(list.entries), list.state, ListProblem(list.state)};
}

NameCheck CheckNewRecordName(const CataloguePaths& paths, std::string_view name) {
    // Checks on the name alone come first, so a refused name needs no read of the list file.
    if (name.find_first_of("\r\n") != std::string_view::npos) {
        return {NameVerdict::Refused, messages::kNameHasLineBreak};
    }
    if (!Cp1250HoldsExactly(name)) {
        return {NameVerdict::Refused, messages::kNameNotStorable};
    }
    const CdListReadResult list = ReadCdList(paths.listFile);
    // A list that is unreadable or damaged takes no new entry.
    if (list.Unusable()) {
        return {NameVerdict::Refused, messages::kCatalogueDamaged};
    }
    if (FindCdEntry(list.entries, name) < list.entries.size()) {
        return {NameVerdict::InUse, messages::kNameInUse};
    }
    return {};
}

Outcome StoreRecordAs(const CataloguePaths& paths, const std::string& name, const ItemTable& items,
                      const ProgressCallback& progress) {
    // A name in use fails with Information severity; any other refusal fails with Error.
    const NameCheck check = CheckNewRecordName(paths, name);
    if (check.verdict != NameVerdict::Free) {
        return Outcome::Failure(check.message, check.verdict == NameVerdict::InUse
                                                   ? Severity::Information
                                                   : Severity::Error);
    }
    return SaveResult(StoreNewRecord(paths, name, items, progress));
}

Outcome SaveRecordInPlace(const CataloguePaths& paths, const std::string& name,
                          const ItemTable& items, const ProgressCallback& progress) {
    return SaveResult(SaveInPlace(paths, name, items, progress));
}

Outcome LoadRecord(const CataloguePaths& paths, const CdEntry& entry,
                   const FileTypeTable& fileTypes, Record& record,
                   const ProgressCallback& progress) {
    const LoadCdResult loaded = LoadCd(paths.dataFile, entry, fileTypes, record, progress);
    // Damaged data still loads its sound part and succeeds, carrying a warning.
    return loaded.damaged ? Outcome::Success(messages::kRecordDamaged, Severity::Warning)
                          : Outcome::Success();
}

} // namespace kartotex
