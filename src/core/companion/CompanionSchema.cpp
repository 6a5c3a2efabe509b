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

constexpr std::array kSteps{kRecordExtras, kScanArchives, kScanAllTags};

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
