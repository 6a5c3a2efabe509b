#include "core/companion/CompanionOpen.h"

#include "core/companion/CompanionSchema.h"
#include "core/companion/KeptCompanion.h"

#include <sqlite3.h>

#include <system_error>

namespace kartotex {
namespace {

int BusyWait(const CataloguePaths& paths) {
    return static_cast<int>(paths.lockWait.count());
}

OpenedCompanion Unusable(std::unique_ptr<SqliteDatabase> db, CompanionState state) {
    return {std::move(db), state, false};
}

// What the last failure of `db` says; a failed write of a usable database is `failed`.
OpenedCompanion Failed(std::unique_ptr<SqliteDatabase> db) {
    const CompanionState state = StateOfFailure(db->error());
    return {std::move(db), state, state == CompanionState::Unreadable};
}

} // namespace

CompanionState StateOfFailure(int error) {
    switch (error) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
        return CompanionState::Damaged;
    case SQLITE_READONLY:
        return CompanionState::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return CompanionState::Locked;
    default:
        return CompanionState::Unreadable;
    }
}

bool CompanionExists(const CataloguePaths& paths) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(paths.companion, error));
}

OpenedCompanion OpenCompanionToRead(const CataloguePaths& paths) {
    if (!CompanionExists(paths)) {
        return {};
    }
    auto db = std::make_unique<SqliteDatabase>(paths.companion, SqliteDatabase::Access::ReadOnly,
                                               BusyWait(paths));
    const int version = db->valid() ? SchemaVersionOf(*db) : -1;
    if (version < 0) {
        const CompanionState state = StateOfFailure(db->error());
        return Unusable(std::move(db), state);
    }
    if (version > CompanionSchemaVersion()) {
        return Unusable(std::move(db), CompanionState::Damaged);
    }
    // A database without tables yet holds no extras.
    return {std::move(db), version == 0 ? CompanionState::Missing : CompanionState::Sound, false};
}

CompanionReader::CompanionReader(const CataloguePaths& paths) : paths_(paths) {
    if (std::unique_ptr<SqliteDatabase> db = LendKeptCompanion(paths)) {
        opened_ = {std::move(db), CompanionState::Sound, false};
        lent_ = true;
    } else {
        opened_ = OpenCompanionToRead(paths);
    }
}

CompanionReader::~CompanionReader() {
    if (lent_) {
        ReturnLentCompanion(paths_, std::move(opened_.db));
    }
}

OpenedCompanion OpenCompanionToWrite(const CataloguePaths& paths, bool create) {
    if (!create && !CompanionExists(paths)) {
        return {};
    }
    auto db = std::make_unique<SqliteDatabase>(paths.companion,
                                               create ? SqliteDatabase::Access::Create
                                                      : SqliteDatabase::Access::ReadWrite,
                                               BusyWait(paths));
    if (!db->valid()) {
        const CompanionState state = StateOfFailure(db->error());
        return Unusable(std::move(db), state);
    }
    if (db->readOnly()) {
        return Unusable(std::move(db), CompanionState::ReadOnly);
    }
    // FULL flushes the log at every commit, so a change is on disk once its transaction is. A log
    // that starts anew is cut back to what it holds, so its length tells what a reader reads.
    if (!db->FlushEachCommit(true) || !db->Run("PRAGMA journal_size_limit = 0")) {
        return Failed(std::move(db));
    }
    // A database of the current schema is taken as it is: its log mode is kept in the file.
    const int version = SchemaVersionOf(*db);
    if (version == CompanionSchemaVersion()) {
        return {std::move(db), CompanionState::Sound, false};
    }
    if (version < 0) {
        return Failed(std::move(db));
    }
    if (version > CompanionSchemaVersion()) {
        return Unusable(std::move(db), CompanionState::Damaged);
    }
    if (!db->Run("PRAGMA journal_mode = WAL")) {
        return Failed(std::move(db));
    }
    switch (UpgradeSchema(*db)) {
    case SchemaState::Current:
        return {std::move(db), CompanionState::Sound, false};
    case SchemaState::Unknown:
        return Unusable(std::move(db), CompanionState::Damaged);
    case SchemaState::Failed:
        break;
    }
    return Failed(std::move(db));
}

} // namespace kartotex
