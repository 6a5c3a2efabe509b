/*
 * Checks the companion SQLite database against the records the catalogue lists and can replace it.
 * Each listed record is fingerprinted from the data file. A row of record_extras with state 0 is
 * owned when a listed record has its name and fingerprint, else it is an orphan; rows of other
 * states count as pending. CheckCompanion only counts. SetAsideCompanion moves the database and
 * its log to a backup and writes a new database with just the owned rows.
 */
#include "core/companion/CompanionCheck.h"

#include "core/base/FileChanges.h"
#include "core/base/Files.h"
#include "core/companion/BlockFingerprint.h"
#include "core/companion/CompanionOpen.h"
#include "core/companion/CompanionSchema.h"
#include "core/companion/ExtrasColumns.h"
#include "core/companion/KeptCompanion.h"

#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>

namespace kartotex {
namespace {

using Fingerprints = std::multimap<std::string, BlockFingerprint>;

// The listed records' names with their blocks' fingerprints.
Fingerprints ListedFingerprints(const CataloguePaths& paths, const std::vector<CdEntry>& entries) {
    Fingerprints listed;
    // When the data file's size cannot be read, the map stays empty, and then every row with state
    // 0 counts as an orphan.
    const FileDescriptor data = OpenRegularFile(paths.dataFile);
    std::uint64_t size = 0;
    if (!RegularFileSize(data, size)) {
        return listed;
    }
    for (const CdEntry& entry : entries) {
        if (const std::optional<BlockFingerprint> fingerprint =
                FingerprintOf(data.get(), size, entry)) {
            listed.emplace(entry.name, *fingerprint);
        }
    }
    return listed;
}

bool Owned(const Fingerprints& listed, const std::string& name,
           const BlockFingerprint& fingerprint) {
    // A multimap is used because several listed records may share a name; any one of them with an
    // equal fingerprint owns the row.
    const auto [first, last] = listed.equal_range(name);
    for (auto it = first; it != last; ++it) {
        if (it->second == fingerprint) {
            return true;
        }
    }
    return false;
}

struct OwnedRow {
    std::string name;
    BlockFingerprint fingerprint;
    RecordExtras extras;
};

// The rows in effect, each told whether a listed record owns it. False when they cannot be read.
bool ReadRows(SqliteDatabase& db, const Fingerprints& listed, CompanionCheck& check,
              std::vector<OwnedRow>* owned) {
    const std::string query = "SELECT state, name, block_length, item_count, block_hash, " +
                              ExtrasColumnsToRead(db) + " FROM record_extras";
    SqliteStatement rows = db.Prepare(query.c_str());
    while (rows.NextRow()) {
        // Rows with a state other than 0 are only counted and never owned, so they are not carried
        // into a new database.
        if (rows.Integer(0) != 0) {
            ++check.pending;
            continue;
        }
        const std::string name = rows.Text(1);
        // block_hash is stored as a signed 64-bit integer and cast back bit for bit; InsertOwned
        // casts it the other way.
        const BlockFingerprint fingerprint{rows.Integer(2), rows.Integer(3),
                                           static_cast<std::uint64_t>(rows.Integer(4))};
        if (!Owned(listed, name, fingerprint)) {
            ++check.orphans;
        } else {
            ++check.owned;
            if (owned != nullptr) {
                owned->push_back({name, fingerprint, ExtrasFrom(rows, 5)});
            }
        }
    }
    return !rows.failed();
}

// Examines the database without changing what it holds; `owned` (when given) receives the rows
// listed records own.
CompanionCheck Examine(const CataloguePaths& paths, const std::vector<CdEntry>& entries,
                       std::vector<OwnedRow>* owned) {
    CompanionCheck check;
    if (!CompanionExists(paths)) {
        return check;
    }
    SqliteDatabase db(paths.companion, SqliteDatabase::Access::ReadWrite,
                      static_cast<int>(paths.lockWait.count()));
    // Every failure to open, lock or read reports the state that StateOfFailure derives from the
    // database's error.
    const auto failed = [&] {
        check.state = StateOfFailure(db.error());
        return check;
    };
    if (!db.valid()) {
        return failed();
    }
    // Begun and rolled back: only to learn whether another program holds the write lock.
    SqliteTransaction probe(db);
    if (!probe.begun()) {
        return failed();
    }
    const int version = SchemaVersionOf(db);
    SqliteStatement integrity = db.Prepare("PRAGMA quick_check");
    if (version < 0 || !integrity.NextRow()) {
        return failed();
    }
    // A schema newer than this program knows, or a quick_check reporting anything but "ok", marks
    // the database Damaged before any row is read.
    if (version > CompanionSchemaVersion() || integrity.Text(0) != "ok") {
        check.state = CompanionState::Damaged;
        return check;
    }
    // At version 0 no rows are read, and the counts stay zero.
    if (version > 0 && !ReadRows(db, ListedFingerprints(paths, entries), check, owned)) {
        return failed();
    }
    // A read-only connection, or a file this process may not write, gives ReadOnly.
    check.state = db.readOnly() || ::access(paths.companion.c_str(), W_OK) != 0
                      ? CompanionState::ReadOnly
                      : CompanionState::Sound;
    return check;
}

bool Exists(const std::filesystem::path& file) {
    std::error_code error;
    // symlink_status does not follow links, so a dangling link counts as present; a failed status
    // reads as absent.
    return std::filesystem::exists(std::filesystem::symlink_status(file, error));
}

bool MovedAside(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Nothing at `from` counts as moved, and so does a zero result from filechanges::Rename.
    return !Exists(from) || filechanges::Rename(from.c_str(), to.c_str()) == 0;
}

bool InsertOwned(SqliteDatabase& db, const OwnedRow& row) {
    const std::string statement = "INSERT INTO record_extras(state, name, block_length, "
                                  "item_count, block_hash, " +
                                  ExtrasColumnList() + ") VALUES(0, ?1, ?2, ?3, ?4, " +
                                  ExtrasPlaceholders(5) + ")";
    SqliteStatement insert = db.Prepare(statement.c_str());
    insert.Bind(1, row.name)
        .Bind(2, row.fingerprint.length)
        .Bind(3, row.fingerprint.itemCount)
        .Bind(4, static_cast<std::int64_t>(row.fingerprint.hash));
    BindExtras(insert, 5, row.extras);
    return insert.Done();
}

// A new database holding the rows.
bool StartAnew(const CataloguePaths& paths, const std::vector<OwnedRow>& rows) {
    OpenedCompanion opened = OpenCompanionToWrite(paths, true);
    if (opened.state != CompanionState::Sound) {
        return false;
    }
    // All rows go in one transaction, and an insert that fails returns before Commit.
    SqliteTransaction transaction(*opened.db);
    for (const OwnedRow& row : rows) {
        if (!InsertOwned(*opened.db, row)) {
            return false;
        }
    }
    return transaction.Commit();
}

} // namespace

// SQLite keeps a database's write-ahead log beside it, under the same name with "-wal" added.
std::filesystem::path WriteAheadLogOf(const std::filesystem::path& database) {
    std::filesystem::path log = database;
    log += "-wal";
    return log;
}

CompanionCheck CheckCompanion(const CataloguePaths& paths, const std::vector<CdEntry>& entries) {
    return Examine(paths, entries, nullptr);
}

CompanionSetAside SetAsideCompanion(const CatalogueLock& /*held*/, const CataloguePaths& paths,
                                    const std::filesystem::path& backup) {
    // Our own connection would write on in the file set aside.
    LetGoOfKeptCompanion();
    const std::vector<CdEntry> entries = ReadCurrentCdList(paths).entries;
    std::vector<OwnedRow> owned;
    const CompanionCheck check = Examine(paths, entries, &owned);
    // When Sound() reports true, nothing is moved and the result is empty.
    if (check.Sound()) {
        return {};
    }
    // Damaged is set before any row is read, so a Damaged database is replaced by one with no
    // rows.
    if (check.state == CompanionState::Sound || check.state == CompanionState::ReadOnly) {
        // The log moves into the database first, so that the backup is whole in one file and
        // no log of the old database is left for the new one to take up.
        SqliteDatabase db(paths.companion, SqliteDatabase::Access::ReadWrite,
                          static_cast<int>(paths.lockWait.count()));
        (void)db.Run("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    std::filesystem::path shared = paths.companion;
    shared += "-shm";
    // The log moves first, and if it cannot move, the database stays where it is. The second value
    // of the result is true when a move or the new database fails.
    if (!MovedAside(WriteAheadLogOf(paths.companion), WriteAheadLogOf(backup)) ||
        !MovedAside(paths.companion, backup)) {
        return {{}, true};
    }
    // The shared-memory file, named with "-shm", is removed rather than moved, and the result of
    // the removal is ignored.
    std::remove(shared.c_str());
    // The backup path is returned even when StartAnew fails, because the old files have already
    // been moved by then.
    return {backup, !StartAnew(paths, owned)};
}

} // namespace kartotex
