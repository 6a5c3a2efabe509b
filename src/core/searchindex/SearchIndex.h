#pragma once
// Asking the search index: its state against the catalogue files as they are now, and the items
// that may hold a query's literals. The index is only ever a narrowing: every candidate is
// checked by the caller with the one matcher, and whenever the index is not current for the
// very list the caller read, the caller searches the data file instead.

#include "core/search/QuerySearch.h"
#include "core/searchindex/SearchIndexFile.h"
#include "core/store/CdList.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kartotex {

enum class SearchIndexState {
    Current,
    Stale,            // built from other catalogue files, or never completed
    Missing,          // there is none
    CatalogueDamaged, // current, but the catalogue's blocks cannot be indexed
    Damaged,          // not SQLite, damaged inside, or made by a newer program
    ReadOnly,         // it cannot be written
    Locked,           // another program keeps it locked
    Unreadable,       // it cannot be opened or read
};

struct SearchIndexStatus {
    SearchIndexState state = SearchIndexState::Missing;
    std::int64_t records = 0;   // the entries it holds blocks for
    std::int64_t items = 0;     // the items of those entries, as the list counts them
    std::uint64_t fileSize = 0; // of the index file, in bytes
};

SearchIndexStatus ReadSearchIndexStatus(const CataloguePaths& paths);

// The items that may hold every one of the lowered literals in their lowered name or comment,
// each with the entry of `entries` whose block holds it, in the order of the data file; none
// when the index cannot tell (it is not current for `entries`, the list the caller read, or no
// literal has three characters), and none as soon as there are more than `mostCandidates`.
std::optional<std::vector<StoredItemPlace>>
FindIndexCandidates(const CataloguePaths& paths, const std::vector<CdEntry>& entries,
                    const std::vector<std::string>& literals,
                    std::size_t mostCandidates = static_cast<std::size_t>(-1));

} // namespace kartotex
