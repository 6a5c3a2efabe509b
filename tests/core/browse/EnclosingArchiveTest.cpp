/*
 * Checks how rows that lie inside a file read as a folder are traced back to that file.
 * EnclosingArchive maps a catalogue row to the row of the file above it. FolderNavigation enters
 * such a file only when rows lie below it, and leaves it through "..". ArchiveFileHolding picks,
 * from a disk path, the existing file that the path passes through. RecordWithAnArchive builds one
 * five-row record for the first two tests, with the locations nesting /cd/a.zip/d/ under row 1.
 */
#include "core/browse/EnclosingArchive.h"
#include "core/browse/FolderNavigation.h"
#include "core/browse/ItemPath.h"
#include "support/CatalogueBuilder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

namespace kartotex {
namespace {

// /cd/ holds a.zip, read as a folder: its folder d holds e.txt; and plain.txt beside it.
Record RecordWithAnArchive() {
    Record record;
    // Row 0 is the medium root, with its name equal to its location. Folders pass false and files
    // pass true in the fourth argument, the same as in every other record built here.
    record.AddItem(MakeItem(0, "/cd/", "/cd/", false, "", ""));
    record.AddItem(MakeItem(1, "a.zip", "/cd/", true, "x 0", "4"));
    // The location "/cd/a.zip/" runs through row 1's name, and that link makes a.zip enclose d
    // and, one level further down, e.txt.
    record.AddItem(MakeItem(2, "d", "/cd/a.zip/", false, "x 1", "4"));
    record.AddItem(MakeItem(3, "e.txt", "/cd/a.zip/d/", true, "x 2", "4"));
    record.AddItem(MakeItem(4, "plain.txt", "/cd/", true, "x 0", "4"));
    return record;
}

} // namespace

TEST(EnclosingArchiveTest, AnItemBelowAFileLiesInsideThatFile) {
    const Record record = RecordWithAnArchive();
    const std::optional<std::size_t> none;
    // Rows lying directly on the medium have no enclosing file. Rows 2 and 3 both report row 1,
    // whatever their depth below it. The out-of-range row 99 also gives an empty result rather
    // than failing.
    EXPECT_EQ(EnclosingArchive(record, 0), none);
    EXPECT_EQ(EnclosingArchive(record, 1), none); // the archive lies on the medium
    EXPECT_EQ(EnclosingArchive(record, 2), std::optional<std::size_t>(1));
    EXPECT_EQ(EnclosingArchive(record, 3), std::optional<std::size_t>(1));
    EXPECT_EQ(EnclosingArchive(record, 4), none);
    EXPECT_EQ(EnclosingArchive(record, 99), none);
}

TEST(EnclosingArchiveTest, TheFolderListEntersAnArchiveThatHoldsEntriesAndLeavesIt) {
    const Record record = RecordWithAnArchive();
    FolderNavigation navigation;
    navigation.ShowFolderRoot(record.items);
    // Folder d is not in the root list, because its location lies inside a.zip, so the root shows
    // only a.zip and plain.txt.
    const auto root = navigation.FillFolderList(record);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->size(), 2U);
    // Entering a file with nothing below it returns false and leaves the current folder unchanged.
    EXPECT_FALSE(navigation.Enter((*root)[1], record.items)); // plain.txt holds nothing
    EXPECT_EQ(navigation.CurrentFolderPath(), "/cd/");
    ASSERT_TRUE(navigation.Enter((*root)[0], record.items)); // a.zip
    EXPECT_EQ(navigation.CurrentFolderPath(), "/cd/a.zip/");
    const auto inside = navigation.FillFolderList(record);
    ASSERT_TRUE(inside);
    // Inside a.zip the list starts with "..", so index 0 is the way back up and d follows it.
    ASSERT_EQ(inside->size(), 2U);
    EXPECT_EQ((*inside)[1].text, "d");
    ASSERT_TRUE(navigation.Enter((*inside)[0], record.items)); // ".."
    EXPECT_EQ(navigation.CurrentFolderPath(), "/cd/");
}

} // namespace kartotex

namespace kartotex {

// The temp folder gives a real disk: a.zip is a plain file there and real is a directory, so each
// case differs only in what the path meets on the way down.
TEST(ArchiveFileHoldingTest, TheArchiveIsTheFileOnTheDiskAPathPassesThrough) {
    const test::TempFolder folder;
    const std::string place = folder.path().string();
    std::filesystem::create_directories(folder.path() / "real");
    test::WriteFile(folder.path() / "a.zip", "zip");
    const struct {
        std::string path;
        std::string archive;
    } cases[] = {
        {place + "/a.zip/d/e.txt", place + "/a.zip"},
        {place + "/a.zip/e.txt", place + "/a.zip"},
        {place + "/a.zip/inner.zip/x", place + "/a.zip"}, // the outer one lies on the disk
        {place + "/a.zip", ""},                           // the archive itself
        {place + "/real/x.txt", ""},
        {place + "/missing/x.txt", ""},
        {"/no/such/medium/a.zip/x", ""},
        {"", ""},
    };
    // The nearest existing file on the path is the archive, so "a.zip/inner.zip/x" gives the outer
    // a.zip. A path that ends at the file itself, that passes only through directories or a
    // missing folder, that starts on an absent medium, or that is empty gives "".
    for (const auto& c : cases) {
        EXPECT_EQ(ArchiveFileHolding(c.path), c.archive) << c.path;
    }
}

} // namespace kartotex
