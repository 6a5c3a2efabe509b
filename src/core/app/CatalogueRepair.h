#pragma once
// The repair of a damaged catalogue: every record that can be read is kept, a damaged one with
// the items that load and hang together, records whose list entry was lost are listed again,
// and the blocks are written end to end into new files. The originals stay beside them as
// backups under names no earlier repair used.

#include "core/app/Outcome.h"
#include "core/store/Catalogue.h"
#include "core/store/LoadCd.h"

#include <filesystem>

namespace kartotex {

// The name of a repair's backup of a catalogue file: "cdlist.idx" becomes "cdlist.idx.3.bak"
// for the repair that took the number 3. One repair's backups share its number, the first
// number for which neither name exists.
std::filesystem::path RepairBackupOf(const std::filesystem::path& file, unsigned number);

// Under the catalogue lock: keeps each entry the list file yields before its damage; a record
// whose block is damaged is written anew from the items that load and hang together
// (Record::AddItemThatHangsTogether), one with none of them is dropped; whole records found in
// bytes no listed block covers are listed again under their root's text, with " (obnoveno)"
// added while the name is taken. Both files are backed up completely and on disk, then replaced
// as a save in place replaces them, so the recovery completes a repair cut off half way; a
// failure before the data file is replaced leaves every file as it was. A catalogue the check
// calls sound is left untouched. The outcome's text says how many records were kept whole, how
// many items were lost, how many records were dropped or listed again, and names the backups;
// `progress` hears the percentage of entries read.
Outcome RepairCatalogue(const CataloguePaths& paths, const ProgressCallback& progress = {});

} // namespace kartotex
