#pragma once
// A query's search of all stored records: the data file read in large pieces, each piece searched
// on another thread and its hits taken in file order; or only the items an index named as
// candidates, checked by the same rule. Items are compared on their stored bytes first: only an
// item whose lowered bytes hold every text each hit must hold is split into its fields.

#include "core/search/DataFileSearch.h"
#include "core/search/QueryTerm.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kartotex {

class Query;

// Where an item lies in the data file.
struct StoredItemPlace {
    std::size_t entry = 0;    // in the entries the search was given
    std::uint64_t offset = 0; // of the item's first byte, from 0
    std::uint32_t length = 0; // its bytes, the final 0xFE included
};

struct QueryHit {
    StoredItemPlace place;
    const StoredItem* item = nullptr; // valid during the call that reports the hit
};

// Returns false to stop the search.
using QueryHitCallback = std::function<bool(const QueryHit& hit)>;

// The lowered texts in the code page that every stored hit holds in its bytes, the longest
// first; none when no stored item can match (a text the code page lacks).
std::optional<std::vector<std::string>> StoredNeedles(const Query& query);

// Searches the data file. Damage is passed over as SearchDataFile passes it over. A query whose
// matching fails (Query::MatchFailure) stops the search, and so does `cancel` (may be null) once
// set, at the end of the piece being read, however few hits the file holds. `details` looks up
// the details kept of items, for a query that asks them (Query::AsksDetails).
DataFileSearchEnd SearchDataFileWithQuery(const std::filesystem::path& dataFile,
                                          const std::vector<CdEntry>& entries, const Query& query,
                                          const QueryHitCallback& onHit,
                                          const SearchProgress& progress = {},
                                          const std::atomic_bool* cancel = nullptr,
                                          const ItemDetailsLookup* details = nullptr);

// The most candidates an index may name for checking them one by one to cost less than searching
// the data file of `dataBytes` bytes: each candidate is a read of its own, while the whole file is
// read in large pieces on two threads, which costs about as much as one read per 4 KiB of data.
// A thousand candidates are always worth it: they take a millisecond.
std::size_t MostCandidatesWorthChecking(std::uint64_t dataBytes);

// Checks the candidates only, in the order given; a candidate whose bytes are no sound item
// ending within its entry's block is passed over.
DataFileSearchEnd SearchCandidates(const std::filesystem::path& dataFile,
                                   const std::vector<CdEntry>& entries, const Query& query,
                                   const std::vector<StoredItemPlace>& candidates,
                                   const QueryHitCallback& onHit,
                                   const ItemDetailsLookup* details = nullptr);

} // namespace kartotex
