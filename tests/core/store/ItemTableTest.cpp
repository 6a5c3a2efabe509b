#include "core/store/ItemTable.h"

#include <gtest/gtest.h>

namespace kartotex {
namespace {

CdItem Keyed(const std::string& key, const std::string& location = "/cd/") {
    CdItem item;
    item.key = key;
    item.location = location;
    return item;
}

TEST(ItemTable, FindsRowsWhateverTheirKeys) {
    ItemTable items;
    items.Append(Keyed("x 0"));
    items.Append(Keyed("x 5")); // saved after deletions: no longer its row
    items.Append(Keyed("x 2"));
    items.Append(Keyed("x 1"));
    items.Append(Keyed("x 01")); // not the canonical form of 1
    items.Append(Keyed("y"));
    EXPECT_EQ(items.FindItemRow("x 0"), 0u);
    EXPECT_EQ(items.FindItemRow("x 5"), 1u);
    EXPECT_EQ(items.FindItemRow("x 2"), 2u);
    EXPECT_EQ(items.FindItemRow("x 1"), 3u);
    EXPECT_EQ(items.FindItemRow("x 01"), 4u);
    EXPECT_EQ(items.FindItemRow("y"), 5u);
    EXPECT_FALSE(items.FindItemRow("x 3"));
    EXPECT_FALSE(items.FindItemRow(""));
    EXPECT_FALSE(items.FindItemRow("x 99999999999999999999999"));
}

TEST(ItemTable, DuplicateKeysFindTheFirstRowAndBlankRowsVanish) {
    ItemTable items;
    items.Append(Keyed("x 2"));
    items.Append(Keyed("x 1"));
    items.Append(Keyed("x 2")); // names its own row, but row 0 came first
    EXPECT_EQ(items.FindItemRow("x 2"), 0u);
    items.BlankRow(1);
    EXPECT_FALSE(items.FindItemRow("x 1"));
    EXPECT_EQ(items.LiveItemCount(), 2u);
    EXPECT_EQ(items.RowsAt("/cd/").size(), 3u); // a blank row keeps its location
}

TEST(ItemTable, CountsTheRowsWithAKeyAsLive) {
    ItemTable items;
    items.Append(Keyed("x 0"));
    items.Append(Keyed("")); // a deleted row, as a table of rows in use may hold
    items.Append(Keyed("x 2"));
    EXPECT_EQ(items.ItemCount(), 3u);
    EXPECT_EQ(items.LiveItemCount(), 2u);
    items.BlankRow(2);
    items.BlankRow(2); // already deleted
    items.BlankRow(1); // never live
    EXPECT_EQ(items.LiveItemCount(), 1u);
    EXPECT_EQ(items.ItemCount(), 3u);
    items.Clear();
    EXPECT_EQ(items.LiveItemCount(), 0u);
}

// "Docs" and "docs" are two folders where names keep their case; a record made on a system
// that ignores case (backslash locations) finds a folder whatever the case it was written in.
TEST(ItemTable, LocationsCompareAsTheRecordsFileSystemComparesNames) {
    ItemTable here;
    here.Append(Keyed("x 0", "/media/cd"));
    here.Append(Keyed("x 1", "/media/cd/Docs/"));
    here.Append(Keyed("x 2", "/media/cd/docs/"));
    here.Append(Keyed("x 3", "/media/cd/docs/"));
    EXPECT_EQ(here.RowsAt("/media/cd/Docs/"), std::vector<std::uint32_t>{1});
    EXPECT_EQ(here.RowsAt("/media/cd/docs/"), (std::vector<std::uint32_t>{2, 3}));
    EXPECT_TRUE(here.RowsAt("/media/cd/DOCS/").empty());

    ItemTable windows;
    windows.Append(Keyed("x 0", "D:\\"));
    windows.Append(Keyed("x 1", "D:\\Docs\\"));
    windows.Append(Keyed("x 2", "D:\\docs\\"));
    EXPECT_EQ(windows.RowsAt("D:\\DOCS\\"), (std::vector<std::uint32_t>{1, 2}));

    windows.Clear();
    windows.Append(Keyed("x 0", "/cd/"));
    windows.Append(Keyed("x 1", "/cd/A/"));
    EXPECT_TRUE(windows.RowsAt("/cd/a/").empty()); // a cleared table decides anew
}

TEST(ItemTable, ACopyIndexesItsOwnRows) {
    ItemTable original;
    original.Append(Keyed("x 0", "/a/"));
    ItemTable copy = original;
    copy.Append(Keyed("x 1", "/a/"));
    EXPECT_EQ(original.RowsAt("/a/").size(), 1u);
    EXPECT_EQ(copy.RowsAt("/a/").size(), 2u);
}

} // namespace
} // namespace kartotex
