#pragma once
// The rows of the item_extras table: those of one record's items (its `items_key`), read,
// edited in a change and dropped once no record's row names them.

#include "core/companion/ItemExtras.h"
#include "core/companion/SqliteDatabase.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kartotex {

// The rows of the key (only the one of `onlyPath` when given).
bool ReadItemRows(SqliteDatabase& db, std::int64_t key, ItemExtrasByPath& rows,
                  const std::optional<std::string>& onlyPath = std::nullopt);
// The rows of the key that hold a fingerprint, each handed to `take` as it is read, in the order
// of their paths.
bool ReadContentRows(SqliteDatabase& db, std::int64_t key,
                     const std::function<void(const KeptContent&)>& take);

// Drops, moves and adds rows of the key. A row added for an item whose size or modification
// text differ from the row's replaces the whole row: it describes another file.
bool ApplyItemEdits(SqliteDatabase& db, std::int64_t key, const ItemExtrasEdits& edits);

// Deletes the rows of the key when no record's row names it any more.
bool DropUnownedItems(SqliteDatabase& db, std::int64_t key);

} // namespace kartotex
