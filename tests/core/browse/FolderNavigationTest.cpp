/*
 * Tests the depth-first walk of ForEachNodeInOrder and the folder lists of FolderNavigation over
 * the record made by SampleRecord. Folders are listed in reverse row order ahead of files.
 * Entering a folder adds ".." and records history that going up removes. Entering a file is
 * refused. Blanked rows, and rows whose location differs only in case, stay out of the list.
 * Entering still works after a rename and in a backslash-separated record. A record with no rows
 * gives no list at all.
 */
#include "core/browse/FolderNavigation.h"
#include "core/browse/TreeOrder.h"
#include "support/CatalogueBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kartotex {
namespace {

// /cd/ holds a.txt, the folders A and B (B placed first among A's siblings) and b.txt;
// A holds c.txt; B is empty.
Record SampleRecord(const std::string& root = "/cd/", char sep = '/') {
    Record record;
    // A's children take a location built with the same separator, so the Windows variant nests
    // exactly like the default one.
    const std::string a = root + "A" + sep;
    record.AddItem(MakeItem(0, root, root, false, "", ""));
    record.AddItem(MakeItem(1, "a.txt", root, true, "x 0", "4"));
    record.AddItem(MakeItem(2, "A", root, false, "x 1", "0"));
    record.AddItem(MakeItem(3, "c.txt", a, true, "x 2", "4"));
    record.AddItem(MakeItem(4, "B", root, false, "x 1", "0"));
    record.AddItem(MakeItem(5, "b.txt", root, true, "x 0", "4"));
    return record;
}

// Reduces entries to their shown texts so that a whole list can be compared in one assertion.
std::vector<std::string> Texts(const std::vector<FolderEntry>& entries) {
    std::vector<std::string> texts;
    for (const auto& entry : entries) {
        texts.push_back(entry.text);
    }
    return texts;
}

TEST(TreeOrder, FollowsBothRelationships) {
    const Record record = SampleRecord();
    std::vector<std::string> lines;
    // The callback receives a row and its depth. Indenting two spaces per level makes the expected
    // vector read as a tree, with B walked before A, against their row order.
    ForEachNodeInOrder(record, [&](std::size_t row, std::size_t depth) {
        lines.push_back(std::string(depth * 2, ' ') + std::string(record.items[row].displayText()));
    });
    EXPECT_EQ(lines,
              (std::vector<std::string>{"/cd/", "  B", "  A", "    c.txt", "  a.txt", "  b.txt"}));
}

TEST(FolderNavigation, ListsFoldersInReverseThenFilesAndNavigates) {
    Record record = SampleRecord();
    FolderNavigation navigation;
    navigation.ShowFolderRoot(record.items);
    auto root = navigation.FillFolderList(record);
    ASSERT_TRUE(root);
    // Folders come first in reverse row order (row 4 B, then row 2 A), and files follow in row
    // order (rows 1 and 5).
    EXPECT_EQ(Texts(*root), (std::vector<std::string>{"B", "A", "a.txt", "b.txt"}));

    ASSERT_TRUE(navigation.Enter((*root)[1], record.items));
    EXPECT_EQ(navigation.CurrentFolderPath(), "/cd/A/");
    auto inA = navigation.FillFolderList(record);
    EXPECT_EQ(Texts(*inA), (std::vector<std::string>{"..", "c.txt"}));
    EXPECT_EQ((*inA)[0].key, "x 0");

    // The refused file entry leaves the current folder at A, so the ".." entry still takes the
    // navigation up to the root.
    EXPECT_FALSE(navigation.Enter((*inA)[1], record.items)); // a file
    ASSERT_TRUE(navigation.Enter((*inA)[0], record.items));
    EXPECT_EQ(navigation.CurrentFolderPath(), "/cd/");
    // Going up removes the history step taken when A was entered, so the depth is back to zero.
    EXPECT_EQ(navigation.HistoryDepth(), 0u);

    // An entry taken from the earlier root list can still be entered after the navigation returns
    // to the root.
    ASSERT_TRUE(navigation.Enter((*root)[0], record.items)); // B is empty
    // An empty folder lists only its way up.
    EXPECT_EQ(Texts(*navigation.FillFolderList(record)), (std::vector<std::string>{".."}));
}

// A record scanned here keeps "/cd/" and "/CD/" apart, as the file system did.
TEST(FolderNavigation, SkipsDeletedRowsAndComparesLocationsExactly) {
    Record record = SampleRecord();
    // Blanking row 5 removes b.txt. C.TXT sits at "/CD/", which does not equal "/cd/" exactly, so
    // d.txt alone joins the list after a.txt.
    record.items.BlankRow(5);
    record.items.Append(MakeItem(6, "C.TXT", "/CD/", true, "x 0", "4"));
    record.items.Append(MakeItem(7, "d.txt", "/cd/", true, "x 0", "4"));
    FolderNavigation navigation;
    navigation.ShowFolderRoot(record.items);
    EXPECT_EQ(Texts(*navigation.FillFolderList(record)),
              (std::vector<std::string>{"B", "A", "a.txt", "d.txt"}));
}

TEST(FolderNavigation, RenamedFolderStillListsItsChildren) {
    Record record = SampleRecord();
    // Only the shown text of row 2 changes. Entering still reaches "/cd/A/" and lists c.txt, so
    // finding the children does not use the shown name.
    record.items.SetDisplayText(2, "Renamed");
    FolderNavigation navigation;
    navigation.ShowFolderRoot(record.items);
    const auto root = navigation.FillFolderList(record);
    ASSERT_TRUE(navigation.Enter((*root)[1], record.items));
    EXPECT_EQ(Texts(*navigation.FillFolderList(record)), (std::vector<std::string>{"..", "c.txt"}));
}

TEST(FolderNavigation, WindowsRecordsNavigateWithBackslashes) {
    Record record = SampleRecord("D:\\", '\\');
    FolderNavigation navigation;
    navigation.ShowFolderRoot(record.items);
    const auto root = navigation.FillFolderList(record);
    // Index 1 is A here too, because the list order does not depend on the separator.
    ASSERT_TRUE(navigation.Enter((*root)[1], record.items));
    EXPECT_EQ(navigation.CurrentFolderPath(), "D:\\A\\");
    EXPECT_EQ(Texts(*navigation.FillFolderList(record)), (std::vector<std::string>{"..", "c.txt"}));
}

TEST(FolderNavigation, NothingToListWithoutARecord) {
    Record record;
    FolderNavigation navigation;
    navigation.ShowFolderRoot(record.items);
    // With no rows there is no root to show, so FillFolderList gives an empty result, not an empty
    // list.
    EXPECT_FALSE(navigation.FillFolderList(record));
}

} // namespace
} // namespace kartotex
