#include "core/companion/ItemExtras.h"

#include "core/companion/ItemExtrasRows.h"
#include "core/store/PathUnderRoot.h"

#include <unordered_set>

namespace kartotex {
namespace {

std::optional<std::int64_t> Stored(const std::optional<ContentFingerprint>& content,
                                   std::uint64_t ContentFingerprint::*half) {
    return content ? std::optional(static_cast<std::int64_t>((*content).*half)) : std::nullopt;
}

} // namespace

bool ExtrasFitItem(const ItemExtras& extras, const ItemView& item) {
    return ExtrasFitItem(extras.size, extras.modified, item);
}

bool ExtrasFitItem(std::uint64_t size, std::string_view modified, const ItemView& item) {
    return size == item.size() && modified == item.modified();
}

std::string ItemExtrasPath(const ItemView& item, std::string_view rootLocation) {
    return PathUnderRoot(item.location(), item.actualName(), rootLocation);
}

std::vector<ItemExtras> ExtrasOfRows(const ItemTable& items,
                                     const std::vector<RowFingerprint>& fingerprints) {
    std::vector<ItemExtras> extras;
    extras.reserve(fingerprints.size());
    const std::string_view rootLocation = items[0].location();
    for (const RowFingerprint& taken : fingerprints) {
        const ItemView item = items[taken.row];
        if (item.key().empty()) {
            continue; // deleted since it was read
        }
        extras.push_back({ItemExtrasPath(item, rootLocation), item.size(),
                          std::string(item.modified()), taken.content});
    }
    return extras;
}

std::vector<std::string> PathsOfDeletedItems(const ItemTable& items,
                                             const ItemExtrasByPath& extras) {
    std::unordered_set<std::string> live;
    live.reserve(items.LiveItemCount());
    const std::string_view rootLocation = items[0].location();
    for (std::size_t row = 1; row < items.ItemCount(); ++row) {
        const ItemView item = items[row];
        if (!item.key().empty()) {
            live.insert(ItemExtrasPath(item, rootLocation));
        }
    }
    std::vector<std::string> deleted;
    for (const auto& [path, row] : extras) {
        if (!live.contains(path)) {
            deleted.push_back(path);
        }
    }
    return deleted;
}

bool ReadItemRows(SqliteDatabase& db, std::int64_t key, ItemExtrasByPath& rows) {
    SqliteStatement read = db.Prepare("SELECT path, size, modified, content_high, content_low "
                                      "FROM item_extras WHERE items_key = ?1");
    read.Bind(1, key);
    while (read.NextRow()) {
        ItemExtras row{read.Text(0), static_cast<std::uint64_t>(read.Integer(1)), read.Text(2),
                       std::nullopt};
        const std::optional<std::int64_t> high = read.OptionalInteger(3);
        const std::optional<std::int64_t> low = read.OptionalInteger(4);
        if (high && low) {
            row.content = ContentFingerprint{static_cast<std::uint64_t>(*high),
                                             static_cast<std::uint64_t>(*low)};
        }
        std::string path = row.path;
        rows.insert_or_assign(std::move(path), std::move(row));
    }
    return !read.failed();
}

bool ReadContentRows(SqliteDatabase& db, std::int64_t key, KeptContents& rows) {
    SqliteStatement read =
        db.Prepare("SELECT path, size, modified, content_high, content_low FROM item_extras "
                   "WHERE items_key = ?1 AND content_high IS NOT NULL AND content_low IS NOT NULL");
    read.Bind(1, key);
    while (read.NextRow()) {
        rows.Add(read.TextView(0), static_cast<std::uint64_t>(read.Integer(1)), read.TextView(2),
                 ContentFingerprint{static_cast<std::uint64_t>(read.Integer(3)),
                                    static_cast<std::uint64_t>(read.Integer(4))});
    }
    rows.Index();
    return !read.failed();
}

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
        const bool moved = drop.Bind(1, key).Bind(2, to).Done() &&
                           move.Bind(1, key).Bind(2, from).Bind(3, to).Done();
        if (!moved) {
            return false;
        }
        drop.Reset();
        move.Reset();
    }
    SqliteStatement otherFile = db.Prepare("DELETE FROM item_extras WHERE items_key = ?1 AND "
                                           "path = ?2 AND (size <> ?3 OR modified <> ?4)");
    SqliteStatement add = db.Prepare(
        "INSERT INTO item_extras(items_key, path, size, modified, content_high, content_low) "
        "VALUES(?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT(items_key, path) DO UPDATE SET "
        "content_high = excluded.content_high, content_low = excluded.content_low");
    for (const ItemExtras& row : edits.added) {
        const auto size = static_cast<std::int64_t>(row.size);
        const bool added =
            otherFile.Bind(1, key).Bind(2, row.path).Bind(3, size).Bind(4, row.modified).Done() &&
            add.Bind(1, key)
                .Bind(2, row.path)
                .Bind(3, size)
                .Bind(4, row.modified)
                .Bind(5, Stored(row.content, &ContentFingerprint::high))
                .Bind(6, Stored(row.content, &ContentFingerprint::low))
                .Done();
        if (!added) {
            return false;
        }
        otherFile.Reset();
        add.Reset();
    }
    return true;
}

bool DropUnownedItems(SqliteDatabase& db, std::int64_t key) {
    SqliteStatement drop = db.Prepare("DELETE FROM item_extras WHERE items_key = ?1 AND NOT EXISTS "
                                      "(SELECT 1 FROM record_extras WHERE items_key = ?1)");
    return drop.Bind(1, key).Done();
}

} // namespace kartotex
