/*
 * Walks the tree depth first, parents before children, using an explicit stack. NodesInOrder
 * collects that walk into a flat list.
 */
#include "core/browse/TreeOrder.h"

#include <utility>
#include <vector>

namespace kartotex {

void ForEachNodeInOrder(const Record& record,
                        const std::function<void(std::size_t, std::size_t)>& visit) {
    // An explicit stack: a record can be nested deeper than the call stack allows.
    std::vector<std::pair<std::size_t, std::size_t>> pending;
    const auto pushChildren = [&](std::size_t parent, std::size_t depth) {
        const auto& children = record.tree.Children(parent);
        // Children are pushed last to first so the first child is popped first. For a top row A
        // with children B and C, the visits are A at depth 0, then B and its subtree at depth 1
        // and below, then C.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            pending.emplace_back(*it, depth);
        }
    };
    pushChildren(ItemTree::kNone, 0);
    while (!pending.empty()) {
        const auto [row, depth] = pending.back();
        pending.pop_back();
        visit(row, depth);
        pushChildren(row, depth + 1);
    }
}

std::vector<NodeInOrder> NodesInOrder(const Record& record) {
    std::vector<NodeInOrder> nodes;
    nodes.reserve(record.tree.NodeCount());
    ForEachNodeInOrder(record, [&nodes](std::size_t row, std::size_t depth) {
        nodes.push_back({static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(depth)});
    });
    return nodes;
}

} // namespace kartotex
