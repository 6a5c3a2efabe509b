#pragma once
// Opening the companion database for a reader or a writer, and what a failure says of it.

#include "core/companion/CompanionStore.h"
#include "core/companion/SqliteDatabase.h"

#include <memory>

namespace kartotex {

struct OpenedCompanion {
    std::unique_ptr<SqliteDatabase> db; // usable when `state` is Sound
    CompanionState state = CompanionState::Missing;
    bool failed = false; // a write on a usable database failed (making a new one's tables)
};

// The state a failed call's SQLite result code tells.
CompanionState StateOfFailure(int error);

bool CompanionExists(const CataloguePaths& paths);

// Read-only; Missing when there is none, Damaged when a newer program made it.
OpenedCompanion OpenCompanionToRead(const CataloguePaths& paths);

// A reader's connection: the one kept from this process's last change, while the database's files
// are as that change left them (its schema read, its statements compiled, the index of its log
// built), given back once read; otherwise one opened read-only.
class CompanionReader final {
  public:
    explicit CompanionReader(const CataloguePaths& paths);
    ~CompanionReader();
    CompanionReader(const CompanionReader&) = delete;
    CompanionReader& operator=(const CompanionReader&) = delete;

    OpenedCompanion& opened() { return opened_; }

  private:
    const CataloguePaths& paths_;
    OpenedCompanion opened_;
    bool lent_ = false;
};

// For writing, with every commit flushed; a new or older database is put in write-ahead-log mode
// and its tables brought up to date, one of the current schema costs a read of its number.
// Created when `create` is set and there is none.
OpenedCompanion OpenCompanionToWrite(const CataloguePaths& paths, bool create);

} // namespace kartotex
