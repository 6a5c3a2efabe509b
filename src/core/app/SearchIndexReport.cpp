/*
 * Turns the search index's state, and the results of updating it, into text and outcomes for the
 * user. The state text feeds the status lines. The update wrappers call UpdateSearchIndex and map
 * how it ended to an outcome. The repair helper reads the state again after a repair to decide
 * whether to delete the index.
 */
#include "core/app/SearchIndexReport.h"

#include "core/app/Messages.h"
#include "core/browse/FormatSize.h"

namespace kartotex {

std::string SearchIndexStateText(SearchIndexState state) {
    switch (state) {
    case SearchIndexState::Current:
        return messages::kIndexCurrent;
    case SearchIndexState::Stale:
        return messages::kCheckIndexStale;
    case SearchIndexState::Missing:
        return messages::kCheckMissing;
    case SearchIndexState::CatalogueDamaged:
        return messages::kCheckIndexCatalogueDamaged;
    case SearchIndexState::Damaged:
        return messages::kCheckDamaged;
    case SearchIndexState::ReadOnly:
        return messages::kCheckReadOnly;
    case SearchIndexState::Locked:
        return messages::kCheckLocked;
    // Unreadable, and any value not listed, falls through to the text after the switch, so some
    // text is always returned.
    case SearchIndexState::Unreadable:
        break;
    }
    return messages::kCheckUnreadable;
}

std::vector<std::string> SearchIndexStatusLines(const SearchIndexStatus& status,
                                                std::uint64_t dataFileSize) {
    return {
        std::string(messages::kIndexState) + ": " + SearchIndexStateText(status.state),
        std::string(messages::kIndexRecords) + ": " + std::to_string(status.records),
        std::string(messages::kIndexItems) + ": " + std::to_string(status.items),
        std::string(messages::kIndexSize) + ": " + FormatSize(status.fileSize) + " (" +
            messages::kIndexDataSize + " " + FormatSize(dataFileSize) + ")",
    };
}

Outcome BringSearchIndexUpToDate(const CataloguePaths& paths, IndexUpdateMode mode,
                                 const std::atomic_bool* cancel, const IndexProgress& progress) {
    // Cancelled is a failure of severity Information only; Failed and any unlisted end fall to the
    // warning after the switch.
    switch (UpdateSearchIndex(paths, mode, cancel, progress).end) {
    case IndexUpdateEnd::AlreadyCurrent:
        return Outcome::Success(messages::kIndexWasCurrent);
    case IndexUpdateEnd::Updated:
        return Outcome::Success(messages::kIndexUpdated);
    case IndexUpdateEnd::Rebuilt:
        return Outcome::Success(messages::kIndexRebuilt);
    case IndexUpdateEnd::Cancelled:
        return Outcome::Failure(messages::kIndexCancelled, Severity::Information);
    case IndexUpdateEnd::Failed:
        break;
    }
    return Outcome::Failure(messages::kIndexNotWritten, Severity::Warning);
}

// Without literals the index cannot narrow the search, so its state is not even read; the update's
// result is dropped because SearchRecords scans the whole data file when the index is not current.
void BringSearchIndexUpToDateFor(const CataloguePaths& paths, const Query& query) {
    if (IndexLiterals(query).empty()) {
        return;
    }
    const SearchIndexState state = ReadSearchIndexStatus(paths).state;
    if (state == SearchIndexState::Stale || state == SearchIndexState::Missing) {
        (void)UpdateSearchIndex(paths, IndexUpdateMode::Update);
    }
}

Outcome DropDamagedSearchIndex(const CataloguePaths& paths, Outcome repaired) {
    const SearchIndexState state = ReadSearchIndexStatus(paths).state;
    // The outcome comes back unchanged unless the repair succeeded, the index reads as Damaged and
    // the deletion worked; short-circuiting means deletion is tried only when the first two hold.
    if (!repaired.ok || state != SearchIndexState::Damaged || !DeleteSearchIndex(paths)) {
        return repaired;
    }
    // When the repair had nothing to do, the deletion is the only news, so it replaces the
    // message; otherwise the sentence is appended after a blank.
    if (repaired.message == messages::kRepairNothingToDo) {
        repaired.message = messages::kIndexDeleted;
    } else {
        repaired.message += std::string(" ") + messages::kIndexDeleted;
    }
    return repaired;
}

} // namespace kartotex
