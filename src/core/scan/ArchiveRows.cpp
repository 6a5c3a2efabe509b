/*
 * Turns a finished ArchiveTree into record rows by a depth-first walk that uses an explicit stack
 * of open folders instead of recursion. Each open folder keeps its LevelPlacement, the next child
 * to visit and its path. EnterFolder and LeaveFolder on the batch bracket every folder's rows.
 * Rows are numbered from target.nextRow in visiting order, so a folder's row comes before its
 * entries'. Header times are packed into a statx in which only the times told have their mask bit
 * set.
 */
#include "core/scan/ArchiveRows.h"

#include "core/scan/ScanFolder.h"

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <utility>

namespace kartotex {
namespace {

void SetTime(struct statx& info, unsigned bit, statx_timestamp& field,
             const std::optional<std::int64_t>& seconds) {
    if (seconds) {
        // A time the header lacks leaves its bit clear, so it is not taken for the epoch.
        info.stx_mask |= bit;
        field.tv_sec = *seconds;
    }
}

// The times an entry's header told, as the rows take the times of a file on the disk.
struct statx TimesOf(const ArchiveTree::Node& node) {
    struct statx info {};
    SetTime(info, STATX_BTIME, info.stx_btime, node.created);
    SetTime(info, STATX_ATIME, info.stx_atime, node.accessed);
    SetTime(info, STATX_MTIME, info.stx_mtime, node.modified);
    return info;
}

// A folder of the archive whose entries are being made.
struct OpenFolder {
    std::uint32_t node;
    LevelPlacement placement;
    std::uint32_t next; // the child whose row comes next
    std::string path;   // its location, ending with "/"
    std::string key;    // its row's key; empty for the archive itself
    std::size_t filesKept = 0;
};

} // namespace

void AddArchiveRows(const ArchiveTree& tree, std::size_t archiveRow, const std::string& archivePath,
                    const ArchiveRowsTarget& target) {
    std::vector<OpenFolder> folders;
    // open pushes onto `folders`, which can reallocate, so the loop takes folders.back() afresh
    // each round and uses no `folder` reference after calling open.
    const auto open = [&](std::uint32_t node, std::size_t row, std::string path, std::string key) {
        target.rows.batch().EnterFolder(path);
        folders.push_back({node, LevelPlacement(row, target.nextRow), tree[node].firstChild,
                           std::move(path), std::move(key)});
    };
    // The archive's own row, archiveRow, is made before this call; its empty key keeps it from
    // ever being noted as an empty folder.
    open(ArchiveTree::kRoot, archiveRow, archivePath + '/', {});
    while (!folders.empty()) {
        OpenFolder& folder = folders.back();
        if (folder.next == ArchiveTree::kNone) {
            target.rows.batch().LeaveFolder();
            // filesKept counts only files directly inside, so a folder that holds only subfolders,
            // even ones with files, is noted as empty.
            if (folder.filesKept == 0 && target.ignoreEmpty && !folder.key.empty()) {
                target.emptyFolderKeys.push_back(std::move(folder.key));
            }
            folders.pop_back();
            continue;
        }
        const ArchiveTree::Node& entry = tree[folder.next];
        const std::uint32_t node = folder.next;
        folder.next = entry.nextSibling;
        // Folders bypass the filter and always get a row; only files can be dropped.
        if (!entry.isFolder && !target.filter.Passes(entry.name)) {
            continue;
        }
        const std::size_t row = target.nextRow++;
        const LevelPlacement::Placement placement = folder.placement.Place(entry.isFolder, row);
        const struct statx times = TimesOf(entry);
        target.rows.batch().AddRow(
            entry.isFolder ? RowOrder::Kind::AddFolder : RowOrder::Kind::AddFile, row,
            placement.relativeRow, placement.firstSibling, entry.name, entry.size, &times, nullptr);
        if (entry.isFolder) {
            // The new folder's key is the key of the row just made, and its path extends the
            // parent's: "…/a.zip/" and "x" give "…/a.zip/x/".
            open(node, row, folder.path + entry.name + '/', ItemKey(row));
        } else {
            ++folder.filesKept;
        }
        // Checked after each row, so the pipeline can pass on a full batch in the middle of a
        // folder.
        target.rows.SendWhenFull();
    }
}

} // namespace kartotex
