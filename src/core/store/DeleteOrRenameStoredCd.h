#pragma once
// Deleting a stored record from both catalogue files, and giving one a new name in the list file.
// Both work only on a list file that reads whole and whose blocks lie end to end in the data file
// in its order: on any other the dropped block or the rewritten entry could cut or misname other
// records, so nothing is written.

#include "core/store/Catalogue.h"
#include "core/store/CatalogueLock.h"

#include "core/store/CdList.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace kartotex {

enum class RecordChangeOutcome {
    Done,
    NotStored,        // no entry of that name in the list file
    CatalogueDamaged, // the list file cannot be read or is damaged, or its blocks do not lie end
                      // to end in the data file; nothing is written
    NameRefused,      // the caller's check refused the new name; nothing is written
    WriteFailed,      // the catalogue files are unchanged
    ListPending,      // the data file was replaced, the list file not yet; its complete copy is
                      // what readers see, and the next recovery puts it in place
    NotConfirmed,     // done, but the system did not confirm that it reached the disk
};

// Removes the entry of the record named `name` (matched exactly, else ignoring letter case) and
// its block: the data file loses the block (and, after the last block, any unused bytes behind
// it), later entries' positions are lowered by its length and written with a blank before and
// after the digits. Both files are replaced through their flushed copies, the data file first.
// The caller holds the lock and has let the recovery finish any earlier replacement.
// `steps.beforeCommit` runs once both copies are written, before the data file is replaced;
// `steps.inPlace` once the list copy is the list, before its folder is flushed.
RecordChangeOutcome DeleteStoredCd(const CatalogueLock& lock, const CataloguePaths& paths,
                                   const std::string& name, const CommitSteps& steps = {});

// Writes `newName` in place of the name line of the record named `name` (matched exactly, else
// ignoring letter case); every other line stays as it was, and the data file is not touched.
// The list's copy becomes the list copy only once it is complete and flushed (see listDraft).
// `acceptsNewName` is asked with the list's entries and the one to be renamed before anything is
// written; it refuses a new name that the list file cannot hold (a line break would split it).
// `steps.beforeCommit` runs once the draft is flushed, before it becomes the list copy;
// `steps.inPlace` once the list copy is the list, before its folder is flushed.
using NewNameCheck = std::function<bool(const std::vector<CdEntry>& entries, std::size_t renamed)>;
RecordChangeOutcome RenameStoredCd(const CatalogueLock& lock, const CataloguePaths& paths,
                                   const std::string& name, const std::string& newName,
                                   const NewNameCheck& acceptsNewName,
                                   const CommitSteps& steps = {});

} // namespace kartotex
