#include "core/app/FilesByPath.h"

#include "core/app/CompareFiles.h"

#include <algorithm>
#include <functional>

namespace kartotex {
namespace {

std::uint64_t FolderHash(std::string_view folder) {
    return std::hash<std::string_view>()(folder);
}

// The files of a folder come in runs (a record lists a folder's files together): a new run
// starts where the folder differs from the file's before.
bool SameFolder(std::string_view x, std::string_view y) {
    return (x.data() == y.data() && x.size() == y.size()) || x == y;
}

std::size_t RunCount(const std::vector<ComparedFile>& files) {
    std::size_t runs = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        runs += i == 0 || !SameFolder(files[i].folder, files[i - 1].folder) ? 1 : 0;
    }
    return runs;
}

} // namespace

FilesByPath::FilesByPath(const std::vector<ComparedFile>& files) : byFolder_(RunCount(files)) {
    // Each file's folder by number, its text looked up once a run.
    std::vector<std::uint32_t> folderOf(files.size());
    std::vector<std::uint32_t> counts;
    for (std::uint32_t i = 0; i < files.size(); ++i) {
        if (i > 0 && SameFolder(files[i].folder, files[i - 1].folder)) {
            folderOf[i] = folderOf[i - 1];
            ++counts[folderOf[i]];
            continue;
        }
        const std::string_view folder = files[i].folder;
        const std::uint64_t hash = FolderHash(folder);
        const std::optional<std::uint32_t> known = byFolder_.Find(hash, [&](std::uint32_t number) {
            return files[folders_[number].begin].folder == folder;
        });
        if (known) {
            folderOf[i] = *known;
            ++counts[*known];
        } else {
            folderOf[i] = static_cast<std::uint32_t>(folders_.size());
            byFolder_.Add(hash, folderOf[i]);
            folders_.push_back(
                {i, 0}); // begin names a file of the folder until the ranges are laid
            counts.push_back(1);
        }
    }
    // The files laid out folder by folder, in their order, then each folder's sorted by name
    // (equal names, which a damaged record may hold, in their order).
    std::uint32_t at = 0;
    for (std::size_t number = 0; number < folders_.size(); ++number) {
        folders_[number] = {at, at};
        at += counts[number];
    }
    order_.resize(files.size());
    for (std::uint32_t i = 0; i < files.size(); ++i) {
        order_[folders_[folderOf[i]].end++] = i;
    }
    const auto byName = [&](std::uint32_t x, std::uint32_t y) {
        return files[x].name < files[y].name || (files[x].name == files[y].name && x < y);
    };
    for (const Folder& folder : folders_) {
        std::sort(order_.begin() + folder.begin, order_.begin() + folder.end, byName);
    }
}

std::optional<std::uint32_t> FilesByPath::FolderOf(const std::vector<ComparedFile>& files,
                                                   std::string_view folder) const {
    return byFolder_.Find(FolderHash(folder), [&](std::uint32_t number) {
        return files[order_[folders_[number].begin]].folder == folder;
    });
}

std::uint32_t FilesByPath::LowerBound(const std::vector<ComparedFile>& files, const Folder& folder,
                                      std::string_view name) const {
    const auto found = std::lower_bound(
        order_.begin() + folder.begin, order_.begin() + folder.end, name,
        [&](std::uint32_t i, std::string_view sought) { return files[i].name < sought; });
    return static_cast<std::uint32_t>(found - order_.begin());
}

std::optional<std::uint32_t> FilesByPath::Find(const std::vector<ComparedFile>& files,
                                               std::string_view folder,
                                               std::string_view name) const {
    const std::optional<std::uint32_t> number = FolderOf(files, folder);
    if (!number) {
        return std::nullopt;
    }
    const Folder& found = folders_[*number];
    const std::uint32_t at = LowerBound(files, found, name);
    return at < found.end && files[order_[at]].name == name ? std::optional(order_[at])
                                                            : std::nullopt;
}

FilesByPath::OrderedWalk::OrderedWalk(const FilesByPath& index,
                                      const std::vector<ComparedFile>& files)
    : index_(index), files_(files) {
    cursors_.reserve(index.folders_.size());
    for (const Folder& folder : index.folders_) {
        cursors_.push_back(folder.begin);
    }
}

void FilesByPath::OrderedWalk::Enter(std::string_view folder) {
    entered_ = true;
    current_ = folder;
    folder_ = index_.FolderOf(files_, folder);
    if (folder_) {
        begin_ = index_.folders_[*folder_].begin;
        end_ = index_.folders_[*folder_].end;
    }
}

std::uint32_t FilesByPath::OrderedWalk::Seek(std::string_view name) {
    std::uint32_t& cursor = cursors_[*folder_];
    // Every file before the cursor sorts before the name sought last; a name that does not
    // follow them is searched for.
    if (cursor > begin_ && !(Name(cursor - 1) < name)) {
        cursor = index_.LowerBound(files_, index_.folders_[*folder_], name);
        return cursor;
    }
    while (cursor < end_ && Name(cursor) < name) {
        ++cursor;
    }
    return cursor;
}

std::string_view FilesByPath::OrderedWalk::Name(std::uint32_t at) const {
    return files_[index_.order_[at]].name;
}

} // namespace kartotex
