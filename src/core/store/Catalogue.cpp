/*
 * Places the catalogue files under the data home, creates them when missing, and checks where the
 * list's blocks lie in the data file. It also finishes or discards a replacement of the two files
 * that stopped midway. A replacement leaves copies beside its targets, and whether a data copy is
 * still present decides which list describes the data file: the old list file or a complete list
 * copy. PendingListCopy makes that choice for both ReadCurrentCdList and
 * FinishInterruptedReplacement, always on paths with links followed.
 */
#include "core/store/Catalogue.h"

#include "core/base/Files.h"
#include "core/base/SaturatingAdd.h"
#include "core/store/CatalogueLock.h"

#include <algorithm>

namespace kartotex {
namespace {

bool NamesABlock(const CdEntry& entry) {
    // A position or length line that did not read as a whole number is kNotWholeNumber, and such
    // an entry names no block.
    return entry.position != kNotWholeNumber && entry.length != kNotWholeNumber;
}

bool EndsWithLineEnd(const std::string& bytes) {
    // A list copy cut off in the middle of a line fails this; an empty one passes.
    return bytes.empty() || bytes.back() == '\n' || bytes.back() == '\r';
}

bool Exists(const std::filesystem::path& file) {
    std::error_code error;
    // symlink_status makes a dangling link count as present, while a failure to stat it reads as
    // missing.
    return std::filesystem::exists(std::filesystem::symlink_status(file, error));
}

bool Removed(const std::filesystem::path& file) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
    // Success is judged by the file being gone afterwards, so a file that was already missing
    // counts as removed.
    return !Exists(file);
}

std::filesystem::path DraftOf(const std::filesystem::path& copy) {
    std::filesystem::path draft = copy;
    draft += ".part";
    return draft;
}

} // namespace

CataloguePaths CataloguePathsIn(const std::filesystem::path& dataHome) {
    CataloguePaths paths;
    paths.dataFolder = dataHome / "data";
    paths.listFile = paths.dataFolder / "cdlist.idx";
    paths.dataFile = paths.dataFolder / "cddata.idx";
    paths.listCopy = TemporaryCopyOf(paths.listFile);
    paths.dataCopy = TemporaryCopyOf(paths.dataFile);
    paths.listDraft = DraftOf(paths.listCopy);
    paths.lockFile = paths.dataFolder / "kartotex.lock";
    paths.companion = paths.dataFolder / "kartotex.db";
    return paths;
}

CataloguePaths WithLinksFollowed(const CataloguePaths& paths) {
    CataloguePaths followed = paths;
    followed.listFile = ReplacementTarget(paths.listFile);
    followed.dataFile = ReplacementTarget(paths.dataFile);
    // Copies move beside the target only when the link resolved to another path; only the list has
    // a draft.
    if (followed.listFile != paths.listFile) {
        followed.listCopy = TemporaryCopyOf(followed.listFile);
        followed.listDraft = DraftOf(followed.listCopy);
    }
    if (followed.dataFile != paths.dataFile) {
        followed.dataCopy = TemporaryCopyOf(followed.dataFile);
    }
    return followed;
}

DataFilesCreation EnsureDataFiles(const CataloguePaths& paths) {
    std::error_code error;
    std::filesystem::create_directories(paths.dataFolder, error);
    // The result of create_directories is not used: the folder standing afterwards is what counts,
    // so an existing folder passes.
    if (!std::filesystem::is_directory(paths.dataFolder, error)) {
        return DataFilesCreation::FolderFailed;
    }
    // Both files are attempted even when the first fails.
    const bool data = EnsureFileExists(paths.dataFile);
    const bool list = EnsureFileExists(paths.listFile);
    return data && list ? DataFilesCreation::Ready : DataFilesCreation::FilesFailed;
}

std::uint64_t EndOfLastBlock(const std::vector<CdEntry>& entries) {
    std::int64_t end = 0;
    for (const CdEntry& entry : entries) {
        if (NamesABlock(entry)) {
            // Positions are 1-based: position 1 with length 10 ends at offset 10. SaturatingAdd
            // keeps a huge length from overflowing.
            end = std::max(end, SaturatingAdd(entry.position - 1, entry.length));
        }
    }
    return static_cast<std::uint64_t>(end);
}

bool BlocksLieWithin(const std::vector<CdEntry>& entries, std::uint64_t dataSize) {
    return std::all_of(
               entries.begin(), entries.end(),
               [](const CdEntry& entry) { return !NamesABlock(entry) || entry.position >= 1; }) &&
           EndOfLastBlock(entries) <= dataSize;
}

bool BlocksLieEndToEnd(const std::vector<CdEntry>& entries, std::uint64_t& end) {
    std::int64_t reached = 0;
    for (const CdEntry& entry : entries) {
        // Each entry must name a block starting where the previous one ended: (1,10) then (11,5)
        // reach 15, but (1,10) then (12,5) fail. An empty list gives 0, and `end` is left
        // untouched on failure.
        if (!NamesABlock(entry) || entry.position - 1 != reached) {
            return false;
        }
        reached = SaturatingAdd(reached, entry.length);
    }
    end = static_cast<std::uint64_t>(reached);
    return true;
}

std::optional<std::string> PendingListCopy(const CataloguePaths& paths) {
    const CataloguePaths followed = WithLinksFollowed(paths);
    if (Exists(followed.dataCopy)) {
        return std::nullopt; // the data file was not replaced: the list file describes it
    }
    FileContent copy = ReadWholeFile(followed.listCopy);
    std::error_code error;
    const std::uintmax_t dataSize = std::filesystem::file_size(followed.dataFile, error);
    // A missing data file, an unreadable copy, or a copy not ending in a line end means no
    // complete copy.
    if (!copy.read() || error || !EndsWithLineEnd(copy.bytes)) {
        return std::nullopt;
    }
    const CdListReadResult list = ParseCdList(copy.bytes);
    // The copy must parse as Sound and every block it names must fit the data file as it stands
    // now.
    if (list.state != StoredFileState::Sound || !BlocksLieWithin(list.entries, dataSize)) {
        return std::nullopt;
    }
    return std::move(copy.bytes);
}

CdListReadResult ReadCurrentCdList(const CataloguePaths& paths) {
    if (const std::optional<std::string> pending = PendingListCopy(paths)) {
        return ParseCdList(*pending);
    }
    // Otherwise the list file, in file order and unsorted.
    return ReadCdListInFileOrder(paths.listFile);
}

ReplacementRecovery FinishInterruptedReplacement(const CatalogueLock& /*held*/,
                                                 const CataloguePaths& paths) {
    const CataloguePaths followed = WithLinksFollowed(paths);
    // A draft may have been cut off anywhere: it is never taken.
    const bool draftLeft = Exists(followed.listDraft);
    // If the draft cannot be removed, no other copy is touched.
    if (draftLeft && !Removed(followed.listDraft)) {
        return ReplacementRecovery::Failed;
    }
    const bool dataCopyLeft = Exists(followed.dataCopy);
    const bool listCopyLeft = Exists(followed.listCopy);
    if (dataCopyLeft) {
        // The data file was not replaced yet, so the old list file still describes it.
        const bool dataRemoved = Removed(followed.dataCopy);
        const bool listRemoved = Removed(followed.listCopy);
        // Both removals are attempted before the result is judged.
        return dataRemoved && listRemoved ? ReplacementRecovery::Discarded
                                          : ReplacementRecovery::Failed;
    }
    if (!listCopyLeft) {
        // With no list copy, the outcome is Discarded only when a draft was removed.
        return draftLeft ? ReplacementRecovery::Discarded : ReplacementRecovery::NothingLeft;
    }
    // A list copy failing PendingListCopy's checks is incomplete and falls through to removal.
    if (PendingListCopy(paths)) {
        // A complete copy is the only description of the data file now: it is never removed.
        return ReplaceFileByCopy(followed.listFile, followed.listCopy) == Replacement::NotDone
                   ? ReplacementRecovery::Failed
                   : ReplacementRecovery::Finished;
    }
    return Removed(followed.listCopy) ? ReplacementRecovery::Discarded
                                      : ReplacementRecovery::Failed;
}

} // namespace kartotex
