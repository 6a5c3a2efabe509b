/*
 * Lays out a treemap breadth first through a queue of pending folders, each with the depth its
 * children get and the area they fill. Each folder's children are sorted by bytes and squarified
 * into that area. Every child tile large enough to see is emitted, and a folder tile below the
 * depth limit is queued again with its inner area.
 */
#include "core/space/TreemapLayout.h"

#include <algorithm>

namespace kartotex {
namespace {

struct Pending {
    std::size_t folder;
    std::size_t depth; // of its children
    TreemapRect area;
};

bool LargeEnough(const TreemapRect& rect, double minSide) {
    return rect.width >= minSide && rect.height >= minSide;
}

// The part of a folder's tile its children fill: inside the padding, below the name's band.
TreemapRect Inside(const TreemapRect& rect, const TreemapOptions& options) {
    // The name band is kept only on a tile at least three bands high: with header 12, a tile 36
    // high keeps it, and a lower one gives its whole height less padding to its children. The max
    // with 0 keeps width and height from going negative on tiny tiles.
    const double header = rect.height >= options.header * 3 ? options.header : 0;
    return {rect.x + options.padding, rect.y + options.padding + header,
            std::max(0.0, rect.width - 2 * options.padding),
            std::max(0.0, rect.height - 2 * options.padding - header)};
}

} // namespace

std::vector<TreemapTile> LayOutTreemap(const SpaceTree& space, std::size_t folder,
                                       const TreemapRect& area, const TreemapOptions& options) {
    std::vector<TreemapTile> tiles;
    // The queue starts with the laid-out folder, whose children get depth 1. Entries are appended
    // while `next` walks it and are never removed, so tiles come out level by level.
    std::vector<Pending> pending = {{folder, 1, area}};
    std::vector<std::uint64_t> sizes;
    for (std::size_t next = 0; next < pending.size(); ++next) {
        // Copied, because the push_back below may reallocate `pending` and leave a reference
        // dangling.
        const Pending level = pending[next];
        std::vector<std::uint32_t> children = space.ChildrenOf(level.folder);
        // A stable sort keeps equal-sized children in their ChildrenOf order, so the same tree
        // always gives the same layout.
        std::stable_sort(children.begin(), children.end(),
                         [&space](std::uint32_t a, std::uint32_t b) {
                             return space.BytesOf(a) > space.BytesOf(b);
                         });
        sizes.clear();
        for (const std::uint32_t child : children) {
            sizes.push_back(space.BytesOf(child));
        }
        // The folder's own bytes are the total, so children that sum to less leave the rest of the
        // area empty and keep their true share of the folder.
        const std::vector<TreemapRect> rects =
            Squarify(sizes, space.BytesOf(level.folder), level.area);
        for (std::size_t i = 0; i < children.size(); ++i) {
            if (!LargeEnough(rects[i], options.minSide)) {
                continue; // the rest are smaller still, or empty
            }
            tiles.push_back({children[i], level.depth, rects[i]});
            const bool folderTile = !space.record().items[children[i]].isFile();
            // A folder at depth 3 with maxDepth 4 is queued, and its children get depth 4; folders
            // at depth 4 are drawn but not opened.
            if (folderTile && level.depth < options.maxDepth) {
                const TreemapRect inside = Inside(rects[i], options);
                if (LargeEnough(inside, options.minSide)) {
                    pending.push_back({children[i], level.depth + 1, inside});
                }
            }
        }
    }
    // Breadth first gives every folder before what lies inside it.
    return tiles;
}

} // namespace kartotex
