/*
 * Sums, once at construction, the bytes and file counts of every live node of a record's tree,
 * indexed by row; later queries only read these arrays. A node is live when the tree holds it and
 * its item is not deleted.
 */
#include "core/space/SpaceTree.h"

#include "core/base/SaturatingAdd.h"

namespace kartotex {
namespace {

bool IsLive(const Record& record, std::size_t row) {
    return record.tree.HasNode(row) && !record.items[row].isDeleted();
}

} // namespace

SpaceTree::SpaceTree(const Record& record)
    : record_(record), bytes_(record.items.ItemCount(), 0), files_(record.items.ItemCount(), 0) {
    // Nodes in pre-order, then summed from the last: every child before its parent, whatever
    // order the rows were added in.
    std::vector<std::uint32_t> order;
    order.reserve(record.tree.NodeCount());
    std::vector<std::uint32_t> pending;
    for (const std::uint32_t root : Roots()) {
        pending.push_back(root);
    }
    // A node that is not live is skipped together with its whole subtree, so files under a deleted
    // folder count nowhere.
    while (!pending.empty()) {
        const std::uint32_t row = pending.back();
        pending.pop_back();
        if (!IsLive(record, row)) {
            continue;
        }
        order.push_back(row);
        const std::vector<std::uint32_t>& children = record.tree.Children(row);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    // Reverse pre-order reaches every child before its parent. For a folder holding files of 10
    // and 20 bytes, both are added first, and only then does the folder pass 30 bytes and 2 files
    // on to its own parent.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const std::uint32_t row = *it;
        const ItemView item = record.items[row];
        if (item.isFile()) {
            bytes_[row] = SaturatingAdd(bytes_[row], item.size());
            files_[row] += 1;
        }
        // A root's parent is kNone, so its sums stop there; a folder's own stated size is never
        // added.
        const std::size_t parent = record.tree.Parent(row);
        if (parent != ItemTree::kNone) {
            bytes_[parent] = SaturatingAdd(bytes_[parent], bytes_[row]);
            files_[parent] += files_[row];
        }
    }
}

const std::vector<std::uint32_t>& SpaceTree::Roots() const {
    return record_.tree.Children(ItemTree::kNone);
}

std::uint64_t SpaceTree::TotalBytes() const {
    std::uint64_t total = 0;
    for (const std::uint32_t root : Roots()) {
        total = SaturatingAdd(total, bytes_[root]);
    }
    return total;
}

std::vector<std::uint32_t> SpaceTree::ChildrenOf(std::size_t row) const {
    std::vector<std::uint32_t> live;
    for (const std::uint32_t child : record_.tree.Children(row)) {
        if (IsLive(record_, child)) {
            live.push_back(child);
        }
    }
    return live;
}

} // namespace kartotex
