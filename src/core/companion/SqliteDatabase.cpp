/*
 * Wraps one SQLite connection opened through the companion VFS, with its statements, transactions
 * and error state. Prepare can keep each compiled statement and hand it out to one user at a time,
 * marked in use. The SqliteStatement's destructor then resets it and clears its bindings instead
 * of finalizing it, and the connection finalizes kept statements itself when it closes. Every
 * SQLite result passes through Note, which keeps the primary code of the last failure in error_.
 */
#include "core/companion/SqliteDatabase.h"

#include "core/companion/CompanionVfs.h"

#include <sqlite3.h>

namespace kartotex {

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file, Access access, int busyWait) {
    // NOMUTEX drops SQLite's locking of this connection, so it must be used from one thread at a
    // time.
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (access) {
    case Access::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Access::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Access::Create:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(file.c_str(), &db, flags, CompanionVfsName());
    if (opened != SQLITE_OK) {
        // The low byte of a result is its primary code, the same whether extended codes are on or
        // off.
        error_ = opened & 0xff;
        // sqlite3_open_v2 can hand back a handle even when it fails; closing it frees that handle,
        // and a null one is accepted.
        sqlite3_close(db);
        return;
    }
    db_ = db;
    sqlite3_extended_result_codes(db_, 0);
    sqlite3_busy_timeout(db_, busyWait);
    // Closing the connection then leaves the write-ahead log as it is instead of checkpointing it
    // into the database.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

bool SqliteDatabase::readOnly() const {
    return valid() && sqlite3_db_readonly(db_, "main") == 1;
}

SqliteDatabase::~SqliteDatabase() {
    // Kept statements are finalized before the close, since sqlite3_close refuses to close while
    // statements remain unfinalized.
    for (const auto& [text, kept] : kept_) {
        sqlite3_finalize(kept.statement);
    }
    sqlite3_close(db_);
}

bool SqliteDatabase::Note(int result) {
    if (result == SQLITE_OK || result == SQLITE_ROW || result == SQLITE_DONE) {
        return true;
    }
    error_ = result & 0xff;
    return false;
}

bool SqliteDatabase::Run(const char* statements) {
    return valid() && Note(sqlite3_exec(db_, statements, nullptr, nullptr, nullptr));
}

bool SqliteDatabase::RunStatement(const char* statement) {
    return Prepare(statement).Done();
}

SqliteStatement SqliteDatabase::Prepare(const char* statement) {
    KeptStatement* kept = nullptr;
    if (keepsStatements_) {
        kept = &kept_[statement];
        // A kept statement still in use is not handed out twice; the call falls through and
        // compiles a copy of its own.
        if (kept->statement != nullptr && !kept->inUse) {
            kept->inUse = true;
            return SqliteStatement(*this, kept->statement, &kept->inUse);
        }
    }
    sqlite3_stmt* prepared = nullptr;
    const unsigned flags = keepsStatements_ ? SQLITE_PREPARE_PERSISTENT : 0;
    // On an invalid connection nothing is compiled, and the statement returned holds null, so its
    // first step fails.
    if (valid() && !Note(sqlite3_prepare_v3(db_, statement, -1, flags, &prepared, nullptr))) {
        sqlite3_finalize(prepared);
        prepared = nullptr;
    }
    // The same text used twice at once: the second is compiled for its own use only.
    if (kept == nullptr || kept->statement != nullptr || prepared == nullptr) {
        return SqliteStatement(*this, prepared);
    }
    *kept = {prepared, true};
    return SqliteStatement(*this, prepared, &kept->inUse);
}

std::int64_t SqliteDatabase::LastInsertedRow() const {
    return sqlite3_last_insert_rowid(db_);
}

bool SqliteDatabase::FlushLog() {
    sqlite3_file* log = nullptr;
    if (!valid() || !Note(sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log))) {
        return false;
    }
    // No log file is open, so there is nothing to flush.
    if (log == nullptr || log->pMethods == nullptr) {
        return true;
    }
    return Note(log->pMethods->xSync(log, SQLITE_SYNC_NORMAL));
}

bool SqliteDatabase::FlushEachCommit(bool flush) {
    const Choice wanted = flush ? Choice::Yes : Choice::No;
    if (flushesEachCommit_ == wanted) {
        return true;
    }
    flushesEachCommit_ = Choice::NotMade; // until the PRAGMA is known to have acted
    if (!Run(flush ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL")) {
        return false;
    }
    flushesEachCommit_ = wanted;
    return true;
}

SqliteTransaction::SqliteTransaction(SqliteDatabase& db) : db_(db) {
    // IMMEDIATE takes the write lock at once, so a busy database is waited on here, within the
    // busy timeout, rather than at the first write.
    begun_ = db_.RunStatement("BEGIN IMMEDIATE");
    open_ = begun_;
}

SqliteTransaction::~SqliteTransaction() {
    // A transaction still open on destruction, never committed or with a failed COMMIT, is rolled
    // back.
    if (open_) {
        (void)db_.RunStatement("ROLLBACK");
    }
}

bool SqliteTransaction::Commit() {
    if (!open_) {
        return false;
    }
    // A failed COMMIT leaves the transaction open, and the rollback ends it.
    open_ = !db_.RunStatement("COMMIT");
    return !open_;
}

SqliteStatement::SqliteStatement(SqliteDatabase& db, sqlite3_stmt* statement, bool* inUse)
    : db_(db), statement_(statement), inUse_(inUse) {}

SqliteStatement::~SqliteStatement() {
    if (inUse_ == nullptr) {
        sqlite3_finalize(statement_);
        return;
    }
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    *inUse_ = false;
}

SqliteStatement& SqliteStatement::Bind(int index, std::int64_t value) {
    // Once a bind has failed, later binds are skipped and the failure holds until Reset.
    failed_ = failed_ || !db_.Note(sqlite3_bind_int64(statement_, index, value));
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
    // SQLite copies the bytes as they are: a label need not be UTF-8.
    failed_ = failed_ || !db_.Note(sqlite3_bind_text64(statement_, index, text.data(), text.size(),
                                                       SQLITE_TRANSIENT, SQLITE_UTF8));
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, const std::optional<std::int64_t>& value) {
    if (value) {
        return Bind(index, *value);
    }
    failed_ = failed_ || !db_.Note(sqlite3_bind_null(statement_, index));
    return *this;
}

bool SqliteStatement::NextRow() {
    // A statement that failed to compile or failed earlier counts as failed without being stepped.
    if (failed_ || statement_ == nullptr) {
        failed_ = true;
        return false;
    }
    const int result = sqlite3_step(statement_);
    failed_ = !db_.Note(result);
    return result == SQLITE_ROW;
}

bool SqliteStatement::Done() {
    // Steps through and discards every row; the result is true only if none of the steps failed.
    while (NextRow()) {
    }
    return !failed_;
}

void SqliteStatement::Reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
    failed_ = false;
}

std::int64_t SqliteStatement::Integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

std::optional<std::int64_t> SqliteStatement::OptionalInteger(int column) const {
    if (sqlite3_column_type(statement_, column) == SQLITE_NULL) {
        return std::nullopt;
    }
    return Integer(column);
}

std::string SqliteStatement::Text(int column) const {
    return std::string(TextView(column));
}

std::string_view SqliteStatement::TextView(int column) const {
    // Reads the bytes as a blob, so SQLite hands them over unconverted; a NULL column gives an
    // empty view, and the view is valid only until the next step or reset.
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, column));
    const int size = sqlite3_column_bytes(statement_, column);
    return bytes == nullptr ? std::string_view()
                            : std::string_view(bytes, static_cast<std::size_t>(size));
}

} // namespace kartotex
