#pragma once
// The companion database (data/kartotex.db, SQLite): the extras of the records, each row tied to
// a record of the list by the record's name and its block's fingerprint. A change of the
// catalogue first writes the extras of its new state as pending, then changes the catalogue
// files, then settles the pending rows against the list as it now is: a row whose record took
// the new state is confirmed, every other is dropped and the row it was to replace kept. So a
// crash or a failure at any step leaves a record with its own extras or with none. A missing
// database means no extras; one that cannot be used never stops the catalogue.

#include "core/companion/ItemExtras.h"
#include "core/companion/RecordExtras.h"
#include "core/store/Catalogue.h"
#include "core/store/CatalogueLock.h"
#include "core/store/CdList.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kartotex {

struct OpenedCompanion;
class SqliteTransaction;

enum class CompanionState {
    Missing,    // there is none: no record has extras
    Sound,      // opened, and (for a writer) written
    Damaged,    // not an SQLite database, damaged inside, or made by a newer program
    ReadOnly,   // it cannot be written
    Locked,     // another program keeps it locked
    Unreadable, // it cannot be opened, or a read or a write of it failed
};

// The extras of a record as the list describes it now; none when it has none or the database
// is missing or cannot be read.
std::optional<RecordExtras> ReadRecordExtras(const CataloguePaths& paths, const CdEntry& entry);

// The extras of each of the listed records that `wanted` takes (every one when it is not given),
// in their order, read in one pass over the database; the others none. Only the blocks of records
// whose name has a wanted row are fingerprinted, which is most of the cost.
std::vector<std::optional<RecordExtras>>
ReadListedExtras(const CataloguePaths& paths, const std::vector<CdEntry>& entries,
                 const std::function<bool(const RecordExtras&)>& wanted = {});

// What a change of the catalogue does to one record's extras.
struct ExtrasChange {
    // The record as the list names it before the change; none for a new record.
    std::optional<CdEntry> before;
    // Its name after the change; none when the change deletes it.
    std::optional<std::string> nameAfter;
    // Its extras after the change; none keeps those it has.
    std::optional<RecordExtras> extras;
    // What happens to the extras of its items, which otherwise stay as they are.
    ItemExtrasEdits itemEdits = {};
};

struct CompanionWrite {
    CompanionState state = CompanionState::Missing;
    // A write was begun on a usable database and did not complete.
    bool failed = false;
};

// The companion's part in one change of the catalogue, under the catalogue lock, on one
// connection: opened by the first step that needs the database, closed with this object.
class CompanionChange final {
  public:
    CompanionChange(const CatalogueLock& lock, const CataloguePaths& paths);
    ~CompanionChange();
    CompanionChange(const CompanionChange&) = delete;
    CompanionChange& operator=(const CompanionChange&) = delete;

    // Settles what an earlier change left pending, then writes the extras of the changes' new
    // state as pending rows and marks the rows they replace, in one flushed transaction; the log
    // is flushed even when nothing was written, so that no settling of an earlier change is lost
    // once the list changes. Creates the database only when a change brings extras. Writes
    // nothing while rows of an earlier change stay pending (the list cannot be read).
    CompanionWrite WritePending(const std::vector<ExtrasChange>& changes);

    // Settles every pending row against the list as it now is (the complete list copy an
    // interrupted replacement left counts as the list). Nothing is settled while the list file
    // cannot be read, and nothing is read when the pending write found and wrote nothing.
    CompanionWrite Settle();
    // The same in two steps: the settling is read and decided as soon as the change is in place,
    // while its writer waits for the disk, and committed once the writer is done.
    CompanionWrite DecideSettling();
    CompanionWrite CommitSettling();

  private:
    bool Open(bool create);
    CompanionWrite Failure();

    const CataloguePaths& paths_;
    std::unique_ptr<OpenedCompanion> opened_;
    // A step failed on the connection.
    bool failed_ = false;
    // The pending write found no row to settle and wrote none.
    bool nothingToSettle_ = false;
    // The settling decided and not committed yet, when there was any.
    std::unique_ptr<SqliteTransaction> settling_;
};

// One change's pending write and settling on their own connections: for the settling after the
// recovery of an interrupted change, and for tests.
CompanionWrite WritePendingExtras(const CatalogueLock& lock, const CataloguePaths& paths,
                                  const std::vector<ExtrasChange>& changes);
CompanionWrite SettlePendingExtras(const CatalogueLock& lock, const CataloguePaths& paths);

// The extras of the items of the listed record, by path (only the item at `onlyPath` when given);
// empty when it has none or the database is missing or cannot be read.
ItemExtrasByPath ReadItemExtras(const CataloguePaths& paths, const CdEntry& entry,
                                const std::optional<std::string>& onlyPath = std::nullopt);
// Hands `take` each fingerprint kept for the items of the listed record as it is read, in the
// order of their paths; none when the database is missing or holds none for the record. False
// when the rows could not be read to their end: those handed over may be only some.
bool ReadKeptContents(const CataloguePaths& paths, const CdEntry& entry,
                      const std::function<void(const KeptContent&)>& take);

// Adds or replaces extras of the items of the listed record in one transaction, between
// changes: the record's row in effect takes them (a record without extras of its own yet gets
// a row with none). Nothing is written while a change's rows are pending.
CompanionWrite WriteItemExtras(const CatalogueLock& lock, const CataloguePaths& paths,
                               const CdEntry& entry, const std::vector<ItemExtras>& rows);

// At start-up: settles what an interrupted change left pending, moves a large write-ahead log
// into the database, and tells whether the database can be used. Creates nothing, and writes
// nothing when nothing is pending and the log is small.
CompanionState PrepareCompanion(const CatalogueLock& lock, const CataloguePaths& paths);

} // namespace kartotex
