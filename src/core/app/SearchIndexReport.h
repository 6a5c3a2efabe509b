#pragma once
// The search index as the user reads of it: its state in a word, the lines `kartotex index`
// prints, and the outcome of bringing it up to date.

#include "core/app/Outcome.h"
#include "core/search/Query.h"
#include "core/searchindex/SearchIndex.h"
#include "core/searchindex/SearchIndexUpdate.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kartotex {

std::string SearchIndexStateText(SearchIndexState state);

// "Rejstřík hledání: aktuální", the records, the items, and the size beside the data file's.
std::vector<std::string> SearchIndexStatusLines(const SearchIndexStatus& status,
                                                std::uint64_t dataFileSize);

// Brings the index up to date (or builds it anew) and tells what was done.
Outcome BringSearchIndexUpToDate(const CataloguePaths& paths, IndexUpdateMode mode,
                                 const std::atomic_bool* cancel = nullptr,
                                 const IndexProgress& progress = {});

// Before a search of the command line: an index that is stale or missing is brought up to date
// (built whole when missing) when the query has literals it can narrow by.
void BringSearchIndexUpToDateFor(const CataloguePaths& paths, const Query& query);

// The repair's part: a damaged index is deleted (it is built again from the catalogue); the
// outcome of the repair gains a sentence telling so.
Outcome DropDamagedSearchIndex(const CataloguePaths& paths, Outcome repaired);

} // namespace kartotex
