#pragma once
// The squarified layout of a treemap: sizes become rectangles that fill an area, each as near a
// square as the row it lies in allows, areas proportional to sizes.

#include <cstdint>
#include <span>
#include <vector>

namespace kartotex {

struct TreemapRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double Area() const { return width * height; }
};

// One rectangle a size, in the order of `sizes`, inside `area`. The rectangles take the share of
// the area that their size takes of `total` (at least the sum of the sizes; a larger total leaves
// its rest empty, at the end of the area). Sizes given largest first give the squarest
// rectangles. A zero size gets an empty rectangle at the area's far corner, so nothing is lost.
std::vector<TreemapRect> Squarify(std::span<const std::uint64_t> sizes, std::uint64_t total,
                                  const TreemapRect& area);

} // namespace kartotex
