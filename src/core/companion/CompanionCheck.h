#pragma once
// The check of the companion database, and its setting aside by the repair: a database that
// cannot be used, or that holds rows no listed record owns, is kept under a backup name and a
// new one is started with the extras of the records the list still names.

#include "core/companion/CompanionStore.h"

#include <cstddef>
#include <filesystem>
#include <vector>

namespace kartotex {

struct CompanionCheck {
    CompanionState state = CompanionState::Missing;
    std::size_t owned = 0;   // rows in effect whose record the list names
    std::size_t orphans = 0; // rows in effect that no listed record owns
    std::size_t pending = 0; // rows an interrupted change left unsettled

    bool Sound() const {
        return (state == CompanionState::Missing || state == CompanionState::Sound) &&
               orphans == 0 && pending == 0;
    }
};

// Reads only: what the database is and whose its rows are, against the listed entries.
CompanionCheck CheckCompanion(const CataloguePaths& paths, const std::vector<CdEntry>& entries);

struct CompanionSetAside {
    std::filesystem::path backup; // empty when it was kept as it was
    bool failed = false;          // it could not be set aside
};

// Under the catalogue lock, when the check finds it not sound: renames the database to `backup`
// (its write-ahead log beside it, as SQLite looks for it there) and starts a new one holding the
// rows in effect of the records the list names, when the old one can be read. The caller picks
// a backup name that neither file has.
CompanionSetAside SetAsideCompanion(const CatalogueLock& lock, const CataloguePaths& paths,
                                    const std::filesystem::path& backup);

// The write-ahead log SQLite keeps beside a database.
std::filesystem::path WriteAheadLogOf(const std::filesystem::path& database);

} // namespace kartotex
