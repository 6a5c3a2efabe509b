#pragma once
// Visiting the nodes of the record's tree in the order the tree shows them.

#include "core/store/Record.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace kartotex {

// Calls `visit(row, depth)` for every node, parents before their children, depth 0 at the top.
void ForEachNodeInOrder(const Record& record,
                        const std::function<void(std::size_t row, std::size_t depth)>& visit);

struct NodeInOrder {
    std::uint32_t row = 0;
    std::uint32_t depth = 0;
};

// The nodes in the order ForEachNodeInOrder visits them, for work that splits them up.
std::vector<NodeInOrder> NodesInOrder(const Record& record);

} // namespace kartotex
