#pragma once
// Removing an item with everything below it from the record in memory, for the user's delete
// command and for the pruning of empty folders after a scan, and the emptiness test the pruning
// asks first.

#include "core/edit/ItemLinks.h"
#include "core/store/Record.h"

#include <cstddef>
#include <functional>
#include <string_view>

namespace kartotex {

enum class DeleteMode : int {
    User = 0,     // may ask about a non-empty folder; the whole subtree goes
    Pruning = -1, // never asks; a folder with a file anywhere below stays whole
};

inline constexpr const char* kNonEmptyFolderQuestion =
    "Složka není prázdná. Opravdu si ji přejete smazat?";
inline constexpr const char* kNonEmptyFolderTitle = "Smazat složku";

// Asked at most once per delete command, before anything is deleted; true means Yes.
using ConfirmNonEmptyFolder = std::function<bool()>;

// Told around each removal of a node, with everything below it, from the record's tree, so that
// a view over the tree can follow: `aboutToRemove` while the node is still in place, `removed`
// once it is gone. A record whose placements disagree with its tree (a damaged file) can lose
// nodes outside the deleted node's own branch; each of them is told too.
struct NodeRemovalListener {
    std::function<void(std::size_t row)> aboutToRemove;
    std::function<void()> removed;
};

// Deletes and tests items of one record. It indexes the rows by the key they are placed
// relative to, so deleting a subtree costs the rows it touches and not the whole record. While
// it lives, the record's keys, parent keys and relationships change only through it.
class ItemRemover final {
  public:
    explicit ItemRemover(Record& record, NodeRemovalListener listener = {});

    // True when no row has the key, or the key's row is a folder without a file below it along
    // relationship "4" links.
    bool IsEmptyFolder(std::string_view key) const;

    // Removes the item of `key` with its subtree: the nodes leave the tree, rows placed with "0"
    // beside a removed row move to that row's parent key with "4", and the removed rows are
    // blanked. In user mode a folder with children asks `confirmNonEmptyFolder` unless
    // `deleteConfirmed` is set (a Yes sets it; no callback counts as No). Returns whether
    // anything was deleted.
    bool DeleteItem(std::string_view key, DeleteMode mode, bool& deleteConfirmed,
                    const ConfirmNonEmptyFolder& confirmNonEmptyFolder = {});

  private:
    bool HoldsNoFile(std::size_t folderRow) const;
    void RemoveSubtree(std::size_t top);
    void RemoveRow(std::size_t row);
    void RemoveNode(std::size_t row);

    Record& record_;
    ItemLinks links_;
    NodeRemovalListener listener_;
};

// One-off forms for a single command; each indexes the record first.
bool IsEmptyFolder(const Record& record, std::string_view key);
bool DeleteItem(Record& record, std::string_view key, DeleteMode mode, bool& deleteConfirmed,
                const ConfirmNonEmptyFolder& confirmNonEmptyFolder = {});

} // namespace kartotex
