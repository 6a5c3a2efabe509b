#pragma once
// Writing the record in memory to the catalogue: as a new record appended to both files, or in
// place of its stored block through the files' temporary copies.

#include "core/store/Catalogue.h"
#include "core/store/CatalogueLock.h"
#include "core/store/ItemTable.h"
#include "core/store/LoadCd.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kartotex {

enum class SaveOutcome {
    Saved,
    NameHasLineBreak, // the name would break the list file
    NotStored,        // saving in place: no entry of that name in the list file
    CatalogueDamaged, // the list file is damaged, or a block it names lies outside the data
                      // file; nothing is written, so nothing unreadable is overwritten
    WriteFailed,      // the catalogue files are unchanged
    ListPending,      // saving in place: the data file was replaced, the list file not yet; its
                      // complete copy is left for the next recovery to put in place
    NotConfirmed,     // written, but the system did not confirm that it reached the disk
};

// Appends the record's entry (numbers with a blank before and after) to the list file and its
// items to the data file, right behind the last listed block: unused bytes that an interrupted
// save left there are cut off first. The caller holds the lock and has checked the name.
// `steps.beforeCommit` runs once the block is on the disk, before the list names it. The entry
// is taken back when the list cannot be flushed, so `steps.inPlace` runs only once it is.
SaveOutcome StoreNewRecord(const CatalogueLock& lock, const CataloguePaths& paths,
                           const std::string& name, const ItemTable& items,
                           const ProgressCallback& progress = {}, const CommitSteps& steps = {});

// Rewrites the data file with the record's new block in place of its old one and the list file
// with its new length and item count and the positions of every later record moved; both
// through their temporary copies, the data file replaced first. Rows unchanged since they were
// read from or saved to this block, in the data file as it still is, are copied from it. The
// rows are only read, so the save may run on another thread than the one that shows them; once
// saved, `rowsWrittenTo` (when given) is the block the live rows now lie in, which the rows' own
// thread records with ItemTable::AnchorToBlock. The caller holds the lock and has let the
// recovery finish any earlier replacement. `steps.beforeCommit` runs once both copies are
// written, before the data file is replaced; `steps.inPlace` once the list copy is the list,
// before its folder is flushed.
SaveOutcome SaveInPlace(const CatalogueLock& lock, const CataloguePaths& paths,
                        const std::string& name, const ItemTable& items,
                        const ProgressCallback& progress = {},
                        std::optional<StoredBlock>* rowsWrittenTo = nullptr,
                        const CommitSteps& steps = {});

// Copies `count` bytes from the source's position to the target's, counted in pieces of 64,000,
// 32,000, 1,000 and then single bytes: `beforePiece` is told the bytes copied so far before each
// piece. The bytes move inside the kernel in transfers of many pieces. False on a read or write
// failure, or when the source ends first.
bool CopyBlockInCountedPieces(int sourceFd, int targetFd, std::uint64_t count,
                              const std::function<void(std::uint64_t copied)>& beforePiece = {});

} // namespace kartotex
