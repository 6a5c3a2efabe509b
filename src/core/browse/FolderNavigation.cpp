/*
 * Keeps the folder list's place in a record as a path and a key, plus a stack of the levels left
 * behind. ShowFolderRoot starts at the first item's location, and Enter pushes or pops a level.
 * FillFolderList turns the rows RowsAt lists for the current path into entries. The separator
 * found by ShowFolderRoot is used for every path composed later; until it runs, paths are composed
 * with "/".
 */
#include "core/browse/FolderNavigation.h"

#include "core/browse/FormatSize.h"
#include "core/browse/ItemPath.h"

#include <cstdint>
#include <utility>

namespace kartotex {
namespace {

void EndWith(std::string& path, char separator) {
    if (path.empty() || path.back() != separator) {
        path += separator;
    }
}

FolderEntry EntryOf(const ItemView& item, std::size_t row) {
    FolderEntry entry;
    entry.text = item.displayText();
    entry.key = item.key();
    entry.image = item.image();
    entry.isFile = item.isFile();
    entry.row = row;
    entry.bytes = item.size();
    entry.size = FormatSize(item.size());
    entry.created = item.created();
    entry.accessed = item.accessed();
    entry.modified = item.modified();
    return entry;
}

} // namespace

// An empty table clears the path and the key but keeps the separator of the record shown before.
void FolderNavigation::ShowFolderRoot(const ItemTable& items) {
    history_.clear();
    if (items.ItemCount() == 0) {
        currentFolderPath_.clear();
        currentFolderKey_.clear();
        return;
    }
    // Records written on Windows hold locations with backslashes; they navigate with them.
    separator_ = PathSeparatorOf(items[0].location());
    // A location of "/mnt/cd" becomes the path "/mnt/cd/". Every path built later also ends with
    // the separator, since RowsAt is asked with such paths.
    currentFolderPath_ = items[0].location();
    EndWith(currentFolderPath_, separator_);
    currentFolderKey_ = items[0].key();
}

std::optional<std::vector<FolderEntry>>
FolderNavigation::FillFolderList(const Record& record) const {
    if (record.tree.NodeCount() == 0) {
        return std::nullopt;
    }
    const ItemTable& items = record.items;
    // Rows first, entries after: a folder can hold many thousands of entries, each made once,
    // in its place.
    const std::vector<std::uint32_t>& rows = items.RowsAt(currentFolderPath_);
    std::vector<std::uint32_t> folders;
    std::vector<std::uint32_t> files;
    files.reserve(rows.size());
    for (const std::uint32_t row : rows) {
        const ItemView item = items[row];
        // The shown folder's own row is left out when the rows listed at its path include it.
        if (item.isDeleted() || item.key() == currentFolderKey_) {
            continue;
        }
        (item.isFile() ? files : folders).push_back(row);
    }
    std::vector<FolderEntry> entries;
    entries.reserve(folders.size() + files.size() + 1);
    // Only a folder whose key is not "x 0" gets "..". That entry carries the key saved with the
    // last history level, or an empty key when the history is empty.
    if (currentFolderKey_ != "x 0") {
        FolderEntry up;
        up.text = "..";
        up.key = history_.empty() ? std::string() : history_.back().key;
        up.image = kClosedFolderImage;
        up.isUp = true;
        entries.push_back(std::move(up));
    }
    for (auto row = folders.rbegin(); row != folders.rend(); ++row) {
        entries.push_back(EntryOf(items[*row], *row));
    }
    for (const std::uint32_t row : files) {
        entries.push_back(EntryOf(items[row], row));
    }
    return entries;
}

bool FolderNavigation::Enter(const FolderEntry& entry, const ItemTable& items) {
    if (entry.isUp) {
        if (history_.empty()) {
            return false;
        }
        currentFolderPath_ = history_.back().path;
        currentFolderKey_ = history_.back().key;
        history_.pop_back();
        EndWith(currentFolderPath_, separator_);
        return true;
    }
    // A row outside the table falls back to the entry's display text.
    const std::string_view name =
        entry.row < items.ItemCount() ? items[entry.row].actualName() : entry.text;
    std::string path = currentFolderPath_;
    EndWith(path, separator_);
    const std::size_t above = path.size();
    path += name;
    EndWith(path, separator_);
    // A file is entered when it holds entries: an archive the scan read as a folder.
    if (entry.isFile && items.RowsAt(path).empty()) {
        return false;
    }
    // From "/mnt/cd/", entering "Music" pushes {"/mnt/cd/", old key} and moves to
    // "/mnt/cd/Music/"; going up restores both. On a false return nothing has changed.
    history_.push_back({path.substr(0, above), currentFolderKey_});
    currentFolderPath_ = std::move(path);
    currentFolderKey_ = entry.key;
    return true;
}

} // namespace kartotex
