#pragma once
// The tiles a treemap of a record draws for one folder: its children laid out in the area, and
// the children of each folder among them inside it, level by level, only as deep as a tile is
// still large enough to show anything. A zoom lays out the folder zoomed into afresh, so no more
// of the record is laid out than the levels drawn.

#include "core/space/SpaceTree.h"
#include "core/space/Squarify.h"

#include <cstddef>
#include <vector>

namespace kartotex {

struct TreemapTile {
    std::size_t row = 0;
    std::size_t depth = 1; // 1: a child of the folder laid out
    TreemapRect rect;
};

struct TreemapOptions {
    std::size_t maxDepth = 4;
    // A tile narrower or lower than this is not drawn, nor laid out inside.
    double minSide = 4;
    // The band along a folder's top kept for its name, when the folder is tall enough for it
    // and its children.
    double header = 0;
    // The space between a folder's edge and its children.
    double padding = 1;
};

// Tiles in the order to paint them: a folder before the tiles inside it. Children of a folder
// are laid out largest first, in the folder's share of bytes.
std::vector<TreemapTile> LayOutTreemap(const SpaceTree& space, std::size_t folder,
                                       const TreemapRect& area, const TreemapOptions& options);

} // namespace kartotex
