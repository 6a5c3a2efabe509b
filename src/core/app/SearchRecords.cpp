#include "core/app/SearchRecords.h"

#include "core/app/Messages.h"
#include "core/app/RecordLoadSave.h"

namespace kartotex {

Outcome SearchRecords(const CataloguePaths& paths, const Query& query,
                      const RecordQueryHitCallback& onHit, const SearchProgress& progress,
                      bool* stopped) {
    const RecordListRead list = ReadRecordList(paths);
    if (list.state == StoredFileState::Unreadable) {
        return Outcome::Failure(list.problem);
    }
    bool stoppedByCaller = false;
    const DataFileSearchEnd end = SearchDataFileWithQuery(
        paths.dataFile, list.entries, query,
        [&](const QueryHit& hit) {
            stoppedByCaller = !onHit(list.entries[hit.place.entry], hit);
            return !stoppedByCaller;
        },
        progress);
    if (stopped != nullptr) {
        *stopped = stoppedByCaller;
    }
    if (end == DataFileSearchEnd::Unreadable) {
        return Outcome::Failure(messages::kFindDataUnreadable);
    }
    if (const std::optional<QueryError> failure = query.MatchFailure()) {
        return Outcome::Failure(failure->message);
    }
    return Outcome::Success(list.problem, Severity::Warning);
}

} // namespace kartotex
