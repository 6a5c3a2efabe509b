/*
 * Moves the search index's record of what it was built from between SQLite and C++. ReadBuiltFrom
 * and WriteBuiltFrom handle the single `built` row as a BuiltFrom. ReadListedBlocks and
 * WriteListedBlocks handle the `listed` rows as ListedBlocks in list order. Each writer empties
 * its table before inserting, so it runs inside the caller's transaction, as the update does.
 * SameEntries compares a stored list with one parsed afresh.
 */
#include "core/searchindex/IndexTables.h"

namespace kartotex {

// Only the first row is read, since the writer keeps at most one. No row means the update never
// committed its last step.
std::optional<BuiltFrom> ReadBuiltFrom(SqliteDatabase& db) {
    SqliteStatement read =
        db.Prepare("SELECT list_size, list_modified, list_inode, list_hash, data_size, "
                   "data_modified, data_inode, indexed FROM built");
    if (!read.NextRow()) {
        return std::nullopt;
    }
    BuiltFrom built;
    // The selected columns come in the order of FileFacts' members: size, then modification time,
    // then inode.
    built.facts.list = {read.Integer(0), read.Integer(1), read.Integer(2)};
    built.facts.listHash = read.Integer(3);
    built.facts.data = {read.Integer(4), read.Integer(5), read.Integer(6)};
    // The flag is stored as 0 or 1, so any nonzero value reads as indexed.
    built.indexed = read.Integer(7) != 0;
    return built;
}

bool WriteBuiltFrom(SqliteDatabase& db, const BuiltFrom& built) {
    // Emptied first, so the table never holds more than the one row written next.
    if (!db.Run("DELETE FROM built")) {
        return false;
    }
    SqliteStatement write = db.Prepare("INSERT INTO built VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
    const CatalogueFacts& facts = built.facts;
    // The INSERT names no columns, so the parameter order must follow the column order of `built`
    // in the schema.
    return write.Bind(1, facts.list.size)
        .Bind(2, facts.list.modifiedNs)
        .Bind(3, facts.list.inode)
        .Bind(4, facts.listHash)
        .Bind(5, facts.data.size)
        .Bind(6, facts.data.modifiedNs)
        .Bind(7, facts.data.inode)
        .Bind(8, std::int64_t{built.indexed ? 1 : 0})
        .Done();
}

std::optional<std::vector<ListedBlock>> ReadListedBlocks(SqliteDatabase& db) {
    // Ordering by `entry`, the index WriteListedBlocks gives each row, restores the order the list
    // was written in.
    SqliteStatement read =
        db.Prepare("SELECT name, position, length, item_count, slot FROM listed ORDER BY entry");
    std::vector<ListedBlock> listed;
    while (read.NextRow()) {
        listed.push_back(
            {{read.Text(0), read.Integer(1), read.Integer(2), read.Integer(3)}, read.Integer(4)});
    }
    // NextRow stops both at the end and on an error; failed() tells the two apart.
    if (read.failed()) {
        return std::nullopt;
    }
    return listed;
}

bool WriteListedBlocks(SqliteDatabase& db, const std::vector<ListedBlock>& listed) {
    if (!db.Run("DELETE FROM listed")) {
        return false;
    }
    SqliteStatement write = db.Prepare("INSERT INTO listed VALUES(?, ?, ?, ?, ?, ?)");
    // The vector index becomes the `entry` key, which keeps the list's order.
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const CdEntry& entry = listed[i].entry;
        // The one prepared statement is reset and reused for every row.
        write.Reset();
        if (!write.Bind(1, static_cast<std::int64_t>(i))
                 .Bind(2, entry.name)
                 .Bind(3, entry.position)
                 .Bind(4, entry.length)
                 .Bind(5, entry.itemCount)
                 .Bind(6, listed[i].slot)
                 .Done()) {
            return false;
        }
    }
    return true;
}

// Compares position by position and ignores slots. The same entries in another order count as
// different: [A, B] against [B, A] gives false.
bool SameEntries(const std::vector<ListedBlock>& listed, const std::vector<CdEntry>& entries) {
    if (listed.size() != entries.size()) {
        return false;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const CdEntry& a = listed[i].entry;
        const CdEntry& b = entries[i];
        if (a.name != b.name || a.position != b.position || a.length != b.length ||
            a.itemCount != b.itemCount) {
            return false;
        }
    }
    return true;
}

} // namespace kartotex
