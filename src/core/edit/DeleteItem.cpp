#include "core/edit/DeleteItem.h"

#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kartotex {
namespace {

bool IsEmptyFolderIn(const ItemTable& items, const ItemLinks& links, std::string_view key) {
    const auto row = items.FindItemRow(key);
    if (!row) {
        return true;
    }
    if (items[*row].isFile()) {
        return false;
    }
    // Depth first without recursion: a record read from a damaged file may nest a million
    // levels or link folders in a circle.
    std::vector<std::size_t> pending{*row};
    std::unordered_set<std::size_t> seen{*row};
    while (!pending.empty()) {
        const std::string_view folderKey = items[pending.back()].key();
        pending.pop_back();
        if (folderKey.empty()) {
            continue;
        }
        for (auto child = links.NextLastChild(items, folderKey, 0); child;
             child = links.NextLastChild(items, folderKey, *child + 1)) {
            if (items[*child].isFile()) {
                return false;
            }
            if (seen.insert(*child).second) {
                pending.push_back(*child);
            }
        }
    }
    return true;
}

} // namespace

ItemRemover::ItemRemover(Record& record, NodeRemovalListener listener)
    : record_(record), links_(record.items), listener_(std::move(listener)) {}

bool ItemRemover::IsEmptyFolder(std::string_view key) const {
    return IsEmptyFolderIn(record_.items, links_, key);
}

bool ItemRemover::DeleteItem(std::string_view key, DeleteMode mode, bool& deleteConfirmed,
                             const ConfirmNonEmptyFolder& confirmNonEmptyFolder) {
    ItemTable& items = record_.items;
    if (record_.tree.NodeCount() == 0) {
        return false;
    }
    const auto target = items.FindItemRow(key);
    if (!target) {
        return false;
    }
    if (!items[*target].isFile()) {
        if (mode == DeleteMode::Pruning) {
            if (!HoldsNoFile(*target)) {
                return false;
            }
        } else if (!deleteConfirmed && links_.NextLastChild(items, key, 0)) {
            if (!confirmNonEmptyFolder || !confirmNonEmptyFolder()) {
                return false;
            }
            deleteConfirmed = true;
        }
    }
    // The whole subtree leaves the tree at once, so no row below is looked for among its
    // siblings; the rows below then find their nodes gone.
    RemoveNode(*target);
    RemoveSubtree(*target);
    return true;
}

// Everything the removal would reach: the last children of the folder and, below it, the rows
// that a removal moves onto a removed folder. In pruning mode one file among them keeps the
// folder whole, so a removal never stops half way.
bool ItemRemover::HoldsNoFile(std::size_t folderRow) const {
    const ItemTable& items = record_.items;
    std::vector<std::size_t> pending{folderRow};
    std::unordered_set<std::size_t> seen{folderRow};
    const auto reach = [&](std::size_t row) {
        if (items[row].isFile()) {
            return false;
        }
        if (seen.insert(row).second) {
            pending.push_back(row);
        }
        return true;
    };
    while (!pending.empty()) {
        const std::size_t row = pending.back();
        pending.pop_back();
        const std::string_view key = items[row].key();
        if (key.empty()) {
            continue;
        }
        for (auto child = links_.NextLastChild(items, key, 0); child;
             child = links_.NextLastChild(items, key, *child + 1)) {
            if (!reach(*child)) {
                return false;
            }
        }
        if (row != folderRow) {
            for (const std::size_t sibling : links_.FirstSiblings(items, key)) {
                if (!reach(sibling)) {
                    return false;
                }
            }
        }
    }
    return true;
}

// Children are visited in row order, each row read as it is when the walk reaches it: removing
// a folder's first entry moves its later sub-folders onto the folder with "4", and having
// higher rows they are met and removed later in the same walk.
void ItemRemover::RemoveSubtree(std::size_t top) {
    const ItemTable& items = record_.items;
    struct Frame {
        std::size_t row;
        std::size_t nextChildFrom = 0;
    };
    std::vector<Frame> stack{{top}};
    std::unordered_set<std::size_t> open{top}; // rows on the stack; a damaged file may loop
    while (!stack.empty()) {
        Frame& frame = stack.back();
        std::optional<std::size_t> child;
        if (!items[frame.row].isFile()) {
            const std::string_view key = items[frame.row].key();
            while ((child = links_.NextLastChild(items, key, frame.nextChildFrom))) {
                frame.nextChildFrom = *child + 1;
                if (!open.contains(*child)) {
                    break;
                }
            }
        }
        if (child) {
            open.insert(*child);
            stack.push_back({*child});
            continue;
        }
        RemoveRow(frame.row);
        open.erase(frame.row);
        stack.pop_back();
    }
}

void ItemRemover::RemoveRow(std::size_t row) {
    ItemTable& items = record_.items;
    const std::string key(items[row].key());
    const std::string parentKey(items[row].parentKey());
    RemoveNode(row);
    links_.Reattach(items, key, parentKey);
    items.BlankRow(row);
}

void ItemRemover::RemoveNode(std::size_t row) {
    if (!record_.tree.HasNode(row)) {
        return;
    }
    if (listener_.aboutToRemove) {
        listener_.aboutToRemove(row);
    }
    record_.tree.Remove(row);
    if (listener_.removed) {
        listener_.removed();
    }
}

bool IsEmptyFolder(const Record& record, std::string_view key) {
    const ItemLinks links(record.items);
    return IsEmptyFolderIn(record.items, links, key);
}

bool DeleteItem(Record& record, std::string_view key, DeleteMode mode, bool& deleteConfirmed,
                const ConfirmNonEmptyFolder& confirmNonEmptyFolder) {
    ItemRemover remover(record);
    return remover.DeleteItem(key, mode, deleteConfirmed, confirmNonEmptyFolder);
}

} // namespace kartotex
