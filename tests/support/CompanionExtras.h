#pragma once
// Extras in the companion database for tests, given as a change of the catalogue gives them:
// written pending under the lock, then settled against the list; and the labels read back.

#include "core/app/RecordLoadSave.h"
#include "core/companion/CompanionStore.h"
#include "core/companion/ItemExtras.h"
#include "core/companion/SqliteDatabase.h"
#include "core/filetypes/FileTypeTable.h"
#include "core/store/CatalogueLock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kartotex::test {

inline void AttachExtras(const CatalogueLock& lock, const CataloguePaths& paths,
                         const std::vector<ExtrasChange>& changes) {
    ASSERT_TRUE(lock.held());
    ASSERT_EQ(WritePendingExtras(lock, paths, changes).state, CompanionState::Sound);
    ASSERT_EQ(SettlePendingExtras(lock, paths).state, CompanionState::Sound);
}

// Gives the stored record `recordName` these extras.
inline void AttachExtras(const std::filesystem::path& dataHome, const std::string& recordName,
                         const RecordExtras& extras) {
    const CataloguePaths paths = CataloguePathsIn(dataHome);
    AttachExtras(CatalogueLock(paths), paths, {{std::nullopt, recordName, extras}});
}

inline RecordExtras Labelled(const std::string& label) {
    RecordExtras extras;
    extras.medium.label = label;
    extras.medium.uuid = "uuid-" + label;
    return extras;
}

// Gives every listed record the extras labelled with its name, and moves the log into the
// database, so that the database file alone holds them.
inline void GiveEveryRecordExtras(const CataloguePaths& paths) {
    std::vector<ExtrasChange> changes;
    for (const CdEntry& entry : ReadRecordList(paths).entries) {
        changes.push_back({std::nullopt, entry.name, Labelled(entry.name)});
    }
    AttachExtras(CatalogueLock(paths), paths, changes);
    SqliteDatabase db(paths.companion, SqliteDatabase::Access::ReadWrite, 0);
    ASSERT_TRUE(db.Run("PRAGMA wal_checkpoint(TRUNCATE)"));
}

// Record name -> the label of its medium ("" for none).
using ExtrasByName = std::map<std::string, std::string>;

inline ExtrasByName ExtrasOfListed(const CataloguePaths& paths) {
    ExtrasByName extras;
    for (const CdEntry& entry : ReadRecordList(paths).entries) {
        const std::optional<RecordExtras> read = ReadExtrasOf(paths, entry);
        extras[entry.name] = read ? read->medium.label : "";
    }
    return extras;
}

// The fingerprint given to every file of the record first named `owner`.
inline ContentFingerprint OwnedBy(const std::string& owner) {
    return {std::hash<std::string>()(owner), 1};
}

// Gives every file of every listed record extras that name that record, between changes, and
// moves the log into the database, so that the database file alone holds them.
inline void GiveEveryFileExtras(const CataloguePaths& paths) {
    const CatalogueLock lock(paths);
    for (const CdEntry& entry : ReadRecordList(paths).entries) {
        Record record;
        ASSERT_TRUE(LoadRecord(paths, entry, FileTypeTable{}, record).ok);
        std::vector<RowFingerprint> taken;
        for (const std::uint32_t row : FileRows(record.items)) {
            taken.push_back({row, OwnedBy(entry.name)});
        }
        ASSERT_FALSE(taken.empty());
        const std::vector<ItemExtras> rows = ExtrasOfRows(record.items, taken);
        ASSERT_EQ(WriteItemExtras(lock, paths, entry, rows).state, CompanionState::Sound);
    }
    SqliteDatabase db(paths.companion, SqliteDatabase::Access::ReadWrite, 0);
    ASSERT_TRUE(db.Run("PRAGMA wal_checkpoint(TRUNCATE)"));
}

// As ExtrasOfListed, each label followed by "+" and the record its items' extras were given for
// (one of `owners`, "?" for another or a mix) when it has any.
inline ExtrasByName ExtrasAndItemsOfListed(const CataloguePaths& paths,
                                           const std::vector<std::string>& owners) {
    ExtrasByName extras;
    for (const CdEntry& entry : ReadRecordList(paths).entries) {
        const std::optional<RecordExtras> read = ReadExtrasOf(paths, entry);
        std::string text = read ? read->medium.label : "";
        std::optional<std::string> owner;
        for (const auto& [path, row] : ReadItemExtras(paths, entry)) {
            std::string of = "?";
            for (const std::string& candidate : owners) {
                of = row.content == OwnedBy(candidate) ? candidate : of;
            }
            owner = !owner || *owner == of ? of : "?";
        }
        extras[entry.name] = owner ? text + "+" + *owner : text;
    }
    return extras;
}

// The list entry of the record named `name`; a failure of the test when there is none.
inline CdEntry ListedEntry(const CataloguePaths& paths, const std::string& name) {
    for (const CdEntry& entry : ReadCurrentCdList(paths).entries) {
        if (entry.name == name) {
            return entry;
        }
    }
    ADD_FAILURE() << "no record " << name;
    return {};
}

// The paths under its root of the record's files that have a fingerprint.
inline std::set<std::string> FingerprintedPaths(const CataloguePaths& paths, const CdEntry& entry) {
    std::set<std::string> found;
    for (const auto& [path, extras] : ReadItemExtras(paths, entry)) {
        if (extras.content) {
            found.insert(path);
        }
    }
    return found;
}

// The rows of a table of the companion database; -1 when it cannot be read.
inline std::int64_t CompanionRows(const CataloguePaths& paths, const std::string& table) {
    SqliteDatabase db(paths.companion, SqliteDatabase::Access::ReadOnly, 0);
    const std::string query = "SELECT count(*) FROM " + table;
    SqliteStatement count = db.Prepare(query.c_str());
    return count.NextRow() ? count.Integer(0) : -1;
}

} // namespace kartotex::test
