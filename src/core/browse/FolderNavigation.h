#pragma once
// The folder list of the main window: which folder it shows, the folders above it, and the
// entries of the shown folder.

#include "core/store/Record.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kartotex {

struct FolderEntry {
    std::string text; // the item's display text, or ".."
    std::string key;  // the item's key; for ".." the key of the folder one level up
    std::int16_t image = 0;
    bool isFile = false;
    bool isUp = false; // the ".." entry
    std::size_t row = 0;
    std::uint64_t bytes = 0; // the size the size text shows
    std::string size, created, accessed, modified;
};

class FolderNavigation final {
  public:
    // Back to the record root with an empty history.
    void ShowFolderRoot(const ItemTable& items);

    // The entries of the current folder: ".." first below the root, then the sub-folders in
    // reverse row order, then the files in row order. None when the record has no node.
    std::optional<std::vector<FolderEntry>> FillFolderList(const Record& record) const;

    // Enters a folder entry or goes up for "..". The new path is composed from the folder's
    // actual name, so a renamed folder still lists its children. A file entry is entered only
    // when rows lie in it (an archive read as a folder); else false.
    bool Enter(const FolderEntry& entry, const ItemTable& items);

    const std::string& CurrentFolderPath() const { return currentFolderPath_; }
    const std::string& CurrentFolderKey() const { return currentFolderKey_; }
    std::size_t HistoryDepth() const { return history_.size(); }

  private:
    struct Level {
        std::string path;
        std::string key;
    };
    std::string currentFolderPath_;
    std::string currentFolderKey_;
    char separator_ = '/';
    std::vector<Level> history_; // FolderHistory: the folders above, outermost first
};

} // namespace kartotex
