#pragma once
// The owners of an SQLite connection and of its prepared statements, over SQLite's C API. Every
// value goes in as a bound parameter, never as text spliced into a statement.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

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
    // Runs one statement that takes no parameters and returns no rows, compiled once on a
    // connection that keeps its statements; never a PRAGMA, which may act while it is compiled.
    bool RunStatement(const char* statement);
    // A statement ready for its parameters; check `valid()`.
    SqliteStatement Prepare(const char* statement);

    // From now on a statement is compiled once: Prepare hands out the compiled one again, its
    // parameters cleared, whenever it is not in use. For a connection that runs the same
    // statements change after change.
    void KeepStatements() { keepsStatements_ = true; }
    std::int64_t LastInsertedRow() const;
    // Flushes the write-ahead log to the disk with every commit it holds, those made without a
    // flush too; true when there is no log yet. False on a failure.
    bool FlushLog();
    // Whether each commit flushes the log itself (synchronous FULL) or leaves it to FlushLog
    // (NORMAL). The PRAGMA runs only when the choice changes: it is compiled anew every time.
    bool FlushEachCommit(bool flush);
    // Whether each commit flushes the log; false while no choice was made.
    bool flushesEachCommit() const { return flushesEachCommit_ == Choice::Yes; }

  private:
    friend class SqliteStatement;
    struct KeptStatement {
        sqlite3_stmt* statement = nullptr;
        bool inUse = false;
    };

    bool Note(int result);

    sqlite3* db_ = nullptr;
    int error_ = 0;
    bool keepsStatements_ = false;
    enum class Choice { NotMade, Yes, No };
    Choice flushesEachCommit_ = Choice::NotMade;
    // By their text; a map's entries stay where they are, so a statement in use points at its own.
    std::unordered_map<std::string, KeptStatement> kept_;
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
    // `inUse` is the flag of a statement the database keeps: it is given back, not finalized.
    SqliteStatement(SqliteDatabase& db, sqlite3_stmt* statement, bool* inUse = nullptr);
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
    bool* inUse_;
    bool failed_ = false;
};

} // namespace kartotex
