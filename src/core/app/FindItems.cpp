/*
 * Both searches read the record list first and fail only when it cannot be read. The problem text
 * of a damaged list is returned with success as a warning. The all-records search passes the data
 * file and the list's entries to SearchDataFile and maps each hit back to its entry. The
 * single-record search loads one record and walks its rows with FindNextHit.
 */
#include "core/app/FindItems.h"

#include "core/app/Messages.h"
#include "core/app/RecordLoadSave.h"
#include "core/filetypes/FileTypeTable.h"
#include "core/search/RecordSearch.h"

namespace kartotex {

Outcome FindInAllRecords(const CataloguePaths& paths, const FindQuery& query,
                         const RecordHitCallback& onHit, const SearchProgress& progress,
                         bool* stopped) {
    const RecordListRead list = ReadRecordList(paths);
    if (list.state == StoredFileState::Unreadable) {
        return Outcome::Failure(list.problem);
    }
    // The hit's entry index finds its listed record, and the callback's result is passed straight
    // back, so false stops the scan.
    const DataFileSearchEnd end = SearchDataFile(
        paths.dataFile, list.entries, ItemMatcher(query),
        [&](const StoredHit& hit) { return onHit(list.entries[hit.entry], *hit.item); }, progress);
    // Set before the unreadable check, so it is written even when the search fails.
    if (stopped != nullptr) {
        *stopped = end == DataFileSearchEnd::Stopped;
    }
    if (end == DataFileSearchEnd::Unreadable) {
        return Outcome::Failure(messages::kFindDataUnreadable);
    }
    return Outcome::Success(list.problem, Severity::Warning);
}

Outcome
FindInStoredRecord(const CataloguePaths& paths, std::string_view name, const FindQuery& query,
                   const std::function<void(const CdEntry& record, const ItemView& item)>& onHit) {
    const RecordListRead list = ReadRecordList(paths);
    if (list.state == StoredFileState::Unreadable) {
        return Outcome::Failure(list.problem);
    }
    const std::size_t found = FindCdEntry(list.entries, name);
    if (found >= list.entries.size()) {
        return Outcome::Failure(messages::RecordNotFound(name));
    }
    // Pictures play no part in a search, so the file type table is not read.
    const FileTypeTable noTypes;
    Record record;
    const Outcome loaded = LoadRecord(paths, list.entries[found], noTypes, record);
    if (!loaded.ok) {
        return loaded;
    }
    const ItemMatcher matcher(query);
    // Each search resumes one row past the last hit, so no row is reported twice.
    for (std::optional<std::size_t> row = FindNextHit(record.items, matcher, 0); row;
         row = FindNextHit(record.items, matcher, *row + 1)) {
        onHit(list.entries[found], record.items[*row]);
    }
    // A load warning takes the place of the list's problem text.
    return loaded.message.empty() ? Outcome::Success(list.problem, Severity::Warning) : loaded;
}

} // namespace kartotex
