#pragma once
// Finding the stored record a command names, and loading it, as `show` and `export` do.

#include "core/store/Catalogue.h"
#include "core/store/CdList.h"
#include "core/store/Record.h"

#include <QString>

#include <optional>

class QTextStream;

namespace kartotex {

// The list entry of the stored record named `name` (exactly, else ignoring letter case).
struct NamedEntry {
    std::optional<CdEntry> entry; // none when no record has the name
    bool listDamaged = false;     // the list was read only in part (told on `err`)
};

// Finds the entry in the list of `paths`; prints on `err` a damaged list and an unknown name.
NamedEntry FindNamedEntry(const CataloguePaths& paths, const QString& name, QTextStream& err);

// Loads the record named `name` into `record`. Problems go to `err` after the caller has written
// what loaded, so call PrintLoadProblems then.
class NamedRecord final {
  public:
    NamedRecord(const QString& dataHome, const QString& name, QTextStream& err);

    bool Found() const { return found_; }
    const Record& record() const { return record_; }
    // The record's name as stored.
    const std::string& StoredName() const { return storedName_; }
    // Its entry of the record list.
    const CdEntry& Entry() const { return entry_; }
    // Prints what went wrong on the load; returns the command's status (0 or 1).
    int PrintLoadProblems() const;

  private:
    QTextStream& err_;
    Record record_;
    std::string storedName_;
    CdEntry entry_;
    std::string loadProblem_;
    bool found_ = false;
    bool listDamaged_ = false;
};

} // namespace kartotex
