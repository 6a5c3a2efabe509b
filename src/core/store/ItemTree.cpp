/*
 * Keeps one node per row, with each parent's children in two append-only lists (placed first,
 * placed last) that are merged into display order only when read. Each change marks the parent's
 * lists dirty and raises a shared stale count. Children and IndexInParent go through Ordered,
 * which rebuilds a dirty list under the mutex and renumbers the positions; it skips the lock while
 * the count is zero. Remove clears a whole subtree at once, but the removed node leaves its
 * parent's lists only at that rebuild.
 */
#include "core/store/ItemTree.h"

namespace kartotex {
namespace {

// Returned by reference when a parent has no lists, so it has to outlive every caller.
const std::vector<std::uint32_t> kNoChildren;

} // namespace

void ItemTree::Clear() {
    *this = ItemTree();
}

ItemTree::ChildLists& ItemTree::ListsOf(std::uint32_t parent) {
    if (parent == kNoParent) {
        return topLevel_;
    }
    Node& node = nodes_[parent];
    if (node.lists == kNoLists) {
        // A node gets lists only when its first child is placed; their number is their index in
        // lists_.
        node.lists = static_cast<std::uint32_t>(lists_.size());
        lists_.emplace_back();
    }
    return lists_[node.lists];
}

void ItemTree::MarkStale(ChildLists& lists) {
    if (!lists.dirty) {
        lists.dirty = true;
        ++stale_.lists;
    }
}

void ItemTree::Place(std::size_t row, std::uint32_t parent, bool first) {
    if (row >= nodes_.size()) {
        nodes_.resize(row + 1);
    }
    // A row that already has a node keeps its place and parent; a second add does nothing.
    if (nodes_[row].present) {
        return;
    }
    nodes_[row].present = true;
    nodes_[row].parent = parent;
    ChildLists& lists = ListsOf(parent);
    (first ? lists.putFirst : lists.putLast).push_back(static_cast<std::uint32_t>(row));
    MarkStale(lists);
    ++nodeCount_;
}

void ItemTree::AddRoot(std::size_t row) {
    Place(row, kNoParent, false);
}

void ItemTree::AddLastChild(std::size_t row, std::size_t relative) {
    // A relative without a node makes the row top-level rather than failing.
    Place(row, HasNode(relative) ? static_cast<std::uint32_t>(relative) : kNoParent, false);
}

void ItemTree::AddFirstSibling(std::size_t row, std::size_t relative) {
    Place(row, HasNode(relative) ? nodes_[relative].parent : kNoParent, true);
}

void ItemTree::Remove(std::size_t row) {
    if (!HasNode(row)) {
        return;
    }
    // A worklist instead of recursion, so a deep tree cannot exhaust the stack.
    std::vector<std::uint32_t> pending{static_cast<std::uint32_t>(row)};
    while (!pending.empty()) {
        Node& current = nodes_[pending.back()];
        pending.pop_back();
        if (current.lists != kNoLists) {
            ChildLists& lists = lists_[current.lists];
            pending.insert(pending.end(), lists.putFirst.begin(), lists.putFirst.end());
            pending.insert(pending.end(), lists.putLast.begin(), lists.putLast.end());
            // Discarded lists must stop counting as stale, or readers would keep taking the lock.
            if (lists.dirty) {
                --stale_.lists;
            }
            lists = ChildLists{};
        }
        if (current.present) {
            current.present = false;
            --nodeCount_;
        }
    }
    // The removed node leaves its parent's lists when they are next read, so removing many
    // siblings one by one costs each of them once, not once per removal.
    MarkStale(ListsOf(nodes_[row].parent));
}

bool ItemTree::HasNode(std::size_t row) const {
    return row < nodes_.size() && nodes_[row].present;
}

std::size_t ItemTree::Parent(std::size_t row) const {
    const std::uint32_t parent = nodes_[row].parent;
    return parent == kNoParent ? kNone : parent;
}

const std::vector<std::uint32_t>& ItemTree::Ordered(std::uint32_t parent) const {
    if (parent != kNoParent && nodes_[parent].lists == kNoLists) {
        return kNoChildren;
    }
    ChildLists& lists = parent == kNoParent ? topLevel_ : lists_[nodes_[parent].lists];
    // Checked again under the lock, since another reader may have rebuilt these lists meanwhile.
    if (stale_.lists.load(std::memory_order_acquire) != 0) {
        const std::lock_guard lock(stale_.ordering);
        if (lists.dirty) {
            BringUpToDate(lists);
            lists.dirty = false;
            stale_.lists.fetch_sub(1, std::memory_order_release);
        }
    }
    return lists.putFirst.empty() ? lists.putLast : lists.ordered;
}

void ItemTree::BringUpToDate(ChildLists& lists) const {
    const auto removed = [this](std::uint32_t child) { return !nodes_[child].present; };
    std::erase_if(lists.putFirst, removed);
    std::erase_if(lists.putLast, removed);
    // Without first-placed children the display order is that of putLast: no copy.
    lists.ordered.clear();
    if (!lists.putFirst.empty()) {
        lists.ordered.assign(lists.putFirst.rbegin(), lists.putFirst.rend());
        lists.ordered.insert(lists.ordered.end(), lists.putLast.begin(), lists.putLast.end());
    }
    const std::vector<std::uint32_t>& ordered =
        lists.putFirst.empty() ? lists.putLast : lists.ordered;
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        nodes_[ordered[i]].indexInParent = static_cast<std::uint32_t>(i);
    }
}

const std::vector<std::uint32_t>& ItemTree::Children(std::size_t parent) const {
    if (parent != kNone && !HasNode(parent)) {
        return kNoChildren;
    }
    return Ordered(parent == kNone ? kNoParent : static_cast<std::uint32_t>(parent));
}

std::size_t ItemTree::IndexInParent(std::size_t row) const {
    // Called only to refresh indexInParent; a top-level node reads the top-level lists through
    // kNoParent.
    Ordered(nodes_[row].parent);
    return nodes_[row].indexInParent;
}

} // namespace kartotex
