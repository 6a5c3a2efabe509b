#pragma once
// What a user does with the stored records: list them, load one, store the record in memory as
// a new one or save it in place. The window and the command line both go through these, so a
// rule and its refusal exist once.

#include "core/app/Outcome.h"
#include "core/companion/ItemExtras.h"
#include "core/companion/RecordExtras.h"
#include "core/store/Catalogue.h"
#include "core/store/CdList.h"
#include "core/store/LoadCd.h"
#include "core/store/Record.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartotex {

struct FileTypeTable;

struct RecordListRead {
    std::vector<CdEntry> entries; // sorted
    StoredFileState state = StoredFileState::Sound;
    std::string problem; // what to tell of the list file; empty when it is sound or missing
};

// The stored records. A missing catalogue is an empty one; nothing is created.
RecordListRead ReadRecordList(const CataloguePaths& paths);

enum class NameVerdict {
    Free,
    InUse,   // a stored record has that name, ignoring letter case
    Refused, // the name cannot be stored, or the list file cannot take a new entry
};

struct NameCheck {
    NameVerdict verdict = NameVerdict::Free;
    std::string message; // empty when free
};

// Whether a new record named `name` may be stored here. Reads the list file afresh: a list that
// cannot be read or is damaged takes no new entry, since the entry would follow the damage and
// never be listed.
NameCheck CheckNewRecordName(const CataloguePaths& paths, std::string_view name);

// Stores the record as a new one named `name`, the name checked again first, with its extras
// (when given) in the companion database, and those of its items the scan took (fingerprints
// and details).
Outcome StoreRecordAs(const CataloguePaths& paths, const std::string& name, const ItemTable& items,
                      const ProgressCallback& progress = {},
                      const std::optional<RecordExtras>& extras = std::nullopt,
                      const std::vector<RowFingerprint>& fingerprints = {},
                      const std::vector<RowDetails>& details = {});

// Writes the loaded record named `name` back in place of its stored block. The rows are only
// read: a save may run on a worker while the window shows them. `extras` replace the record's
// extras; without them it keeps those it has. Its items keep their extras, as `itemEdits` change
// them; those of items deleted from the table (rows blanked) go.
Outcome SaveRecordInPlace(const CataloguePaths& paths, const std::string& name,
                          const ItemTable& items, const ProgressCallback& progress = {},
                          const std::optional<RecordExtras>& extras = std::nullopt,
                          ItemExtrasEdits itemEdits = {});

// The extras of a listed record (from ReadRecordList); none when it has none, or the companion
// database is missing or cannot be read.
std::optional<RecordExtras> ReadExtrasOf(const CataloguePaths& paths, const CdEntry& entry);

// Loads the stored record of `entry` into `record`. Damaged data loads its sound part and
// succeeds with a warning.
Outcome LoadRecord(const CataloguePaths& paths, const CdEntry& entry,
                   const FileTypeTable& fileTypes, Record& record,
                   const ProgressCallback& progress = {});
// What a reading of a stored record's block tells the user: a damaged block's sound part was
// read, with a warning.
Outcome OutcomeOfLoad(const LoadCdResult& loaded);

} // namespace kartotex
