/*
 * Finds a folder of a record by a path and lists folders with the bytes below them. Both rely only
 * on SpaceTree's live children, so deleted items are never matched or listed. FindFolder walks
 * down from the record's first root one name at a time. FolderUsages walks the folders below a
 * start row depth first and emits each one after all its subfolders, using the sums SpaceTree has
 * already made.
 */
#include "core/space/DiskUsage.h"

#include "core/browse/ItemPath.h"

namespace kartotex {
namespace {

// Only folders match, and the first child in tree order with that exact name wins; names are
// compared as stored.
std::optional<std::size_t> ChildFolderNamed(const SpaceTree& space, std::size_t folder,
                                            std::string_view name) {
    for (const std::uint32_t child : space.ChildrenOf(folder)) {
        const ItemView item = space.record().items[child];
        if (!item.isFile() && item.actualName() == name) {
            return child;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::size_t> FindFolder(const SpaceTree& space, std::string_view path) {
    if (space.Roots().empty()) {
        return std::nullopt;
    }
    std::size_t folder = space.Roots().front();
    const ItemView root = space.record().items[folder];
    const char separator = PathSeparatorOf(root.location());
    std::string rootPath = ItemPathOnMedium(root);
    // Trailing separators are dropped, so a root path "/mnt/cd/" becomes "/mnt/cd", but a lone "/"
    // is kept.
    while (rootPath.size() > 1 && rootPath.back() == separator) {
        rootPath.pop_back();
    }
    // The root's path is stripped only at a name boundary: with root "/mnt/cd", "/mnt/cd/music"
    // leaves "/music", while "/mnt/cdrom" is left whole and looked up as the names "mnt" and
    // "cdrom" below the root.
    if (path.starts_with(rootPath) &&
        (path.size() == rootPath.size() || path[rootPath.size()] == separator ||
         rootPath.ends_with(separator))) {
        path.remove_prefix(rootPath.size());
    }
    const auto isSeparator = [separator](char c) { return c == '/' || c == separator; };
    while (!path.empty()) {
        // Leading and repeated separators are skipped, so "a//b/" names the same folder as "a/b".
        if (isSeparator(path.front())) {
            path.remove_prefix(1);
            continue;
        }
        std::size_t end = 0;
        while (end < path.size() && !isSeparator(path[end])) {
            ++end;
        }
        const std::optional<std::size_t> child =
            ChildFolderNamed(space, folder, path.substr(0, end));
        if (!child) {
            return std::nullopt;
        }
        folder = *child;
        path.remove_prefix(end);
    }
    return folder;
}

std::vector<FolderUsage> FolderUsages(const SpaceTree& space, std::size_t start,
                                      std::optional<std::size_t> maxDepth) {
    std::vector<FolderUsage> usages;
    // A folder is listed when all it holds has been: each waits on the stack with its children
    // still to visit.
    struct Visit {
        std::size_t row;
        std::size_t depth;
        std::vector<std::uint32_t> folders;
        std::size_t next = 0;
    };
    const auto subfolders = [&space](std::size_t row) {
        std::vector<std::uint32_t> folders;
        for (const std::uint32_t child : space.ChildrenOf(row)) {
            if (!space.record().items[child].isFile()) {
                folders.push_back(child);
            }
        }
        return folders;
    };
    std::vector<Visit> stack;
    stack.push_back({start, 0, subfolders(start)});
    while (!stack.empty()) {
        // The reference is used only before the push below, since a push may reallocate the stack.
        Visit& visit = stack.back();
        if (visit.next < visit.folders.size()) {
            const std::size_t child = visit.folders[visit.next++];
            const std::size_t depth = visit.depth + 1;
            if (maxDepth && depth > *maxDepth) {
                continue; // its bytes are in its parent's
            }
            stack.push_back({child, depth, subfolders(child)});
            continue;
        }
        usages.push_back({visit.row, visit.depth, space.BytesOf(visit.row)});
        stack.pop_back();
    }
    return usages;
}

} // namespace kartotex
