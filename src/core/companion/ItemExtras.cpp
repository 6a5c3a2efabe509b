/*
 * Maps between a record's items and their rows in the companion database's item_extras table.
 * ExtrasOfRows turns the fingerprints and details read for table rows into one ItemExtras per live
 * item, keyed by its path under the root. ApplyItemEdits writes such rows as drops, moves and
 * upserts, and ReadItemRows and ReadContentRows read them back. ExtrasFitItem decides whether a
 * stored row still describes an item, by exact size and modification text. Fingerprint halves go
 * to SQLite as signed 64-bit integers and come back cast to unsigned, which keeps every bit.
 */
#include "core/companion/ItemExtras.h"

#include "core/companion/DetailColumns.h"
#include "core/companion/ItemExtrasRows.h"
#include "core/store/PathUnderRoot.h"

#include <map>
#include <unordered_set>

namespace kartotex {
namespace {

// Turns one half of a fingerprint into the value bound to its column, or none so that the column
// is bound NULL; the member pointer picks the half, so one function serves both.
std::optional<std::int64_t> Stored(const std::optional<ContentFingerprint>& content,
                                   std::uint64_t ContentFingerprint::*half) {
    return content ? std::optional(static_cast<std::int64_t>((*content).*half)) : std::nullopt;
}

} // namespace

bool ExtrasFitItem(const ItemExtras& extras, const ItemView& item) {
    return ExtrasFitItem(extras.size, extras.modified, item);
}

bool ExtrasFitItem(std::uint64_t size, std::string_view modified, const ItemView& item) {
    return ExtrasFitItem(size, modified, item.size(), item.modified());
}

// Every overload ends here: both size and text must match exactly, so a file rewritten with the
// same size but a new modification text no longer fits.
bool ExtrasFitItem(std::uint64_t size, std::string_view modified, std::uint64_t itemSize,
                   std::string_view itemModified) {
    return size == itemSize && modified == itemModified;
}

std::string ItemExtrasPath(const ItemView& item, std::string_view rootLocation) {
    return PathUnderRoot(item.location(), item.actualName(), rootLocation);
}

std::vector<ItemExtras> ExtrasOfRows(const ItemTable& items,
                                     const std::vector<RowFingerprint>& fingerprints,
                                     const std::vector<RowDetails>& details) {
    // A std::map keyed by row, so a row named in both lists gets one entry and the result comes
    // out in ascending row order: fingerprints for rows 5 and 2 and details for row 2 give row 2
    // with both, then row 5 with content only.
    std::map<std::uint32_t, ItemExtras> byRow;
    // Row 0 of the table holds the root; every path is taken relative to its location.
    const std::string_view rootLocation = items[0].location();
    // Returns the entry for a row, made on first use with the item's path, size and modification
    // text and no extras yet, or null so that the row is left out of the result entirely.
    const auto rowOf = [&](std::uint32_t row) -> ItemExtras* {
        const ItemView item = items[row];
        if (item.key().empty()) {
            return nullptr; // deleted since it was read
        }
        auto [at, added] = byRow.try_emplace(row);
        if (added) {
            at->second = {ItemExtrasPath(item, rootLocation), item.size(),
                          std::string(item.modified()), std::nullopt, std::nullopt};
        }
        return &at->second;
    };
    for (const RowFingerprint& taken : fingerprints) {
        if (ItemExtras* extras = rowOf(taken.row)) {
            extras->content = taken.content;
        }
    }
    for (const RowDetails& read : details) {
        if (ItemExtras* extras = rowOf(read.row)) {
            extras->details = read.details;
        }
    }
    std::vector<ItemExtras> extras;
    extras.reserve(byRow.size());
    for (auto& [row, rowExtras] : byRow) {
        extras.push_back(std::move(rowExtras));
    }
    return extras;
}

std::vector<std::string> PathsOfDeletedItems(const ItemTable& items,
                                             const ItemExtrasByPath& extras) {
    std::unordered_set<std::string> live;
    live.reserve(items.LiveItemCount());
    const std::string_view rootLocation = items[0].location();
    // Starts at row 1, so the root itself never counts as a live item; an item whose key is empty
    // counts as gone.
    for (std::size_t row = 1; row < items.ItemCount(); ++row) {
        const ItemView item = items[row];
        if (!item.key().empty()) {
            live.insert(ItemExtrasPath(item, rootLocation));
        }
    }
    std::vector<std::string> deleted;
    // Any stored path without a live item is returned, in the unordered map's iteration order.
    for (const auto& [path, row] : extras) {
        if (!live.contains(path)) {
            deleted.push_back(path);
        }
    }
    return deleted;
}

bool ReadItemRows(SqliteDatabase& db, std::int64_t key, ItemExtrasByPath& rows,
                  const std::optional<std::string>& onlyPath) {
    // Columns 0 to 4 are fixed and the detail columns start at 5, where DetailsFrom reads them;
    // which detail columns are read depends on db's schema.
    const std::string statement =
        "SELECT path, size, modified, content_high, content_low, " + DetailColumnsToRead(db) +
        " FROM item_extras WHERE items_key = ?1" + (onlyPath ? " AND path = ?2" : "");
    SqliteStatement read = db.Prepare(statement.c_str());
    read.Bind(1, key);
    if (onlyPath) {
        read.Bind(2, std::string_view(*onlyPath));
    }
    while (read.NextRow()) {
        ItemExtras row{read.Text(0), static_cast<std::uint64_t>(read.Integer(1)), read.Text(2),
                       std::nullopt, DetailsFrom(read, 5)};
        const std::optional<std::int64_t> high = read.OptionalInteger(3);
        const std::optional<std::int64_t> low = read.OptionalInteger(4);
        // A fingerprint is taken only when both halves are present; a row with one NULL half reads
        // as having none.
        if (high && low) {
            row.content = ContentFingerprint{static_cast<std::uint64_t>(*high),
                                             static_cast<std::uint64_t>(*low)};
        }
        // The key is copied before the row is moved, so it does not depend on the order the
        // arguments are evaluated in; an entry already in `rows` under that path is overwritten.
        std::string path = row.path;
        rows.insert_or_assign(std::move(path), std::move(row));
    }
    // NextRow returns false both at the end and on an error; failed() tells them apart, and a
    // failure part way leaves the rows read so far in `rows`.
    return !read.failed();
}

bool ReadContentRows(SqliteDatabase& db, std::int64_t key,
                     const std::function<void(const KeptContent&)>& take) {
    SqliteStatement read =
        db.Prepare("SELECT path, size, modified, content_high, content_low FROM item_extras "
                   "WHERE items_key = ?1 AND content_high IS NOT NULL AND content_low IS NOT NULL "
                   "ORDER BY path");
    read.Bind(1, key);
    while (read.NextRow()) {
        // The views point into SQLite's current row and are valid only until the next step, so
        // `take` must copy what it keeps.
        take({read.TextView(0), static_cast<std::uint64_t>(read.Integer(1)), read.TextView(2),
              ContentFingerprint{static_cast<std::uint64_t>(read.Integer(3)),
                                 static_cast<std::uint64_t>(read.Integer(4))}});
    }
    return !read.failed();
}

// Drops run first, then moves, then additions; the first failing statement stops it with false and
// the later edits are not applied.
bool ApplyItemEdits(SqliteDatabase& db, std::int64_t key, const ItemExtrasEdits& edits) {
    SqliteStatement drop = db.Prepare("DELETE FROM item_extras WHERE items_key = ?1 AND path = ?2");
    for (const std::string& path : edits.dropped) {
        if (!drop.Bind(1, key).Bind(2, path).Done()) {
            return false;
        }
        drop.Reset();
    }
    SqliteStatement move =
        db.Prepare("UPDATE item_extras SET path = ?3 WHERE items_key = ?1 AND path = ?2");
    for (const auto& [from, to] : edits.moved) {
        // Any row already at the destination is deleted first: the upsert's ON CONFLICT(items_key,
        // path) shows the path is unique per key, so the UPDATE would otherwise clash with it.
        const bool moved = drop.Bind(1, key).Bind(2, to).Done() &&
                           move.Bind(1, key).Bind(2, from).Bind(3, to).Done();
        if (!moved) {
            return false;
        }
        drop.Reset();
        move.Reset();
    }
    // Removes the stored row for a path when it was taken for a different size or modification
    // text, so the upsert below inserts afresh instead of merging the new extras into another
    // file's row.
    SqliteStatement otherFile = db.Prepare("DELETE FROM item_extras WHERE items_key = ?1 AND "
                                           "path = ?2 AND (size <> ?3 OR modified <> ?4)");
    // Each kind of extra a row brings replaces the same kind of the file's row, the others stay.
    const std::string addStatement =
        "INSERT INTO item_extras(items_key, path, size, modified, content_high, content_low, " +
        DetailColumnList() + ") VALUES(?1, ?2, ?3, ?4, ?5, ?6, " + DetailPlaceholders(7) +
        ") ON CONFLICT(items_key, path) DO UPDATE SET "
        "content_high = coalesce(excluded.content_high, content_high), "
        "content_low = coalesce(excluded.content_low, content_low), " +
        DetailUpdates(7 + kDetailColumnCount);
    SqliteStatement add = db.Prepare(addStatement.c_str());
    for (const ItemExtras& row : edits.added) {
        const auto size = static_cast<std::int64_t>(row.size);
        const bool cleared =
            otherFile.Bind(1, key).Bind(2, row.path).Bind(3, size).Bind(4, row.modified).Done();
        add.Bind(1, key)
            .Bind(2, row.path)
            .Bind(3, size)
            .Bind(4, row.modified)
            .Bind(5, Stored(row.content, &ContentFingerprint::high))
            .Bind(6, Stored(row.content, &ContentFingerprint::low))
            .Bind(7 + kDetailColumnCount, std::int64_t{row.details ? 1 : 0});
        BindDetails(add, 7, row.details);
        // `cleared` is checked only once `add` is bound; either failure stops the whole edit.
        if (!cleared || !add.Done()) {
            return false;
        }
        otherFile.Reset();
        add.Reset();
    }
    return true;
}

bool DropUnownedItems(SqliteDatabase& db, std::int64_t key) {
    // ?1 appears twice and is bound once: the key's rows go only when record_extras has no row
    // with the same key.
    SqliteStatement drop = db.Prepare("DELETE FROM item_extras WHERE items_key = ?1 AND NOT EXISTS "
                                      "(SELECT 1 FROM record_extras WHERE items_key = ?1)");
    return drop.Bind(1, key).Done();
}

} // namespace kartotex
