#pragma once
// The check of every file of the data home: what of the catalogue, the scan filters and the file
// type table is sound and what is damaged. Reads only; nothing is created or changed.

#include "core/app/DataHomeFiles.h"
#include "core/base/Files.h"
#include "core/companion/CompanionCheck.h"
#include "core/searchindex/SearchIndex.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kartotex {

struct RecordBlockCheck {
    std::string name;
    StoredFileState state = StoredFileState::Sound; // Sound or Damaged
    std::size_t itemsRead = 0;
    std::int64_t itemsListed = 0; // the list file's item count; kNotWholeNumber when none
    bool outsideDataFile = false; // its block does not lie wholly inside the data file
};

// A whole record in bytes of the data file that no listed block covers: its list entry was lost.
struct UnlistedRecordCheck {
    std::string name; // its root's text
    std::size_t items = 0;
};

struct CatalogueCheckReport {
    StoredFileState listFile = StoredFileState::Sound;
    std::size_t entriesRead = 0;
    // Damaged when the records' blocks, in the list file's order, do not start at the beginning
    // of the file and follow one another without gaps (the search of all records relies on it),
    // or when a block does not lie inside the file.
    StoredFileState dataFile = StoredFileState::Sound;
    bool blocksApart = false;
    std::size_t blocksOutside = 0;
    std::uint64_t unusedDataBytes = 0;     // after the last block, when the blocks lie end to end
    std::vector<RecordBlockCheck> records; // those the list names, in its order
    std::vector<UnlistedRecordCheck> unlisted;
    StoredFileState schemes = StoredFileState::Sound;
    StoredFileState fileTypes = StoredFileState::Sound;
    std::size_t fileTypesRead = 0;
    CompanionCheck companion;
    SearchIndexState searchIndex = SearchIndexState::Missing; // a stale one is no fault

    // Nothing is unreadable or damaged, no record lies outside the list, and the companion
    // database (when there is one) can be used and holds extras of listed records only, and
    // the search index (derived, deleted by the repair) is not damaged.
    // Missing files are sound: the program starts without them.
    bool Sound() const;
    // The line of the list file where its damage begins (1-based).
    std::size_t ListDamagedFromLine() const { return 4 * entriesRead + 1; }
};

// Reads the catalogue as listing and showing records read it: the complete list copy an
// interrupted replacement left takes the list file's place.
CatalogueCheckReport CheckCatalogue(const DataHomeFiles& files);

// The report as the user reads it, one Czech line a file or record and a last line that sums
// it up.
std::vector<std::string> CatalogueCheckLines(const CatalogueCheckReport& report);

} // namespace kartotex
