/*
 * Runs a query over the catalogue's stored records. It reads the record list, may narrow the items
 * by the search index, and may load the companion details. It then scans either the candidate
 * items or the whole data file. Each hit goes to the caller together with its record entry; the
 * outcome reports read failures, match failures, or a damaged list as a warning.
 */
#include "core/app/SearchRecords.h"

#include "core/app/Messages.h"
#include "core/app/RecordLoadSave.h"
#include "core/app/StoredDetailsLookup.h"
#include "core/searchindex/SearchIndex.h"

#include <filesystem>
#include <system_error>

namespace kartotex {

Outcome SearchRecords(const CataloguePaths& paths, const Query& query,
                      const RecordQueryHitCallback& onHit, const SearchProgress& progress,
                      bool* stopped, const std::atomic_bool* cancel) {
    const RecordListRead list = ReadRecordList(paths);
    // Only an unreadable list fails here; a damaged one still yields entries, and its problem
    // becomes the warning of the final success.
    if (list.state == StoredFileState::Unreadable) {
        return Outcome::Failure(list.problem);
    }
    bool stoppedByCaller = false;
    const QueryHitCallback onQueryHit = [&](const QueryHit& hit) {
        // The caller's refusal is kept apart from the search's own end, so `stopped` reports it
        // even when the end is not Stopped.
        stoppedByCaller = !onHit(list.entries[hit.place.entry], hit);
        return !stoppedByCaller && (cancel == nullptr || !*cancel);
    };
    // The index narrows the items to check when it is current for this very list and names few
    // enough of them; the matcher decides either way, so the hits are the same.
    const std::vector<std::string> literals = IndexLiterals(query);
    std::error_code noSize;
    // The error_code overload does not throw; when the size cannot be read, the index is skipped
    // and the full scan is used.
    const std::uintmax_t dataBytes = std::filesystem::file_size(paths.dataFile, noSize);
    const std::optional<std::vector<StoredItemPlace>> candidates =
        literals.empty() || noSize ? std::nullopt
                                   : FindIndexCandidates(paths, list.entries, literals,
                                                         MostCandidatesWorthChecking(dataBytes));
    // Only a query that tests details reads the companion database for them.
    const std::optional<StoredDetailsLookup> details =
        query.AsksDetails() ? std::optional<StoredDetailsLookup>(std::in_place, paths, list.entries)
                            : std::nullopt;
    const ItemDetailsLookup* lookup = details ? &*details : nullptr;
    const DataFileSearchEnd end =
        candidates
            ? SearchCandidates(paths.dataFile, list.entries, query, *candidates, onQueryHit, lookup)
            : SearchDataFileWithQuery(paths.dataFile, list.entries, query, onQueryHit, progress,
                                      cancel, lookup);
    if (stopped != nullptr) {
        *stopped = stoppedByCaller || end == DataFileSearchEnd::Stopped;
    }
    if (end == DataFileSearchEnd::Unreadable) {
        return Outcome::Failure(messages::kFindDataUnreadable);
    }
    // Checked after the scan, since a pattern's failure is only known once matching has run.
    if (const std::optional<QueryError> failure = query.MatchFailure()) {
        return Outcome::Failure(failure->message);
    }
    return Outcome::Success(list.problem, Severity::Warning);
}

} // namespace kartotex
