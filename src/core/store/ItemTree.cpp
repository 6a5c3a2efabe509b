#include "core/store/ItemTree.h"

namespace kartotex {

void ItemTree::Clear() {
    nodes_.clear();
    children_.clear();
    topLevel_ = ChildLists{};
    nodeCount_ = 0;
}

ItemTree::ChildLists& ItemTree::ListsOf(std::uint32_t parent) {
    return parent == kNoParent ? topLevel_ : children_[parent];
}

void ItemTree::Place(std::size_t row, std::uint32_t parent, bool first) {
    if (row >= nodes_.size()) {
        nodes_.resize(row + 1);
        children_.resize(row + 1);
    }
    Node& node = nodes_[row];
    if (node.present) {
        return;
    }
    node.present = true;
    node.parent = parent;
    ChildLists& lists = ListsOf(parent);
    (first ? lists.putFirst : lists.putLast).push_back(row);
    lists.dirty = true;
    ++nodeCount_;
}

void ItemTree::AddRoot(std::size_t row) {
    Place(row, kNoParent, false);
}

void ItemTree::AddLastChild(std::size_t row, std::size_t relative) {
    Place(row, HasNode(relative) ? static_cast<std::uint32_t>(relative) : kNoParent, false);
}

void ItemTree::AddFirstSibling(std::size_t row, std::size_t relative) {
    Place(row, HasNode(relative) ? nodes_[relative].parent : kNoParent, true);
}

void ItemTree::Remove(std::size_t row) {
    if (!HasNode(row)) {
        return;
    }
    std::vector<std::size_t> pending{row};
    while (!pending.empty()) {
        const std::size_t current = pending.back();
        pending.pop_back();
        ChildLists& lists = children_[current];
        for (const std::size_t child : lists.putFirst) {
            pending.push_back(child);
        }
        for (const std::size_t child : lists.putLast) {
            pending.push_back(child);
        }
        lists = ChildLists{};
        if (nodes_[current].present) {
            nodes_[current].present = false;
            --nodeCount_;
        }
    }
    // The removed node leaves its parent's lists when they are next read, so removing many
    // siblings one by one costs each of them once, not once per removal.
    ListsOf(nodes_[row].parent).dirty = true;
}

bool ItemTree::HasNode(std::size_t row) const {
    return row < nodes_.size() && nodes_[row].present;
}

std::size_t ItemTree::Parent(std::size_t row) const {
    const std::uint32_t parent = nodes_[row].parent;
    return parent == kNoParent ? kNone : parent;
}

const ItemTree::ChildLists& ItemTree::Ordered(std::uint32_t parent) const {
    ChildLists& lists = parent == kNoParent ? topLevel_ : children_[parent];
    if (lists.dirty) {
        const auto removed = [this](std::size_t child) { return !nodes_[child].present; };
        std::erase_if(lists.putFirst, removed);
        std::erase_if(lists.putLast, removed);
        lists.ordered.assign(lists.putFirst.rbegin(), lists.putFirst.rend());
        lists.ordered.insert(lists.ordered.end(), lists.putLast.begin(), lists.putLast.end());
        for (std::size_t i = 0; i < lists.ordered.size(); ++i) {
            nodes_[lists.ordered[i]].indexInParent = static_cast<std::uint32_t>(i);
        }
        lists.dirty = false;
    }
    return lists;
}

const std::vector<std::size_t>& ItemTree::Children(std::size_t parent) const {
    static const std::vector<std::size_t> kNoChildren;
    if (parent != kNone && !HasNode(parent)) {
        return kNoChildren;
    }
    return Ordered(parent == kNone ? kNoParent : static_cast<std::uint32_t>(parent)).ordered;
}

std::size_t ItemTree::IndexInParent(std::size_t row) const {
    Ordered(nodes_[row].parent);
    return nodes_[row].indexInParent;
}

} // namespace kartotex
