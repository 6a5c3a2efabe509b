#pragma once
// Reading and writing the search index's tables of what it was built from (`built`, `listed`).

#include "core/companion/SqliteDatabase.h"
#include "core/searchindex/CatalogueFacts.h"
#include "core/store/CdList.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace kartotex {

struct BuiltFrom {
    CatalogueFacts facts;
    bool indexed = false; // false: the catalogue's blocks could not be indexed (damage)
};

// A list entry as the index saw it, and the slot of its block's items (0: none).
struct ListedBlock {
    CdEntry entry;
    std::int64_t slot = 0;
};

// None when the index was never completed.
std::optional<BuiltFrom> ReadBuiltFrom(SqliteDatabase& db);
bool WriteBuiltFrom(SqliteDatabase& db, const BuiltFrom& built);

// Nullopt when a read fails.
std::optional<std::vector<ListedBlock>> ReadListedBlocks(SqliteDatabase& db);
bool WriteListedBlocks(SqliteDatabase& db, const std::vector<ListedBlock>& listed);

// Whether the index's entries are exactly `entries`, in the same order.
bool SameEntries(const std::vector<ListedBlock>& listed, const std::vector<CdEntry>& entries);

} // namespace kartotex
