#include "core/space/Squarify.h"

#include <algorithm>
#include <limits>

namespace kartotex {
namespace {

// The worst aspect ratio of a row of `count` areas summing to `sum`, laid along a side of
// `side`, the largest and smallest of them given.
double WorstRatio(double sum, double largest, double smallest, double side) {
    const double sideSquared = side * side;
    const double sumSquared = sum * sum;
    return std::max(sideSquared * largest / sumSquared, sumSquared / (sideSquared * smallest));
}

} // namespace

std::vector<TreemapRect> Squarify(std::span<const std::uint64_t> sizes, std::uint64_t total,
                                  const TreemapRect& area) {
    std::vector<TreemapRect> rects(sizes.size(),
                                   TreemapRect{area.x + area.width, area.y + area.height, 0, 0});
    double sum = 0;
    for (const std::uint64_t size : sizes) {
        sum += static_cast<double>(size);
    }
    const double whole = std::max(sum, static_cast<double>(total));
    if (whole <= 0 || area.width <= 0 || area.height <= 0) {
        return rects;
    }
    const double scale = area.Area() / whole;
    TreemapRect free = area;
    double areaLeft = sum * scale; // of the sizes not laid out yet
    std::size_t next = 0;
    while (next < sizes.size() && areaLeft > 0) {
        const double side = std::min(free.width, free.height);
        if (side <= 0) {
            break; // rounding used the area up: what is left is too small to show
        }
        // Rows grow while their worst ratio improves.
        std::size_t end = next;
        double rowArea = 0;
        double largest = 0;
        double smallest = std::numeric_limits<double>::max();
        double worst = std::numeric_limits<double>::max();
        while (end < sizes.size()) {
            const double itemArea = static_cast<double>(sizes[end]) * scale;
            if (itemArea <= 0) {
                ++end; // zero sizes keep their empty rectangle at the far corner
                continue;
            }
            const double ratio = WorstRatio(rowArea + itemArea, std::max(largest, itemArea),
                                            std::min(smallest, itemArea), side);
            if (ratio > worst && rowArea > 0) {
                break; // a row holds at least one size, so every row makes progress
            }
            worst = ratio;
            rowArea += itemArea;
            largest = std::max(largest, itemArea);
            smallest = std::min(smallest, itemArea);
            ++end;
        }
        areaLeft -= rowArea;
        // The row is a strip along the shorter side; the last row of a full area takes what is
        // left, so rounding leaves no sliver.
        const bool last = areaLeft <= area.Area() * 1e-12 && whole == sum;
        const bool columns = free.width >= free.height;
        const double thickness = last ? (columns ? free.width : free.height) : rowArea / side;
        double offset = 0;
        for (std::size_t i = next; i < end; ++i) {
            const double itemArea = static_cast<double>(sizes[i]) * scale;
            if (itemArea <= 0) {
                continue;
            }
            const double length = itemArea / rowArea * side;
            rects[i] = columns ? TreemapRect{free.x, free.y + offset, thickness, length}
                               : TreemapRect{free.x + offset, free.y, length, thickness};
            offset += length;
        }
        if (columns) {
            free.x += thickness;
            free.width = std::max(0.0, free.width - thickness);
        } else {
            free.y += thickness;
            free.height = std::max(0.0, free.height - thickness);
        }
        next = end;
    }
    return rects;
}

} // namespace kartotex
