#pragma once
// Finding items: in all stored records (the data file as it is stored) or in one stored record.
// The window and the command line both search through these.

#include "core/app/Outcome.h"
#include "core/search/DataFileSearch.h"
#include "core/search/FindQuery.h"
#include "core/store/Catalogue.h"
#include "core/store/CdList.h"

#include <functional>
#include <string_view>

namespace kartotex {

class ItemView;

// Returns false to stop the search.
using RecordHitCallback = std::function<bool(const CdEntry& record, const StoredItem& item)>;

// Searches the data file from its first byte to its last. Fails, with the text to tell, when
// the list file or the data file cannot be read; a damaged list searches the records it names
// and succeeds with a warning. `stopped` tells whether a hit's callback stopped the search.
Outcome FindInAllRecords(const CataloguePaths& paths, const FindQuery& query,
                         const RecordHitCallback& onHit, const SearchProgress& progress = {},
                         bool* stopped = nullptr);

// Searches the stored record named `name` (letter case ignored) in row order. Fails when no
// record has the name or the list cannot be read; damaged data searches the sound part and
// succeeds with a warning.
Outcome
FindInStoredRecord(const CataloguePaths& paths, std::string_view name, const FindQuery& query,
                   const std::function<void(const CdEntry& record, const ItemView& item)>& onHit);

} // namespace kartotex
