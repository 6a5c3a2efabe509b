#include "core/store/ItemTree.h"

#include <gtest/gtest.h>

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

} // namespace
} // namespace kartotex
