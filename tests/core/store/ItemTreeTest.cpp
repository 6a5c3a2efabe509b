#include "core/store/ItemTree.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <thread>
#include <vector>

namespace kartotex {
namespace {

using Rows = std::vector<std::uint32_t>;

TEST(ItemTree, PlacesFirstSiblingsBeforeLastChildren) {
    ItemTree tree;
    tree.AddRoot(0);
    tree.AddLastChild(1, 0);    // a file: last child of the root
    tree.AddFirstSibling(2, 1); // a folder placed before the root's children
    tree.AddLastChild(3, 2);
    tree.AddFirstSibling(4, 1); // a later folder comes before the earlier one
    tree.AddLastChild(5, 0);
    EXPECT_EQ(tree.Children(ItemTree::kNone), Rows{0});
    EXPECT_EQ(tree.Children(0), (Rows{4, 2, 1, 5}));
    EXPECT_EQ(tree.Children(2), Rows{3});
    EXPECT_EQ(tree.IndexInParent(1), 2u);
    EXPECT_EQ(tree.Parent(3), 2u);
    EXPECT_EQ(tree.NodeCount(), 6u);
}

TEST(ItemTree, RemovingANodeTakesItsDescendantsAndKeepsTheOrder) {
    ItemTree tree;
    tree.AddRoot(0);
    for (std::size_t row = 1; row <= 5; ++row) {
        tree.AddLastChild(row, 0);
    }
    tree.AddLastChild(6, 3);
    tree.AddLastChild(7, 6);
    tree.Remove(3);
    tree.Remove(1);
    EXPECT_EQ(tree.Children(0), (Rows{2, 4, 5}));
    EXPECT_EQ(tree.IndexInParent(4), 1u);
    EXPECT_FALSE(tree.HasNode(7));
    EXPECT_EQ(tree.NodeCount(), 4u);
    tree.Remove(3); // already gone
    EXPECT_EQ(tree.NodeCount(), 4u);
}

// What a reader sees of every node: its children, then its position among its siblings.
std::vector<Rows> ReadWhole(const ItemTree& tree, std::size_t rows) {
    std::vector<Rows> seen;
    for (std::size_t row = 0; row < rows; ++row) {
        seen.push_back(tree.HasNode(row) ? tree.Children(row) : Rows{});
        seen.push_back(Rows{static_cast<std::uint32_t>(
            row != 0 && tree.HasNode(row) ? tree.IndexInParent(row) : 0)});
    }
    return seen;
}

TEST(ItemTree, ReadersOnSeveralThreadsSeeTheSameTree) {
    // Folders with first- and last-placed children, some removed, so that every folder's order
    // is still to be worked out when the readers start.
    constexpr std::size_t kFolders = 200;
    constexpr std::size_t kChildren = 6;
    ItemTree tree;
    tree.AddRoot(0);
    std::size_t next = 1;
    for (std::size_t folder = 0; folder < kFolders; ++folder) {
        const std::size_t row = next++;
        tree.AddLastChild(row, 0);
        const std::size_t firstChild = next;
        for (std::size_t child = 0; child < kChildren; ++child) {
            if (child % 2 == 0) {
                tree.AddLastChild(next++, row);
            } else {
                tree.AddFirstSibling(next++, firstChild);
            }
        }
        tree.Remove(firstChild + 2);
    }
    const ItemTree alone = tree; // a copy, read on one thread only
    const std::vector<Rows> expected = ReadWhole(alone, next);
    ASSERT_EQ(expected[2], (Rows{7, 5, 3, 2, 6})); // the children of the first folder

    std::vector<Rows> seenElsewhere;
    std::thread reader([&] { seenElsewhere = ReadWhole(tree, next); });
    const std::vector<Rows> seenHere = ReadWhole(tree, next);
    reader.join();
    EXPECT_EQ(seenHere, expected);
    EXPECT_EQ(seenElsewhere, expected);

    // A change after the reads is seen by the next reads.
    tree.Remove(2);
    tree.AddFirstSibling(next, 3);
    EXPECT_EQ(tree.Children(1), (Rows{static_cast<std::uint32_t>(next), 7, 5, 3, 6}));
    EXPECT_EQ(tree.IndexInParent(6), 4u);
}

} // namespace
} // namespace kartotex
