#pragma once
// The repair of a damaged catalogue: every record that can be read is kept, what cannot be read
// is dropped, and the blocks are written end to end into new files. The originals stay beside
// them as data/cdlist.idx.bak and data/cddata.idx.bak.

#include "core/app/Outcome.h"
#include "core/store/Catalogue.h"
#include "core/store/LoadCd.h"

#include <filesystem>

namespace kartotex {

// Where the repair keeps the original of a catalogue file: its name with ".bak" appended.
std::filesystem::path RepairBackupOf(const std::filesystem::path& file);

// Under the catalogue lock: keeps each entry the list file yields before its damage whose block
// lies inside the data file (a damaged block keeps the items that load), drops the others, and
// replaces both files as a save in place does, so the recovery completes a repair cut off half
// way. A sound catalogue is left untouched. The outcome's text says how many records were kept
// and how many dropped; `progress` hears the percentage of entries read.
Outcome RepairCatalogue(const CataloguePaths& paths, const ProgressCallback& progress = {});

} // namespace kartotex
