#include "core/companion/CompanionSchema.h"

#include <array>

namespace kartotex {
namespace {

// Step 1: a record's extras. `state` is 0 for a row in effect, 1 for the extras of a change's new
// state (its fingerprint still unknown, `replaces` the row it takes the place of, `replaced_*`
// the fingerprint the record had before the change, null for a new record, and `block_kept` 1
// when the change keeps the block, a new name) and 2 for a row the change takes away. The
// filter's entries are kept one a line.
constexpr const char* kRecordExtras = R"sql(
CREATE TABLE record_extras(
    id INTEGER PRIMARY KEY,
    state INTEGER NOT NULL,
    name TEXT NOT NULL,
    block_length INTEGER,
    item_count INTEGER,
    block_hash INTEGER,
    replaces INTEGER,
    replaced_length INTEGER,
    replaced_count INTEGER,
    replaced_hash INTEGER,
    block_kept INTEGER,
    label TEXT NOT NULL,
    uuid TEXT NOT NULL,
    file_system TEXT NOT NULL,
    device TEXT NOT NULL,
    mount_point TEXT NOT NULL,
    total_bytes INTEGER,
    free_bytes INTEGER,
    scan_moment INTEGER NOT NULL,
    scan_filter TEXT,
    scan_info INTEGER,
    scan_mp3 INTEGER,
    scan_not_sub INTEGER,
    scan_ignore_empty INTEGER);
CREATE INDEX record_extras_by_name ON record_extras(name);
)sql";

// Step 2: whether the scan listed the entries of archives.
constexpr const char* kScanArchives = R"sql(
ALTER TABLE record_extras ADD COLUMN scan_archives INTEGER;
)sql";

// Step 3: whether the scan read the tags of every audio format; null for a record scanned before.
constexpr const char* kScanAllTags = R"sql(
ALTER TABLE record_extras ADD COLUMN scan_all_tags INTEGER;
)sql";

// Step 4: the extras of a record's items, and whether its scan took fingerprints. A record's
// row names its items' rows by `items_key`, which the row of a change's new state takes over
// from the row it replaces, so the items' rows stay where they are through a save, a rename or
// an update, and go when no row names them any more. An item is named by its path under the
// record's root (folders and actual name), which a display text's change and a scan of the
// medium from another mount point leave alone; its rows hold the size and modification text
// they were taken for and count only while the item still has them. Each kind of extra is a set of
// columns of its own, null where it is not known, so a reader of one kind reads one row an item.
constexpr const char* kItemExtras = R"sql(
ALTER TABLE record_extras ADD COLUMN items_key INTEGER;
ALTER TABLE record_extras ADD COLUMN scan_fingerprints INTEGER;
CREATE TABLE item_extras(
    items_key INTEGER NOT NULL,
    path TEXT NOT NULL,
    size INTEGER NOT NULL,
    modified TEXT NOT NULL,
    content_high INTEGER,
    content_low INTEGER,
    PRIMARY KEY(items_key, path)) WITHOUT ROWID;
)sql";

// Step 5: the rows a change has not settled yet, found without reading every row: each change
// and each start-up looks for them, and there are seldom any. And the rows naming items' rows,
// by that key: before a dropped row's items go, a row still naming them is looked for.
constexpr const char* kUnsettledAndItemsKey = R"sql(
CREATE INDEX record_extras_unsettled ON record_extras(state) WHERE state <> 0;
CREATE INDEX record_extras_by_items_key ON record_extras(items_key) WHERE items_key IS NOT NULL;
)sql";

// Step 6: the details of photos, videos and sounds (MediaDetails), each null where not known,
// and whether the scan read them.
constexpr const char* kMediaDetails = R"sql(
ALTER TABLE record_extras ADD COLUMN scan_details INTEGER;
ALTER TABLE item_extras ADD COLUMN taken TEXT;
ALTER TABLE item_extras ADD COLUMN camera_make TEXT;
ALTER TABLE item_extras ADD COLUMN camera_model TEXT;
ALTER TABLE item_extras ADD COLUMN width INTEGER;
ALTER TABLE item_extras ADD COLUMN height INTEGER;
ALTER TABLE item_extras ADD COLUMN duration_ms INTEGER;
)sql";

constexpr std::array kSteps{kRecordExtras, kScanArchives,         kScanAllTags,
                            kItemExtras,   kUnsettledAndItemsKey, kMediaDetails};

} // namespace

int CompanionSchemaVersion() {
    return static_cast<int>(kSteps.size());
}

int SchemaVersionOf(SqliteDatabase& db) {
    SqliteStatement version = db.Prepare("PRAGMA user_version");
    return version.NextRow() ? static_cast<int>(version.Integer(0)) : -1;
}

SchemaState UpgradeSchema(SqliteDatabase& db) {
    SqliteTransaction transaction(db);
    const int version = transaction.begun() ? SchemaVersionOf(db) : -1;
    if (version < 0) {
        return SchemaState::Failed;
    }
    if (version > CompanionSchemaVersion()) {
        return SchemaState::Unknown;
    }
    if (version == CompanionSchemaVersion()) {
        return SchemaState::Current;
    }
    for (std::size_t step = static_cast<std::size_t>(version); step < kSteps.size(); ++step) {
        if (!db.Run(kSteps[step])) {
            return SchemaState::Failed;
        }
    }
    // PRAGMA takes no bound parameters; the number is the program's own.
    const std::string setVersion =
        "PRAGMA user_version = " + std::to_string(CompanionSchemaVersion());
    return db.Run(setVersion.c_str()) && transaction.Commit() ? SchemaState::Current
                                                              : SchemaState::Failed;
}

} // namespace kartotex
