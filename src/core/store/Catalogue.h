#pragma once
// The two catalogue files in the folder "data" of the data home: the list file names every
// stored record and says where its data lies; the data file holds the items of all records.

#include "core/store/CdList.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kartotex {

class CatalogueLock;

// Where a writer of the catalogue files lets others take part in its change.
struct CommitSteps {
    // Run once its copies are written, just before the step that makes the change take effect:
    // what must be on the disk before that step is awaited there.
    std::function<void()> beforeCommit;
    // Run once the change is in place for every reader and the writer will not take it back,
    // before the writer waits for the disk to hold it: what reads the change begins there. Not
    // run when the change never got there, nor by a writer that may still take it back then.
    std::function<void()> inPlace;
};

struct CataloguePaths {
    std::filesystem::path dataFolder;
    std::filesystem::path listFile; // data/cdlist.idx
    std::filesystem::path dataFile; // data/cddata.idx
    std::filesystem::path listCopy; // data/cdlist.$$$
    std::filesystem::path dataCopy; // data/cddata.$$$
    // data/cdlist.$$$.part: a list copy written without a data copy (a new name for a record) is
    // written here first and becomes the list copy only once it is complete and flushed, so a
    // list copy that stands alone is always complete.
    std::filesystem::path listDraft;
    std::filesystem::path lockFile; // data/kartotex.lock, held by whoever writes the catalogue
    // data/kartotex.db: the companion database of what the two files cannot hold of a record
    std::filesystem::path companion;
    // How long a writer waits for another one to finish before it gives up.
    std::chrono::milliseconds lockWait{5000};
};

CataloguePaths CataloguePathsIn(const std::filesystem::path& dataHome);

// The paths a replacement of the catalogue files works on: a list or data file that is a
// symbolic link is replaced at its target, and its copy lies beside the target.
CataloguePaths WithLinksFollowed(const CataloguePaths& paths);

enum class DataFilesCreation { Ready, FolderFailed, FilesFailed };

// Creates the folder "data", and in it the data file and the list file empty, where they are
// missing; existing files are not touched.
DataFilesCreation EnsureDataFiles(const CataloguePaths& paths);

// The end (a 0-based offset) of the block that ends last among the entries; entries whose
// position or length is not a whole number name no block. 0 for none.
std::uint64_t EndOfLastBlock(const std::vector<CdEntry>& entries);

// Whether every block the entries name starts at position 1 or later and ends inside a data
// file of `dataSize` bytes.
bool BlocksLieWithin(const std::vector<CdEntry>& entries, std::uint64_t dataSize);

// Whether the blocks the entries name follow one another in their order from the data file's
// first byte on, without gaps; `end` is then where the last one ends (0-based).
bool BlocksLieEndToEnd(const std::vector<CdEntry>& entries, std::uint64_t& end);

// The content of a list copy that a save in place left behind after it had replaced the data
// file and before it replaced the list file: there is no data copy, and the list copy is
// complete (it reads whole and every block it names lies inside the data file). None otherwise.
std::optional<std::string> PendingListCopy(const CataloguePaths& paths);

// The list that describes the data file now, in the file's order: the complete list copy that
// PendingListCopy finds, else the list file. What `list`, `show` and the check read; nothing is
// written.
CdListReadResult ReadCurrentCdList(const CataloguePaths& paths);

enum class ReplacementRecovery {
    NothingLeft, // no replacement was interrupted
    Finished,    // the new list took its place: the interrupted save is complete
    Discarded,   // the copies were removed: the catalogue is as it was before that save
    Failed,      // a copy could not be removed or renamed; a complete list copy is kept
};

// Finishes or discards a replacement of the catalogue files that a crash or a failure
// interrupted, so the list file and the data file agree: a complete list copy left alone (the
// data file was already replaced, or the list copy of a new name was finished) takes the list
// file's place; every other leftover copy, and any list draft, is removed. Runs under the catalogue
// lock, so no save that is still running is touched.
ReplacementRecovery FinishInterruptedReplacement(const CatalogueLock& lock,
                                                 const CataloguePaths& paths);

} // namespace kartotex
