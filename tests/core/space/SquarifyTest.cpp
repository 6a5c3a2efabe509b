/*
 * Tests Squarify, which divides a rectangle into one rectangle per size, each with the share of
 * the area that its size has of the total. Inside and Overlap check containment and overlap with
 * the tolerance kSlack. The cases range from one size to hundreds of random sizes, with zero
 * sizes, a total above the sum, a tall narrow area, and sizes too small to show. The first test
 * checks area, containment, overlap and overall coverage for every case.
 */
#include "core/space/Squarify.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace kartotex {
namespace {

// Floating-point tolerance for edges computed in different orders.
constexpr double kSlack = 1e-6;

bool Inside(const TreemapRect& inner, const TreemapRect& outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

double Overlap(const TreemapRect& a, const TreemapRect& b) {
    const double width = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const double height = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    // Rectangles that only touch, or lie apart, give zero.
    return width > 0 && height > 0 ? width * height : 0;
}

struct LayoutCase {
    std::string name;
    std::vector<std::uint64_t> sizes;
    std::uint64_t total; // 0: the sum
    TreemapRect area;
};

std::vector<std::uint64_t> RandomSizes(std::size_t count, std::uint64_t seed, bool sorted) {
    std::mt19937_64 random(seed);
    // A lognormal with these parameters spreads sizes over many orders of magnitude. Adding 1
    // keeps every size at least 1, so zeros appear only where a test inserts them.
    std::lognormal_distribution<double> size(12, 3);
    std::vector<std::uint64_t> sizes(count);
    for (std::uint64_t& value : sizes) {
        value = static_cast<std::uint64_t>(size(random)) + 1;
    }
    if (sorted) {
        std::sort(sizes.rbegin(), sizes.rend());
    }
    return sizes;
}

TEST(SquarifyTest, RectanglesFillTheirShareInsideTheAreaWithoutOverlapping) {
    std::vector<std::uint64_t> withZeros = RandomSizes(40, 7, true);
    // One zero goes inside the sorted run at index 5, and two more go at the end.
    withZeros.insert(withZeros.begin() + 5, 0);
    withZeros.push_back(0);
    withZeros.push_back(0);
    const LayoutCase cases[] = {
        {"one", {42}, 0, {0, 0, 300, 200}},
        {"equal", {5, 5, 5, 5, 5, 5}, 0, {10, 20, 640, 480}},
        {"many sorted", RandomSizes(500, 1, true), 0, {0, 0, 1400, 900}},
        {"unsorted", RandomSizes(200, 2, false), 0, {3, 4, 800, 600}},
        {"tall area", RandomSizes(60, 3, true), 0, {0, 0, 50, 1000}},
        {"a giant and dust", {1'000'000'000'000, 1, 1, 2, 3}, 0, {0, 0, 1000, 1000}},
        {"zero sizes kept", withZeros, 0, {0, 0, 500, 400}},
        {"total beyond the sum", {400, 300, 200}, 1800, {0, 0, 600, 300}},
    };
    for (const LayoutCase& layout : cases) {
        SCOPED_TRACE(layout.name);
        std::uint64_t sum = 0;
        for (const std::uint64_t size : layout.sizes) {
            sum += size;
        }
        // A total above the sum leaves part of the area uncovered. In the "total beyond the sum"
        // case, 400 of 1800 in 600×300 = 180000 should get 40000.
        const std::uint64_t total = std::max(sum, layout.total);
        const std::vector<TreemapRect> rects = Squarify(layout.sizes, total, layout.area);
        ASSERT_EQ(rects.size(), layout.sizes.size());
        double covered = 0;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            EXPECT_TRUE(Inside(rects[i], layout.area)) << i;
            EXPECT_GE(rects[i].width, 0) << i;
            EXPECT_GE(rects[i].height, 0) << i;
            const double share = static_cast<double>(layout.sizes[i]) / static_cast<double>(total);
            const double expected = share * layout.area.Area();
            // The added kSlack lets zero sizes, whose expected area is 0, pass.
            EXPECT_NEAR(rects[i].Area(), expected, expected * 0.01 + kSlack) << i;
            covered += rects[i].Area();
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                EXPECT_LE(Overlap(rects[i], rects[j]), kSlack) << i << " and " << j;
            }
        }
        const double filled = static_cast<double>(sum) / static_cast<double>(total);
        // Coverage must equal the sum's share of the area. For the same case, 900/1800 of 180000
        // is 90000.
        EXPECT_NEAR(covered, filled * layout.area.Area(), layout.area.Area() * 1e-9);
    }
}

TEST(SquarifyTest, SortedSizesGiveNearlySquareRectangles) {
    // 100 sizes of 7 with a total of 700 give each rectangle 10000 of the 1000×1000 square, about
    // a 100×100 square.
    const std::vector<std::uint64_t> sizes(100, 7);
    const TreemapRect area{0, 0, 1000, 1000};
    for (const TreemapRect& rect : Squarify(sizes, 700, area)) {
        const double ratio = std::max(rect.width, rect.height) / std::min(rect.width, rect.height);
        EXPECT_LT(ratio, 2.0);
    }
}

TEST(SquarifyTest, NothingToLayOutGivesEmptyRectangles) {
    const std::vector<std::uint64_t> zeros(3, 0);
    for (const TreemapRect& rect : Squarify(zeros, 0, {0, 0, 100, 100})) {
        EXPECT_EQ(rect.Area(), 0);
    }
    // An empty list of sizes gives no rectangles at all.
    EXPECT_TRUE(Squarify({}, 10, {0, 0, 100, 100}).empty());
    // Sizes far below what the area can show end the layout instead of spinning on an area
    // that rounding has used up.
    std::vector<std::uint64_t> dust = {1'000'000'000'000'000};
    dust.insert(dust.end(), 100'000, 1);
    const std::vector<TreemapRect> rects = Squarify(dust, 0, {0, 0, 10, 10});
    // The giant takes practically all of the 10×10 area, leaving the 100000 ones nothing they can
    // show.
    EXPECT_NEAR(rects.front().Area(), 100, 1e-6);
    // An area of zero width gives zero-area rectangles whatever the sizes.
    for (const TreemapRect& rect : Squarify(std::vector<std::uint64_t>{1, 2}, 3, {0, 0, 0, 50})) {
        EXPECT_EQ(rect.Area(), 0);
    }
}

} // namespace
} // namespace kartotex
