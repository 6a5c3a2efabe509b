#include "core/scan/ScanFolder.h"

#include "core/archive/ArchiveListing.h"
#include "core/archive/ArchiveTree.h"
#include "core/base/Cp1250.h"
#include "core/base/DirectoryStream.h"
#include "core/base/FileBytes.h"
#include "core/base/Files.h"
#include "core/base/SaturatingAdd.h"
#include "core/base/TextRules.h"
#include "core/base/Utf8.h"
#include "core/scan/ArchiveRows.h"
#include "core/scan/FileTagReader.h"
#include "core/scan/ScanRows.h"
#include "core/scan/Schemes.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace kartotex {

LevelPlacement::Placement LevelPlacement::Place(bool isFolder, std::size_t row) const {
    if (isFolder && row != firstRow_) {
        return {firstRow_, true};
    }
    return {folderRow_, false};
}

namespace {

// Levels deeper than this give up their folder's descriptor while a sub-folder is walked and
// take it back through the sub-folder's "..", so no depth runs out of descriptors.
constexpr std::size_t kLevelsKeptOpen = 64;

constexpr unsigned kDateMask = STATX_BTIME | STATX_ATIME | STATX_MTIME;
constexpr int kNoFollow = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT;

// One entry of a folder listing; its name lies in the listing's block of names.
struct ListedEntry {
    std::size_t nameAt;
    std::size_t nameLength;
    unsigned char type; // d_type: DT_DIR, DT_UNKNOWN or another kind
};

// The entries of one folder, their names one after another in one block, each followed by a
// NUL as openat and statx take it, so a listing costs no allocation per entry.
struct Listing {
    std::string names;
    std::vector<ListedEntry> entries;
    bool complete = true;
};

// An entry on its visit: its name as the file system holds it and as text.
struct DirEntry {
    const char* bytes;
    std::string_view name;
    unsigned char type;
};

// The entries of the open `folder` without "." and "..", in the order the file system
// lists them. A listing that fails half way keeps what it read.
Listing ReadEntries(const FileDescriptor& folder) {
    Listing listed;
    // The listing closes its own copy of the descriptor; the walk keeps using the folder's.
    const DirectoryStream listing(FileDescriptor(::fcntl(folder.get(), F_DUPFD_CLOEXEC, 0)));
    if (!listing.valid()) {
        listed.complete = false;
        return listed;
    }
    errno = 0;
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            listed.entries.push_back({listed.names.size(), name.size(), entry->d_type});
            listed.names.append(name.data(), name.size() + 1);
        }
        errno = 0;
    }
    listed.complete = errno == 0;
    return listed;
}

FileDescriptor OpenFolderAt(const FileDescriptor& folder, const char* name) {
    return FileDescriptor(
        ::openat(folder.get(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// Bytes a non-folder entry adds to the folders above it: a regular file's length, a symbolic
// link's own length, nothing for other kinds.
std::uint64_t CountedSize(const struct statx& info) {
    return S_ISREG(info.stx_mode) || S_ISLNK(info.stx_mode) ? info.stx_size : 0;
}

class FolderWalker final {
  public:
    FolderWalker(Record& record, const WalkOptions& options, const FileTypeTable& fileTypes,
                 const std::atomic_bool* cancel, const FolderCallback& onFolder)
        : record_(record), options_(options), filter_(options.filter), cancel_(cancel),
          onFolder_(onFolder), tagReader_(options), builderTagReader_(options),
          rows_(record, fileTypes, &builderTagReader_) {}
    FolderWalker(const FolderWalker&) = delete;
    FolderWalker& operator=(const FolderWalker&) = delete;

    ScanFolderResult Walk(std::string_view place);

  private:
    struct Level {
        FileDescriptor fd; // none when the folder could not be opened, or while given up for depth
        bool givenUp = false;
        dev_t device = 0;
        ino_t inode = 0;
        std::string path; // the folder's location, as text; ends with "/"
        Listing listing;
        std::size_t next = 0;
        bool recording = true; // rows are made; false below a folder kept out by notSub
        std::string levelKey;  // the folder's key; empty for the place itself
        std::size_t folderRow = 0;
        std::size_t firstRow = 0;
        std::size_t filesKept = 0;
        std::optional<std::size_t> ownRow; // the folder's row, whose size the level fills in
        std::uint64_t size = 0;
    };

    bool Cancelled() const {
        return cancel_ != nullptr && cancel_->load(std::memory_order_relaxed);
    }

    void EnterLevel(FileDescriptor fd, std::string path, bool recording, std::string levelKey,
                    std::optional<std::size_t> ownRow);
    void FinishLevel();
    void Visit(const ListedEntry& listed);
    void VisitFolder(const DirEntry& entry, const struct statx* info);
    // `tagged` is the file opened for its tags; none when they are not read or it cannot be.
    void AddFile(const DirEntry& entry, const struct statx* info, FileDescriptor tagged);
    void AddArchiveEntries(const DirEntry& entry, std::size_t archiveRow);
    // Numbers and places the row of an entry of the current level, and orders it made.
    std::size_t AppendRow(const DirEntry& entry, bool isFolder, std::uint64_t size,
                          const struct statx* info, const TagTexts* tags);
    ScanFolderResult Finished();

    Record& record_;
    const WalkOptions& options_;
    const ScanFilter filter_;
    const std::atomic_bool* cancel_;
    const FolderCallback& onFolder_;
    FileTagReader tagReader_;
    FileTagReader builderTagReader_; // the builder's, on its thread
    bool handNextToBuilder_ = false;
    std::string nameText_; // the text of a name that is not UTF-8
    ScanRowPipeline rows_;
    std::size_t nextRow_ = 0; // the row the next kept entry gets
    std::vector<Level> levels_;
    ScanFolderResult result_;
};

ScanFolderResult FolderWalker::Finished() {
    result_.changedNames = rows_.Finish();
    result_.unreadableTags = tagReader_.unreadable() + builderTagReader_.unreadable();
    return std::move(result_);
}

ScanFolderResult FolderWalker::Walk(std::string_view place) {
    if (place.empty()) {
        return Finished(); // never taken for "/"
    }
    nextRow_ = record_.items.ItemCount();
    // The place itself is what the user chose, so a link naming it is followed.
    FileDescriptor fd(::open(std::string(place).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    std::string path = Utf8OrCp1250(place);
    if (!path.ends_with('/')) {
        path += '/';
    }
    EnterLevel(std::move(fd), std::move(path), true, {}, std::nullopt);
    while (!levels_.empty()) {
        if (Cancelled()) {
            result_.cancelled = true;
            return Finished();
        }
        Level& level = levels_.back();
        if (level.next == level.listing.entries.size()) {
            FinishLevel();
        } else {
            Visit(level.listing.entries[level.next++]);
        }
        rows_.SendWhenFull();
    }
    return Finished();
}

void FolderWalker::EnterLevel(FileDescriptor fd, std::string path, bool recording,
                              std::string levelKey, std::optional<std::size_t> ownRow) {
    if (onFolder_) {
        onFolder_(path);
    }
    Level level;
    level.path = std::move(path);
    level.recording = recording;
    level.levelKey = std::move(levelKey);
    level.folderRow = nextRow_ - 1;
    level.firstRow = nextRow_;
    level.ownRow = ownRow;
    if (recording) {
        rows_.batch().EnterFolder(level.path);
    }
    // Only a folder in the record can be missed; below a folder kept out, only sizes are lost.
    level.listing = fd.valid() ? ReadEntries(fd) : Listing{{}, {}, false};
    if (!level.listing.complete && recording) {
        ++result_.unreadableFolders;
    }
    level.fd = std::move(fd);
    levels_.push_back(std::move(level));
}

void FolderWalker::FinishLevel() {
    Level finished = std::move(levels_.back());
    levels_.pop_back();
    // Only a walked level can be noted, after all its sub-folders, so deeper folders come first.
    if (finished.recording && finished.filesKept == 0 && options_.ignoreEmpty &&
        !finished.levelKey.empty() && finished.levelKey != ItemKey(1)) {
        result_.EmptyFolderKeys.push_back(finished.levelKey);
    }
    if (finished.recording) {
        rows_.batch().LeaveFolder();
    }
    if (finished.ownRow) {
        rows_.batch().SetSize(*finished.ownRow, finished.size);
    }
    if (levels_.empty()) {
        result_.totalSize = finished.size;
    } else {
        Level& parent = levels_.back();
        parent.size = SaturatingAdd(parent.size, finished.size);
        if (parent.givenUp) {
            parent.givenUp = false;
            FileDescriptor fd = OpenFolderAt(finished.fd, "..");
            struct stat info {};
            if (fd.valid() && ::fstat(fd.get(), &info) == 0 && info.st_dev == parent.device &&
                info.st_ino == parent.inode) {
                parent.fd = std::move(fd);
            } else {
                // The folder moved away during the walk: the rest of it cannot be listed.
                parent.next = parent.listing.entries.size();
            }
        }
    }
}

void FolderWalker::Visit(const ListedEntry& listed) {
    const Level& level = levels_.back();
    const std::string_view bytes(level.listing.names.data() + listed.nameAt, listed.nameLength);
    const bool utf8 = IsUtf8(bytes);
    if (!utf8) {
        nameText_ = DecodeCp1250(bytes);
    }
    const DirEntry entry{bytes.data(), utf8 ? bytes : std::string_view(nameText_), listed.type};
    if (entry.type == DT_DIR && !level.recording) {
        VisitFolder(entry, nullptr); // below the recorded part a folder needs only its walk
        return;
    }
    const bool knownFile = entry.type != DT_DIR && entry.type != DT_UNKNOWN;
    const bool keptFile = knownFile && level.recording && filter_.Passes(entry.name);
    // A file that gets no row needs only its size.
    const bool mayKeep = knownFile ? keptFile : level.recording && filter_.Passes(entry.name);
    const unsigned mask = STATX_TYPE | STATX_SIZE | (knownFile && !keptFile ? 0u : kDateMask);
    // A file whose tags are read is opened first and looked at through its descriptor: one look
    // serves both its row and its reading, and it is the file that was opened.
    FileDescriptor tagged;
    if (mayKeep && level.fd.valid() && tagReader_.Reads(entry.name)) {
        if (entry.type == DT_REG) {
            tagged = OpenEntryAt(level.fd.get(), entry.bytes);
        } else if (entry.type == DT_UNKNOWN) {
            tagged = OpenRegularFileAt(level.fd.get(), entry.bytes);
        }
    }
    struct statx info {};
    bool statted = tagged.valid() && ::statx(tagged.get(), "", AT_EMPTY_PATH, mask, &info) == 0;
    if (!statted) {
        tagged = FileDescriptor();
        statted =
            level.fd.valid() && ::statx(level.fd.get(), entry.bytes, kNoFollow, mask, &info) == 0;
    } else if (!S_ISREG(info.stx_mode)) {
        tagged = FileDescriptor(); // something else took the name since it was listed
    }
    if (statted ? S_ISDIR(info.stx_mode) : entry.type == DT_DIR) {
        VisitFolder(entry, statted ? &info : nullptr);
        return;
    }
    if (statted) {
        levels_.back().size = SaturatingAdd(levels_.back().size, CountedSize(info));
    }
    if (mayKeep) {
        AddFile(entry, statted ? &info : nullptr, std::move(tagged));
    }
}

std::size_t FolderWalker::AppendRow(const DirEntry& entry, bool isFolder, std::uint64_t size,
                                    const struct statx* info, const TagTexts* tags) {
    const Level& level = levels_.back();
    const std::size_t row = nextRow_++;
    const LevelPlacement::Placement placement =
        LevelPlacement(level.folderRow, level.firstRow).Place(isFolder, row);
    rows_.batch().AddRow(isFolder ? RowOrder::Kind::AddFolder : RowOrder::Kind::AddFile, row,
                         placement.relativeRow, placement.firstSibling, entry.name, size, info,
                         tags);
    return row;
}

void FolderWalker::VisitFolder(const DirEntry& entry, const struct statx* info) {
    Level& level = levels_.back();
    FileDescriptor fd = level.fd.valid() ? OpenFolderAt(level.fd, entry.bytes) : FileDescriptor();
    std::string path;
    path.reserve(level.path.size() + entry.name.size() + 1);
    path.append(level.path).append(entry.name) += '/';
    std::string key;
    std::optional<std::size_t> row;
    if (level.recording) {
        row = AppendRow(entry, true, 0, info, nullptr);
        key = ItemKey(*row);
    }
    if (fd.valid() && levels_.size() >= kLevelsKeptOpen) {
        struct stat own {};
        if (::fstat(level.fd.get(), &own) == 0) {
            level.device = own.st_dev;
            level.inode = own.st_ino;
            level.givenUp = true;
            level.fd.Close();
        }
    }
    const bool recording = level.recording && !options_.notSub;
    EnterLevel(std::move(fd), std::move(path), recording, std::move(key), row);
}

void FolderWalker::AddFile(const DirEntry& entry, const struct statx* info, FileDescriptor tagged) {
    const bool read = tagReader_.Reads(entry.name);
    const std::uint64_t length = tagged.valid() ? info->stx_size : 0;
    // Reading a file's tags through TagLib costs many times its walk: every other such file is
    // left to the builder's thread, so that both threads read.
    bool handOver = false;
    if (read && tagReader_.ReadsWhole(entry.name)) {
        handOver = handNextToBuilder_;
        handNextToBuilder_ = !handNextToBuilder_;
    }
    const TagTexts* tags =
        read && !handOver ? tagReader_.Read(tagged.get(), length, entry.name) : nullptr;
    const std::size_t row =
        AppendRow(entry, false, info != nullptr ? CountedSize(*info) : 0, info, tags);
    if (handOver) {
        rows_.batch().ReadByBuilder(std::move(tagged), length);
    }
    ++levels_.back().filesKept;
    if (options_.archives && info != nullptr && S_ISREG(info->stx_mode) &&
        IsArchiveName(entry.name)) {
        AddArchiveEntries(entry, row);
    }
}

void FolderWalker::AddArchiveEntries(const DirEntry& entry, std::size_t archiveRow) {
    const Level& level = levels_.back();
    // Never blocks on a pipe put in the file's place since it was looked at; only a regular
    // file is listed.
    const FileDescriptor file =
        level.fd.valid() ? OpenEntryAt(level.fd.get(), entry.bytes) : FileDescriptor();
    struct stat opened {};
    ArchiveTree tree;
    const ArchiveListingEnd end =
        file.valid() && ::fstat(file.get(), &opened) == 0 && S_ISREG(opened.st_mode)
            ? ListArchiveFile(
                  file.get(), [&tree](const ArchiveEntry& listed) { return tree.Add(listed); },
                  cancel_)
            : ArchiveListingEnd::Broken;
    if (end == ArchiveListingEnd::Cancelled) {
        return; // the walk sees the flag next
    }
    if (end == ArchiveListingEnd::Broken || tree.leftOut() > 0) {
        ++result_.unreadableArchives;
    }
    tree.Finish();
    const ArchiveRowsTarget target{rows_, nextRow_, filter_, options_.ignoreEmpty,
                                   result_.EmptyFolderKeys};
    AddArchiveRows(tree, archiveRow, std::string(level.path).append(entry.name), target);
}

} // namespace

ScanFolderResult ScanFolder(Record& record, std::string_view place, const WalkOptions& options,
                            const FileTypeTable& fileTypes, const std::atomic_bool* cancel,
                            const FolderCallback& onFolder) {
    FolderWalker walker(record, options, fileTypes, cancel, onFolder);
    return walker.Walk(place);
}

} // namespace kartotex
