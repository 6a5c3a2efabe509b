#pragma once
// Visiting the nodes of the record's tree in the order the tree shows them.

#include "core/store/Record.h"

#include <cstddef>
#include <functional>

namespace kartotex {

// Calls `visit(row, depth)` for every node, parents before their children, depth 0 at the top.
void ForEachNodeInOrder(const Record& record,
                        const std::function<void(std::size_t row, std::size_t depth)>& visit);

} // namespace kartotex
