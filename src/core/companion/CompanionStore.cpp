#include "core/companion/CompanionStore.h"

#include "core/base/Files.h"
#include "core/companion/BlockFingerprint.h"
#include "core/companion/CompanionOpen.h"
#include "core/companion/ExtrasColumns.h"
#include "core/companion/ItemExtrasRows.h"
#include "core/companion/KeptCompanion.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

namespace kartotex {
namespace {

enum RowState : std::int64_t { kInEffect = 0, kPending = 1, kLeaving = 2 };

std::int64_t Stored(std::uint64_t hash) {
    return static_cast<std::int64_t>(hash);
}

// The list as it now describes the data file, and the fingerprints of its records' blocks.
class ListedBlocks final {
  public:
    explicit ListedBlocks(const CataloguePaths& paths)
        : list_(ReadCurrentCdList(paths)), data_(OpenRegularFile(paths.dataFile)) {
        sized_ = RegularFileSize(data_, dataSize_);
    }

    bool readable() const { return list_.state != StoredFileState::Unreadable; }

    // The fingerprint of the first record named exactly `name`.
    std::optional<BlockFingerprint> FingerprintOf(const std::string& name) const {
        const auto entry = std::find_if(list_.entries.begin(), list_.entries.end(),
                                        [&](const CdEntry& e) { return e.name == name; });
        return entry == list_.entries.end() ? std::nullopt : Of(*entry);
    }

    // Whether a record named exactly `name` has that fingerprint.
    bool Holds(const std::string& name, const BlockFingerprint& fingerprint) const {
        return std::any_of(list_.entries.begin(), list_.entries.end(), [&](const CdEntry& e) {
            return e.name == name && Of(e) == fingerprint;
        });
    }

    std::optional<BlockFingerprint> Of(const CdEntry& entry) const {
        return sized_ ? kartotex::FingerprintOf(data_.get(), dataSize_, entry) : std::nullopt;
    }

  private:
    CdListReadResult list_;
    FileDescriptor data_;
    std::uint64_t dataSize_ = 0;
    bool sized_ = false;
};

std::optional<BlockFingerprint> FingerprintIn(const CataloguePaths& paths, const CdEntry& entry) {
    const FileDescriptor data = OpenRegularFile(paths.dataFile);
    std::uint64_t size = 0;
    return RegularFileSize(data, size) ? FingerprintOf(data.get(), size, entry) : std::nullopt;
}

std::optional<BlockFingerprint> FingerprintColumns(const SqliteStatement& row, int first) {
    const std::optional<std::int64_t> length = row.OptionalInteger(first);
    const std::optional<std::int64_t> count = row.OptionalInteger(first + 1);
    const std::optional<std::int64_t> hash = row.OptionalInteger(first + 2);
    if (!length || !count || !hash) {
        return std::nullopt;
    }
    return BlockFingerprint{*length, *count, static_cast<std::uint64_t>(*hash)};
}

void BindFingerprint(SqliteStatement& statement, int first,
                     const std::optional<BlockFingerprint>& fingerprint) {
    statement.Bind(first, fingerprint ? std::optional(fingerprint->length) : std::nullopt)
        .Bind(first + 1, fingerprint ? std::optional(fingerprint->itemCount) : std::nullopt)
        .Bind(first + 2, fingerprint ? std::optional(Stored(fingerprint->hash)) : std::nullopt);
}

const char* const kFindInEffect =
    "SELECT id FROM record_extras WHERE state IN (0, 2) AND name = ?1 AND block_length = ?2 "
    "AND item_count = ?3 AND block_hash = ?4 ORDER BY id DESC LIMIT 1";

// The row in effect for the record named `name` with that fingerprint.
std::optional<std::int64_t> RowOf(SqliteDatabase& db, const std::string& name,
                                  const BlockFingerprint& fingerprint) {
    SqliteStatement find = db.Prepare(kFindInEffect);
    find.Bind(1, name);
    BindFingerprint(find, 2, fingerprint);
    return find.NextRow() ? std::optional(find.Integer(0)) : std::nullopt;
}

std::optional<RecordExtras> ExtrasOfRow(SqliteDatabase& db, std::int64_t id) {
    const std::string query =
        "SELECT " + ExtrasColumnsToRead(db) + " FROM record_extras WHERE id = ?1";
    SqliteStatement read = db.Prepare(query.c_str());
    read.Bind(1, id);
    return read.NextRow() ? std::optional(ExtrasFrom(read, 0)) : std::nullopt;
}

bool SetState(SqliteDatabase& db, std::int64_t id, RowState state) {
    SqliteStatement update = db.Prepare("UPDATE record_extras SET state = ?1 WHERE id = ?2");
    return update.Bind(1, std::int64_t{state}).Bind(2, id).Done();
}

std::optional<std::int64_t> ItemsKeyOf(SqliteDatabase& db, std::int64_t id, bool& read) {
    SqliteStatement key = db.Prepare("SELECT items_key FROM record_extras WHERE id = ?1");
    key.Bind(1, id);
    const std::optional<std::int64_t> found = key.NextRow() ? key.OptionalInteger(0) : std::nullopt;
    read = !key.failed();
    return found;
}

// The row goes, and its items' rows with it unless the row that took its place names them.
bool DeleteRow(SqliteDatabase& db, std::int64_t id) {
    bool read = false;
    const std::optional<std::int64_t> itemsKey = ItemsKeyOf(db, id, read);
    SqliteStatement remove = db.Prepare("DELETE FROM record_extras WHERE id = ?1");
    return read && remove.Bind(1, id).Done() && (!itemsKey || DropUnownedItems(db, *itemsKey));
}

// The key of the row's items, given to it now when it has none.
std::optional<std::int64_t> OwnItemsKey(SqliteDatabase& db, std::int64_t id) {
    bool read = false;
    const std::optional<std::int64_t> key = ItemsKeyOf(db, id, read);
    if (!read || key) {
        return key;
    }
    SqliteStatement give = db.Prepare("UPDATE record_extras SET items_key = id WHERE id = ?1");
    return give.Bind(1, id).Done() ? std::optional(id) : std::nullopt;
}

// The new row takes over the items of the row it replaces.
bool InsertPending(SqliteDatabase& db, const std::string& name, const RecordExtras& extras,
                   std::optional<std::int64_t> replaces,
                   const std::optional<BlockFingerprint>& replaced, bool blockKept) {
    const std::string statement =
        "INSERT INTO record_extras(state, name, replaces, replaced_length, replaced_count, "
        "replaced_hash, block_kept, items_key, " +
        ExtrasColumnList() +
        ") VALUES(1, ?1, ?2, ?3, ?4, ?5, ?6, "
        "(SELECT items_key FROM record_extras WHERE id = ?2), " +
        ExtrasPlaceholders(7) + ")";
    SqliteStatement insert = db.Prepare(statement.c_str());
    insert.Bind(1, name).Bind(2, replaces);
    BindFingerprint(insert, 3, replaced);
    insert.Bind(6, std::int64_t{blockKept ? 1 : 0});
    BindExtras(insert, 7, extras);
    return insert.Done();
}

// Writes a change's rows; `wrote` is set when there was any to write.
bool WriteChange(SqliteDatabase& db, const CataloguePaths& paths, const ExtrasChange& change,
                 bool& wrote) {
    std::optional<BlockFingerprint> before;
    std::optional<std::int64_t> replaced;
    if (change.before) {
        before = FingerprintIn(paths, *change.before);
        replaced = before ? RowOf(db, change.before->name, *before) : std::nullopt;
    }
    if (replaced) {
        wrote = true;
        if (!SetState(db, *replaced, kLeaving)) {
            return false;
        }
    }
    if (!change.nameAfter) {
        return true;
    }
    std::optional<RecordExtras> extras = change.extras;
    if (!extras && replaced) {
        extras = ExtrasOfRow(db, *replaced);
    }
    if (!extras) {
        return true;
    }
    wrote = true;
    // A new name keeps the block: the new state is the one the list names with that block.
    const bool renamed = change.before && change.before->name != *change.nameAfter;
    if (!InsertPending(db, *change.nameAfter, *extras, replaced, before, renamed)) {
        return false;
    }
    if (!change.itemEdits.Any()) {
        return true;
    }
    // The items' rows are edited where they are: should the change fail, the record keeps the
    // rows of its items that did not change, and rows that fit no item of it are never read.
    const std::optional<std::int64_t> itemsKey = OwnItemsKey(db, db.LastInsertedRow());
    return itemsKey && ApplyItemEdits(db, *itemsKey, change.itemEdits);
}

struct PendingRow {
    std::int64_t id = 0;
    std::string name;
    std::optional<std::int64_t> replaces;
    std::optional<BlockFingerprint> replaced;
    bool blockKept = false;
};

struct LeavingRow {
    std::int64_t id = 0;
    std::string name;
    std::optional<BlockFingerprint> fingerprint;
};

// The rows of a change not settled yet: its pending rows, and the rows taken away by it that
// no pending row replaces (a deletion's), read in one pass.
struct UnsettledRows {
    std::vector<PendingRow> pending;
    std::vector<LeavingRow> leaving;

    bool empty() const { return pending.empty() && leaving.empty(); }
};

bool ReadUnsettled(SqliteDatabase& db, UnsettledRows& rows) {
    SqliteStatement read = db.Prepare(
        "SELECT id, state, name, replaces, replaced_length, replaced_count, replaced_hash, "
        "block_kept, block_length, item_count, block_hash FROM record_extras WHERE state <> 0");
    std::vector<LeavingRow> leaving;
    while (read.NextRow()) {
        if (read.Integer(1) == kPending) {
            rows.pending.push_back({read.Integer(0), read.Text(2), read.OptionalInteger(3),
                                    FingerprintColumns(read, 4), read.Integer(7) != 0});
        } else {
            leaving.push_back({read.Integer(0), read.Text(2), FingerprintColumns(read, 8)});
        }
    }
    // A replaced row is settled with the pending row that replaces it.
    std::unordered_set<std::int64_t> replaced;
    for (const PendingRow& row : rows.pending) {
        if (row.replaces) {
            replaced.insert(*row.replaces);
        }
    }
    for (LeavingRow& row : leaving) {
        if (!replaced.contains(row.id)) {
            rows.leaving.push_back(std::move(row));
        }
    }
    return !read.failed();
}

// The new state took effect when the list names the record: a new one at all, a renamed one
// with the block it had, a replaced one with another block.
bool TookEffect(const PendingRow& row, const std::optional<BlockFingerprint>& now) {
    if (!now || !row.replaced) {
        return now.has_value();
    }
    return row.blockKept == (*now == *row.replaced);
}

bool Settle(SqliteDatabase& db, const ListedBlocks& listed, const PendingRow& row) {
    const std::optional<BlockFingerprint> now = listed.FingerprintOf(row.name);
    if (TookEffect(row, now)) {
        SqliteStatement confirm = db.Prepare(
            "UPDATE record_extras SET state = 0, block_length = ?1, item_count = ?2, "
            "block_hash = ?3, replaces = NULL, replaced_length = NULL, replaced_count = NULL, "
            "replaced_hash = NULL, block_kept = NULL WHERE id = ?4");
        BindFingerprint(confirm, 1, now);
        return confirm.Bind(4, row.id).Done() && (!row.replaces || DeleteRow(db, *row.replaces));
    }
    return DeleteRow(db, row.id) && (!row.replaces || SetState(db, *row.replaces, kInEffect));
}

// A row taken away by a change with no new state (a deletion) stays while its record does.
bool Settle(SqliteDatabase& db, const ListedBlocks& listed, const LeavingRow& row) {
    const bool listedStill = row.fingerprint && listed.Holds(row.name, *row.fingerprint);
    return listedStill ? SetState(db, row.id, kInEffect) : DeleteRow(db, row.id);
}

enum class Settling { Done, Failed, Waiting /* for a list that can be read */ };

// Settles, inside the caller's transaction, every row a change left unsettled against the list
// as it now is. `found` tells whether there was any.
Settling SettleUnsettled(SqliteDatabase& db, const CataloguePaths& paths, bool& found) {
    UnsettledRows rows;
    if (!ReadUnsettled(db, rows)) {
        return Settling::Failed;
    }
    found = !rows.empty();
    if (rows.empty()) {
        return Settling::Done;
    }
    const ListedBlocks listed(paths);
    if (!listed.readable()) {
        return Settling::Waiting;
    }
    for (const PendingRow& row : rows.pending) {
        if (!Settle(db, listed, row)) {
            return Settling::Failed;
        }
    }
    for (const LeavingRow& row : rows.leaving) {
        if (!Settle(db, listed, row)) {
            return Settling::Failed;
        }
    }
    return Settling::Done;
}

// The first connection of a process reads the whole log to find its pages, so a change moves a
// log this long into the database before it writes (the log then starts anew), on the thread that
// writes its pending rows while the catalogue's copies are written. A shorter one is read with
// the database, as moving it costs more than the reads.
constexpr std::uintmax_t kLogToMoveInChange = 256 << 10;
// The start-up waits for the move, so it moves only a log that writes between changes left
// longer still.
constexpr std::uintmax_t kLogToMoveAtStartUp = 1 << 20;

// The connections that write cut the log back to what it holds when it starts anew, so its
// length tells what a reader reads.
bool LogIsLonger(const CataloguePaths& paths, std::uintmax_t bytes) {
    std::error_code error;
    const std::uintmax_t size =
        std::filesystem::file_size(paths.companion.string() + "-wal", error);
    return !error && size >= bytes;
}

} // namespace

std::optional<RecordExtras> ReadRecordExtras(const CataloguePaths& paths, const CdEntry& entry) {
    CompanionReader reader(paths);
    OpenedCompanion& opened = reader.opened();
    if (opened.state != CompanionState::Sound) {
        return std::nullopt;
    }
    const std::optional<BlockFingerprint> fingerprint = FingerprintIn(paths, entry);
    const std::optional<std::int64_t> row =
        fingerprint ? RowOf(*opened.db, entry.name, *fingerprint) : std::nullopt;
    return row ? ExtrasOfRow(*opened.db, *row) : std::nullopt;
}

std::vector<std::optional<RecordExtras>>
ReadListedExtras(const CataloguePaths& paths, const std::vector<CdEntry>& entries,
                 const std::function<bool(const RecordExtras&)>& wanted) {
    std::vector<std::optional<RecordExtras>> extras(entries.size());
    CompanionReader reader(paths);
    OpenedCompanion& opened = reader.opened();
    const FileDescriptor data = OpenRegularFile(paths.dataFile);
    std::uint64_t dataSize = 0;
    if (opened.state != CompanionState::Sound || !RegularFileSize(data, dataSize)) {
        return extras;
    }
    struct Row {
        std::string name;
        BlockFingerprint fingerprint;
        std::optional<RecordExtras> extras; // none when not wanted
    };
    // Newest first, as a single record's read takes the newest row in effect.
    const std::string query = "SELECT name, block_length, item_count, block_hash, " +
                              ExtrasColumnsToRead(*opened.db) +
                              " FROM record_extras WHERE state IN (0, 2) ORDER BY id DESC";
    SqliteStatement read = opened.db->Prepare(query.c_str());
    std::vector<Row> rows;
    std::unordered_set<std::string> wantedNames;
    while (read.NextRow()) {
        const std::optional<BlockFingerprint> fingerprint = FingerprintColumns(read, 1);
        if (!fingerprint) {
            continue;
        }
        RecordExtras rowExtras = ExtrasFrom(read, 4);
        const bool isWanted = !wanted || wanted(rowExtras);
        Row& row = rows.emplace_back(Row{read.Text(0), *fingerprint, std::nullopt});
        if (isWanted) {
            row.extras = std::move(rowExtras);
            wantedNames.insert(row.name);
        }
    }
    // An unwanted row still counts: a newer row of a record hides its older ones.
    std::unordered_multimap<std::string_view, std::size_t> byName;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (wantedNames.contains(entries[i].name)) {
            byName.emplace(entries[i].name, i);
        }
    }
    std::vector<std::optional<BlockFingerprint>> fingerprints(entries.size());
    std::vector<bool> settled(entries.size(), false);
    for (const Row& row : rows) {
        const auto [first, last] = byName.equal_range(row.name);
        for (auto it = first; it != last; ++it) {
            const std::size_t i = it->second;
            if (settled[i]) {
                continue;
            }
            if (!fingerprints[i]) {
                fingerprints[i] = FingerprintOf(data.get(), dataSize, entries[i]);
            }
            if (fingerprints[i] == row.fingerprint) {
                extras[i] = row.extras;
                settled[i] = true;
            }
        }
    }
    return extras;
}

CompanionChange::CompanionChange(const CatalogueLock& /*held*/, const CataloguePaths& paths)
    : paths_(paths) {}

// A connection that did all it was asked is kept for the next change.
CompanionChange::~CompanionChange() {
    settling_.reset(); // a settling never committed is rolled back
    if (opened_ && opened_->state == CompanionState::Sound && !failed_) {
        KeepCompanion(paths_, std::move(opened_->db));
    }
}

bool CompanionChange::Open(bool create) {
    if (!opened_ || failed_ || (create && opened_->state == CompanionState::Missing)) {
        failed_ = false;
        opened_ = std::make_unique<OpenedCompanion>();
        opened_->db = TakeKeptCompanion(paths_);
        if (opened_->db) {
            opened_->state = CompanionState::Sound;
        } else {
            *opened_ = OpenCompanionToWrite(paths_, create);
            if (opened_->state == CompanionState::Sound) {
                opened_->db->KeepStatements();
            }
        }
    }
    return opened_->state == CompanionState::Sound;
}

// What the last failure of the connection tells. A later step opens a new connection, as SQLite
// may not have ended what failed on this one.
CompanionWrite CompanionChange::Failure() {
    failed_ = true;
    const CompanionState state = StateOfFailure(opened_->db->error());
    return {state, state == CompanionState::Unreadable};
}

CompanionWrite CompanionChange::WritePending(const std::vector<ExtrasChange>& changes) {
    const bool bringsExtras = std::any_of(changes.begin(), changes.end(),
                                          [](const auto& c) { return c.nameAfter && c.extras; });
    if (!Open(bringsExtras)) {
        return {opened_->state, opened_->failed};
    }
    SqliteDatabase& db = *opened_->db;
    if (LogIsLonger(paths_, kLogToMoveInChange)) {
        // A failed move loses nothing: the log stays and is read with the database.
        (void)db.Run("PRAGMA wal_checkpoint(PASSIVE)");
    }
    SqliteTransaction transaction(db);
    bool found = false;
    if (!transaction.begun()) {
        return Failure();
    }
    switch (SettleUnsettled(db, paths_, found)) {
    case Settling::Failed:
        return Failure();
    case Settling::Waiting:
        return {CompanionState::Sound, true}; // an earlier change is still to be settled
    case Settling::Done:
        break;
    }
    bool wrote = false;
    for (const ExtrasChange& change : changes) {
        if (!WriteChange(db, paths_, change, wrote)) {
            return Failure();
        }
    }
    if (!transaction.Commit()) {
        return Failure();
    }
    // The log is on the disk before the list changes. A commit that wrote rows flushed it, on a
    // connection that flushes each commit; a kept connection settled the change before without
    // flushes and flushes here. Without such a commit, the settling of an earlier change may
    // still be in the log unflushed: should the disk lose it after this change took effect, its
    // pending rows would be settled against this change's list instead of their own.
    if ((!db.flushesEachCommit() || (!found && !wrote)) && !db.FlushLog()) {
        return Failure();
    }
    nothingToSettle_ = !wrote;
    return {CompanionState::Sound, false};
}

CompanionWrite CompanionChange::Settle() {
    const CompanionWrite decided = DecideSettling();
    return decided.state == CompanionState::Sound && !decided.failed ? CommitSettling() : decided;
}

CompanionWrite CompanionChange::DecideSettling() {
    settling_.reset();
    if (nothingToSettle_) {
        return {CompanionState::Sound, false};
    }
    if (!Open(false)) {
        return {opened_->state, opened_->failed};
    }
    SqliteDatabase& db = *opened_->db;
    // The settling is not flushed on its own: what it decides follows from the pending rows and
    // the list, both on the disk once the change is done, so a settling the disk lost is made
    // again, the same, by the start-up. The next change flushes the log before it lets the list
    // change.
    if (!db.FlushEachCommit(false)) {
        return Failure();
    }
    auto transaction = std::make_unique<SqliteTransaction>(db);
    bool found = false;
    if (!transaction->begun() || SettleUnsettled(db, paths_, found) == Settling::Failed) {
        return Failure();
    }
    if (found) {
        settling_ = std::move(transaction);
    }
    return {CompanionState::Sound, false};
}

// Written only now, as the change it settles may not be on the disk before its writer is done.
CompanionWrite CompanionChange::CommitSettling() {
    if (!settling_) {
        return {CompanionState::Sound, false};
    }
    if (settling_->Commit()) {
        settling_.reset();
        return {CompanionState::Sound, false};
    }
    const CompanionWrite failure = Failure();
    settling_.reset();
    return failure;
}

CompanionWrite WritePendingExtras(const CatalogueLock& lock, const CataloguePaths& paths,
                                  const std::vector<ExtrasChange>& changes) {
    return CompanionChange(lock, paths).WritePending(changes);
}

CompanionWrite SettlePendingExtras(const CatalogueLock& lock, const CataloguePaths& paths) {
    return CompanionChange(lock, paths).Settle();
}

namespace {

// The key of the listed record's item rows, when the database is sound and holds some.
std::optional<std::int64_t> ItemsKeyToRead(OpenedCompanion& opened, const CataloguePaths& paths,
                                           const CdEntry& entry) {
    if (opened.state != CompanionState::Sound) {
        return std::nullopt;
    }
    const std::optional<BlockFingerprint> fingerprint = FingerprintIn(paths, entry);
    const std::optional<std::int64_t> row =
        fingerprint ? RowOf(*opened.db, entry.name, *fingerprint) : std::nullopt;
    bool read = false;
    return row ? ItemsKeyOf(*opened.db, *row, read) : std::nullopt;
}

} // namespace

ItemExtrasByPath ReadItemExtras(const CataloguePaths& paths, const CdEntry& entry,
                                const std::optional<std::string>& onlyPath) {
    ItemExtrasByPath rows;
    CompanionReader reader(paths);
    OpenedCompanion& opened = reader.opened();
    const std::optional<std::int64_t> key = ItemsKeyToRead(opened, paths, entry);
    if (key && !ReadItemRows(*opened.db, *key, rows, onlyPath)) {
        rows.clear();
    }
    return rows;
}

bool ReadKeptContents(const CataloguePaths& paths, const CdEntry& entry,
                      const std::function<void(const KeptContent&)>& take) {
    CompanionReader reader(paths);
    OpenedCompanion& opened = reader.opened();
    const std::optional<std::int64_t> key = ItemsKeyToRead(opened, paths, entry);
    return !key || ReadContentRows(*opened.db, *key, take);
}

CompanionWrite WriteItemExtras(const CatalogueLock& /*held*/, const CataloguePaths& paths,
                               const CdEntry& entry, const std::vector<ItemExtras>& rows) {
    const std::optional<BlockFingerprint> fingerprint = FingerprintIn(paths, entry);
    if (!fingerprint) {
        return {CompanionState::Unreadable, true};
    }
    OpenedCompanion opened = OpenCompanionToWrite(paths, true);
    if (opened.state != CompanionState::Sound) {
        return {opened.state, opened.failed};
    }
    SqliteDatabase& db = *opened.db;
    const auto failure = [&db] {
        const CompanionState state = StateOfFailure(db.error());
        return CompanionWrite{state, state == CompanionState::Unreadable};
    };
    SqliteTransaction transaction(db);
    bool found = false;
    if (!transaction.begun()) {
        return failure();
    }
    switch (SettleUnsettled(db, paths, found)) {
    case Settling::Failed:
        return failure();
    case Settling::Waiting:
        return {CompanionState::Sound, true}; // an earlier change is still to be settled
    case Settling::Done:
        break;
    }
    std::optional<std::int64_t> row = RowOf(db, entry.name, *fingerprint);
    if (!row) {
        // A row in effect at once: the record is listed with this block now, under the lock.
        const std::string statement =
            "INSERT INTO record_extras(state, name, block_length, item_count, block_hash, " +
            ExtrasColumnList() + ") VALUES(0, ?1, ?2, ?3, ?4, " + ExtrasPlaceholders(5) + ")";
        SqliteStatement insert = db.Prepare(statement.c_str());
        insert.Bind(1, entry.name);
        BindFingerprint(insert, 2, fingerprint);
        BindExtras(insert, 5, RecordExtras{});
        if (!insert.Done()) {
            return failure();
        }
        row = db.LastInsertedRow();
    }
    const std::optional<std::int64_t> key = OwnItemsKey(db, *row);
    ItemExtrasEdits edits;
    edits.added = rows;
    if (!key || !ApplyItemEdits(db, *key, edits) || !transaction.Commit()) {
        return failure();
    }
    return {CompanionState::Sound, false};
}

CompanionState PrepareCompanion(const CatalogueLock& lock, const CataloguePaths& paths) {
    LetGoOfKeptCompanion();
    const CompanionWrite settled = SettlePendingExtras(lock, paths);
    if (settled.state != CompanionState::Sound || !LogIsLonger(paths, kLogToMoveAtStartUp)) {
        return settled.state;
    }
    // A failed checkpoint loses nothing: the log stays and is read with the database.
    SqliteDatabase db(paths.companion, SqliteDatabase::Access::ReadWrite,
                      static_cast<int>(paths.lockWait.count()));
    (void)db.Run("PRAGMA wal_checkpoint(TRUNCATE)");
    return CompanionState::Sound;
}

} // namespace kartotex
