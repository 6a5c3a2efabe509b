#include "core/searchindex/SearchIndexFile.h"

#include "core/companion/CompanionSchema.h"

#include <sqlite3.h>

#include <system_error>

namespace kartotex {
namespace {

// The tables' layout; a later layout is a new number, and an index of another number is built
// anew by this program (or left alone when a newer program made it).
constexpr int kIndexVersion = 2;

constexpr const char* kTables = R"sql(
CREATE TABLE built(
    list_size INTEGER NOT NULL,
    list_modified INTEGER NOT NULL,
    list_inode INTEGER NOT NULL,
    list_hash INTEGER NOT NULL,
    data_size INTEGER NOT NULL,
    data_modified INTEGER NOT NULL,
    data_inode INTEGER NOT NULL,
    indexed INTEGER NOT NULL);
CREATE TABLE blocks(
    slot INTEGER PRIMARY KEY,
    length INTEGER NOT NULL,
    hash INTEGER NOT NULL,
    item_count INTEGER NOT NULL,
    rows INTEGER NOT NULL);
CREATE INDEX blocks_by_hash ON blocks(hash);
CREATE TABLE listed(
    entry INTEGER PRIMARY KEY,
    name BLOB NOT NULL,
    position INTEGER NOT NULL,
    length INTEGER NOT NULL,
    item_count INTEGER NOT NULL,
    slot INTEGER NOT NULL);
CREATE VIRTUAL TABLE texts USING fts5(
    text, content='', detail=none, columnsize=0, tokenize='trigram case_sensitive 1');
PRAGMA user_version = 2;
)sql";

int BusyWait(const CataloguePaths& paths) {
    return static_cast<int>(paths.lockWait.count());
}

bool IndexExists(const CataloguePaths& paths) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(SearchIndexFile(paths), error));
}

OpenedSearchIndex Failed(std::unique_ptr<SqliteDatabase> db) {
    const IndexFileState state = IndexStateOfFailure(db->error());
    return {std::move(db), state};
}

} // namespace

std::filesystem::path SearchIndexFile(const CataloguePaths& paths) {
    return paths.dataFolder / "kartotex-index.db";
}

bool DeleteSearchIndex(const CataloguePaths& paths) {
    const std::filesystem::path file = SearchIndexFile(paths);
    std::error_code error;
    std::filesystem::remove(file.string() + "-journal", error);
    std::filesystem::remove(file, error);
    return !error;
}

IndexFileState IndexStateOfFailure(int error) {
    switch (error) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
        return IndexFileState::Damaged;
    case SQLITE_READONLY:
        return IndexFileState::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return IndexFileState::Locked;
    default:
        return IndexFileState::Unreadable;
    }
}

OpenedSearchIndex OpenSearchIndexToRead(const CataloguePaths& paths) {
    if (!IndexExists(paths)) {
        return {};
    }
    // Opened for writing where it may be, so that what a crash left of an update is rolled back
    // (SQLite does that on the first read); a read-only file is read as it is. A reader never
    // waits for an update holding the file: the search reads the data file meanwhile.
    auto db = std::make_unique<SqliteDatabase>(SearchIndexFile(paths),
                                               SqliteDatabase::Access::ReadWrite, 0);
    const int version = db->valid() ? SchemaVersionOf(*db) : -1;
    if (version < 0) {
        return Failed(std::move(db));
    }
    if (version < kIndexVersion) {
        return {std::move(db), IndexFileState::Missing};
    }
    return {std::move(db),
            version == kIndexVersion ? IndexFileState::Sound : IndexFileState::Damaged};
}

OpenedSearchIndex OpenSearchIndexToWrite(const CataloguePaths& paths) {
    if (OpenSearchIndexToRead(paths).state == IndexFileState::Missing && IndexExists(paths) &&
        !DeleteSearchIndex(paths)) {
        return {nullptr, IndexFileState::Unreadable};
    }
    auto db = std::make_unique<SqliteDatabase>(SearchIndexFile(paths),
                                               SqliteDatabase::Access::Create, BusyWait(paths));
    if (!db->valid()) {
        return Failed(std::move(db));
    }
    if (db->readOnly()) {
        return {std::move(db), IndexFileState::ReadOnly};
    }
    // A rollback journal rather than a log: an update writes much at once and rarely, and a
    // reader never needs to see the index while it changes.
    if (!db->Run("PRAGMA journal_mode = DELETE") || !db->Run("PRAGMA synchronous = FULL")) {
        return Failed(std::move(db));
    }
    SqliteTransaction transaction(*db);
    const int version = transaction.begun() ? SchemaVersionOf(*db) : -1;
    if (version < 0) {
        return Failed(std::move(db));
    }
    if (version == 0 && !(db->Run(kTables) && transaction.Commit())) {
        return Failed(std::move(db));
    }
    if (version > kIndexVersion) {
        return {std::move(db), IndexFileState::Damaged};
    }
    return {std::move(db), IndexFileState::Sound};
}

} // namespace kartotex
