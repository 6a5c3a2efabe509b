#pragma once
// A query's search of all stored records, for the window and the command line alike.

#include "core/app/Outcome.h"
#include "core/search/Query.h"
#include "core/search/QuerySearch.h"
#include "core/store/Catalogue.h"
#include "core/store/CdList.h"

#include <atomic>
#include <functional>

namespace kartotex {

// Returns false to stop the search.
using RecordQueryHitCallback = std::function<bool(const CdEntry& record, const QueryHit& hit)>;

// Searches the data file of the catalogue for the query's hits, in file order: only the items the
// search index names when it is current and the query has literals to narrow by, else every item
// (a stale index is not brought up to date here; see BringSearchIndexUpToDateFor). Fails, with the
// text to tell, when the list file or the data file cannot be read or the query's matching fails
// (a pattern that ran away); a damaged list searches the records it names and succeeds with a
// warning. `stopped` tells whether a hit's callback or `cancel` (may be null) stopped the search.
Outcome SearchRecords(const CataloguePaths& paths, const Query& query,
                      const RecordQueryHitCallback& onHit, const SearchProgress& progress = {},
                      bool* stopped = nullptr, const std::atomic_bool* cancel = nullptr);

} // namespace kartotex
