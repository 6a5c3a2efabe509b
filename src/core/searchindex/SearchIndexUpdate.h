#pragma once
// Bringing the search index up to date with the catalogue files: the blocks whose bytes it
// already holds keep their rows, the items of every other block are indexed, all in one
// transaction with the facts of the files they came from. A crash or a failure leaves the index
// as it was before, which the changed files then show to be stale. Reads the catalogue without
// its lock (held only while the two files are opened), so a save never waits for an update.

#include "core/searchindex/SearchIndexFile.h"
#include "core/store/Catalogue.h"

#include <atomic>
#include <functional>

namespace kartotex {

enum class IndexUpdateEnd {
    AlreadyCurrent,
    Updated,
    Rebuilt,
    Cancelled,
    Failed, // the index cannot be opened or written (`state` tells why), or the catalogue read
};

struct IndexUpdateResult {
    IndexUpdateEnd end = IndexUpdateEnd::Failed;
    IndexFileState state = IndexFileState::Sound;
};

enum class IndexUpdateMode {
    Update,  // only what changed
    Rebuild, // everything anew; a damaged index or one of another version is deleted first
};

// Percentage of the work done.
using IndexProgress = std::function<void(int percent)>;

// Safe to run on a worker thread while the catalogue changes; `cancel` (may be null) stops it
// between items, leaving the index as it was.
IndexUpdateResult UpdateSearchIndex(const CataloguePaths& paths, IndexUpdateMode mode,
                                    const std::atomic_bool* cancel = nullptr,
                                    const IndexProgress& progress = {});

} // namespace kartotex
