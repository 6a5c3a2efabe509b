#pragma once
// The owners of an SQLite connection and of its prepared statements, over SQLite's C API. Every
// value goes in as a bound parameter, never as text spliced into a statement.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace kartotex {

class SqliteStatement;

class SqliteDatabase final {
  public:
    enum class Access { ReadOnly, ReadWrite, Create };

    // Opens the database through the program's own file layer (CompanionVfs), waiting up to
    // `busyWait` milliseconds for another connection's lock. `valid()` tells whether it opened;
    // `error()` is SQLite's result code either way. Closing never checkpoints: the write-ahead
    // log is moved into the database only by an explicit checkpoint, whose failure loses nothing.
    SqliteDatabase(const std::filesystem::path& file, Access access, int busyWait);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    bool valid() const { return db_ != nullptr; }
    // Opened, but SQLite can only read it (the file or its folder is read-only).
    bool readOnly() const;
    // The primary result code of the last call that failed (SQLITE_BUSY, SQLITE_NOTADB...).
    int error() const { return error_; }

    // Runs statements that take no parameters and return no rows; false on a failure.
    bool Run(const char* statements);
    // A statement ready for its parameters; check `valid()`.
    SqliteStatement Prepare(const char* statement);
    std::int64_t LastInsertedRow() const;
    // Flushes the write-ahead log to the disk with every commit it holds, those made without a
    // flush too; true when there is no log yet. False on a failure.
    bool FlushLog();

  private:
    friend class SqliteStatement;
    bool Note(int result);

    sqlite3* db_ = nullptr;
    int error_ = 0;
};

// One transaction: begun at construction (IMMEDIATE, so it holds the write lock from the start),
// rolled back when it goes away without Commit.
class SqliteTransaction final {
  public:
    explicit SqliteTransaction(SqliteDatabase& db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    bool begun() const { return begun_; }
    bool Commit();

  private:
    SqliteDatabase& db_;
    bool begun_ = false;
    bool open_ = false;
};

class SqliteStatement final {
  public:
    SqliteStatement(SqliteDatabase& db, sqlite3_stmt* statement);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool valid() const { return statement_ != nullptr; }

    // Parameters count from 1, as in SQLite. Texts are bound as their bytes, kept as they are.
    SqliteStatement& Bind(int index, std::int64_t value);
    SqliteStatement& Bind(int index, std::string_view text);
    SqliteStatement& Bind(int index, const std::optional<std::int64_t>& value);

    // Steps once: true while a row is there; false at the end or on a failure (see `failed`).
    bool NextRow();
    // Steps through a statement that returns no rows; false on a failure.
    bool Done();
    bool failed() const { return failed_; }
    // Clears the bindings and the result, so that the statement runs again.
    void Reset();

    std::int64_t Integer(int column) const;
    std::optional<std::int64_t> OptionalInteger(int column) const;
    std::string Text(int column) const;
    // The text's bytes where SQLite holds them: good until the statement steps or resets.
    std::string_view TextView(int column) const;

  private:
    SqliteDatabase& db_;
    sqlite3_stmt* statement_;
    bool failed_ = false;
};

} // namespace kartotex
