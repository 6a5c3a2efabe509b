#pragma once
// The walk of a scan: one depth-first pass over the scanned place that appends a row and a tree
// node for every sub-folder and every file the filter keeps, and sums the sizes of all files
// below every folder on the way.

#include "core/filetypes/FileTypeTable.h"
#include "core/store/Record.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kartotex {

struct WalkOptions {
    std::vector<std::string> filter; // entries of the filter list, in list order
    bool mp3 = true;                 // read the tags of names ending with "mp3"
    bool notSub = false;             // sub-folders of the place get rows, nothing below them
    bool ignoreEmpty = true;         // note folders without kept files for pruning
    bool archives = false;           // list the entries of archive files as their children
    // With `mp3`: also the tags of every audio format TagLib reads (AudioTags), ID3v2 first.
    bool allTags = false;
};

// Told the location of every folder as its walk begins (ending with "/").
using FolderCallback = std::function<void(std::string_view folderPath)>;

struct ScanFolderResult {
    std::uint64_t totalSize = 0; // bytes of every file below the place at any depth, kept or not
    // Walked folders that kept no file, deeper ones before the folders holding them and earlier
    // sub-folders before later ones. Never the place itself nor "x 1".
    std::vector<std::string> EmptyFolderKeys;
    // Recorded names the catalogue cannot hold as they read (characters the code page lacks,
    // or the separator letters ţ and ˙), so they are stored with "?".
    std::size_t changedNames = 0;
    // Folders, the place included, whose entries could not be listed, in or below the record.
    std::size_t unreadableFolders = 0;
    // Archives whose listing stopped at damage, encryption or a bound, keeping what came before.
    std::size_t unreadableArchives = 0;
    // Audio files whose tags could not be read (a broken file), when all tags are read.
    std::size_t unreadableTags = 0;
    bool cancelled = false;
};

// Where one folder level puts each entry it keeps. A file, and a sub-folder that is the level's
// first kept entry, go last under the folder ("4"); every later sub-folder goes first beside the
// level's first entry ("0"), so sub-folders show in the reverse of the listing order.
class LevelPlacement final {
  public:
    LevelPlacement(std::size_t folderRow, std::size_t firstRow)
        : folderRow_(folderRow), firstRow_(firstRow) {}

    struct Placement {
        std::size_t relativeRow;
        bool firstSibling; // relationship "0"; else "4"
    };
    Placement Place(bool isFolder, std::size_t row) const;

  private:
    std::size_t folderRow_;
    std::size_t firstRow_;
};

// Walks `place` (the bytes of its path) below the record's last row (the root row the scan run
// made). Entries follow in the order the file system lists them; symbolic links are never
// followed and count as files of their own size; a folder that cannot be listed keeps its row
// without children. Names and locations are UTF-8: a name that is not UTF-8 reads as the code
// page of the catalogue (Utf8OrCp1250), so it is stored with the bytes it has on the medium.
// `cancel` is read between entries; a cancelled walk leaves the record half built.
ScanFolderResult ScanFolder(Record& record, std::string_view place, const WalkOptions& options,
                            const FileTypeTable& fileTypes,
                            const std::atomic_bool* cancel = nullptr,
                            const FolderCallback& onFolder = {});

} // namespace kartotex
