/*
 * Checks CarryOverEdits, which compares a stored record's items with a fresh scan's items, writes
 * stored comments and display texts onto the fresh rows that match, and reports the rows added,
 * removed, changed and moved. RecordOf builds each record from Entry values, so a test states only
 * folders, names, sizes, dates and texts. Stored and fresh records get different roots, so
 * matching has to go by the place under the root. The reports hold row numbers: added and changed
 * index the fresh table, removed the stored one, and Names reads them back through the right
 * table.
 */
#include "core/edit/CarryOver.h"

#include "core/store/Record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kartotex {
namespace {

// One item under a record's root; the defaults give a one-byte file with a fixed date and the
// comment "-", which a fresh row keeps when nothing is carried onto it.
struct Entry {
    std::string folder; // under the root, "" for the root's own items
    std::string name;
    bool isFile = true;
    std::uint64_t size = 1;
    std::string modified = "1.1.2020 10:00:00";
    std::string comment = "-";
    std::string displayText; // the name when empty
};

// Comment and display text matter only in stored entries, since the tests read them back from
// fresh rows to see what was carried.
Entry File(std::string folder, std::string name, std::uint64_t size = 1,
           std::string modified = "1.1.2020 10:00:00", std::string comment = "-",
           std::string displayText = {}) {
    return Entry{std::move(folder),  std::move(name),       true, size, std::move(modified),
                 std::move(comment), std::move(displayText)};
}

Entry Folder(std::string folder, std::string name, std::string comment = "-") {
    return Entry{std::move(folder), std::move(name), false, 0, {}, std::move(comment), {}};
}

// A record rooted at `root` whose items are `entries`, each folder before what it holds.
Record RecordOf(const std::string& root, char separator, const std::vector<Entry>& entries) {
    Record record;
    CdItem top;
    // The root is row 0, keyed "x 0", with the root path as both location and name; entry i then
    // becomes row i + 1, which is how the expectations number rows.
    top.key = "x 0";
    top.location = top.actualName = root;
    record.AddItem(top);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        CdItem item;
        item.key = ItemKey(i + 1);
        item.parentKey = "x 0"; // the tree plays no part in the carry-over
        item.relationship = kLastChild;
        // With root "/media/new" and folder "music" the location is "/media/new/music"; the root's
        // own items get just the root.
        item.location = entry.folder.empty() ? root : root + separator + entry.folder;
        item.actualName = entry.name;
        item.displayText = entry.displayText.empty() ? entry.name : entry.displayText;
        item.comment = entry.comment;
        item.isFile = entry.isFile;
        item.size = entry.size;
        item.modified = entry.modified;
        record.AddItem(item);
    }
    return record;
}

// Keeps the report's order, so comparing whole lists also checks the order of the rows.
std::vector<std::string> Names(const ItemTable& items, const std::vector<std::size_t>& rows) {
    std::vector<std::string> names;
    for (const std::size_t row : rows) {
        names.emplace_back(items[row].actualName());
    }
    return names;
}

using NameList = std::vector<std::string>;

// The fresh scan keeps some stored items, changes the size of one and the date of another, drops
// gone.txt, adds new.txt and puts the mp3 files and undated.txt in other folders.
TEST(CarryOverTest, EachKindOfChangeIsToldAndTheUsersTextsFollowTheirItems) {
    const Record stored =
        RecordOf("/media/old", '/',
                 {
                     File("", "same.txt", 1, "1.1.2020 10:00:00", "kept comment", "Renamed"),
                     Folder("", "docs", "a folder comment"),
                     File("docs", "grown.txt", 5, "1.1.2020 10:00:00", "grew"),
                     File("docs", "touched.txt", 5, "1.1.2020 10:00:00", "retouched"),
                     File("docs", "gone.txt", 3, "1.1.2020 10:00:00", "lost"),
                     File("", "moved.mp3", 7, "2.2.2021 11:00:00", "follows", "My song"),
                     File("", "twin.mp3", 9, "3.3.2022 12:00:00", "twin comment"),
                     File("a", "twin.mp3", 9, "3.3.2022 12:00:00", "other twin"),
                     File("", "undated.txt", 4, "", "no date"),
                 });
    Record fresh = RecordOf("/media/new", '/',
                            {
                                File("", "same.txt"),
                                Folder("", "docs"),
                                File("docs", "grown.txt", 6),
                                File("docs", "touched.txt", 5, "5.5.2025 10:00:00"),
                                File("docs", "new.txt"),
                                File("music", "moved.mp3", 7, "2.2.2021 11:00:00"),
                                File("b", "twin.mp3", 9, "3.3.2022 12:00:00"),
                                File("c", "undated.txt", 4, ""),
                            });
    const RecordChanges changes = CarryOverEdits(stored.items, fresh.items);
    const ItemTable& items = fresh.items;

    // twin.mp3 and undated.txt count as added, not moved: two stored twins share the fresh one's
    // name, size and date, and undated.txt has no date to compare.
    EXPECT_EQ(Names(items, changes.added), (NameList{"new.txt", "twin.mp3", "undated.txt"}));
    EXPECT_EQ(Names(stored.items, changes.removed),
              (NameList{"gone.txt", "twin.mp3", "twin.mp3", "undated.txt"}));
    // A kept place with a different size or date is reported as changed, yet its comment is still
    // carried, as the table below expects.
    EXPECT_EQ(Names(items, changes.changed), (NameList{"grown.txt", "touched.txt"}));
    // Only moved.mp3 pairs up: exactly one unmatched stored row and one unmatched fresh row share
    // its name, size and date.
    ASSERT_EQ(changes.moved.size(), 1u);
    EXPECT_EQ(stored.items[changes.moved[0].storedRow].location(), "/media/old");
    EXPECT_EQ(items[changes.moved[0].freshRow].location(), "/media/new/music");

    // Rows without a stored partner keep the "-" and the name that RecordOf gave them.
    struct Expected {
        std::size_t row;
        const char* comment;
        const char* displayText;
    } expected[] = {
        {1, "kept comment", "Renamed"},  // unchanged: display text and comment kept
        {2, "a folder comment", "docs"}, // a folder whose contents changed keeps its comment
        {3, "grew", "grown.txt"},        // changed size
        {4, "retouched", "touched.txt"}, // changed date
        {5, "-", "new.txt"},             // new
        {6, "follows", "My song"},       // moved: the one candidate each way
        {7, "-", "twin.mp3"},            // two candidates left: none carried
        {8, "-", "undated.txt"},         // without a date no move is guessed
    };
    for (const Expected& e : expected) {
        EXPECT_EQ(items[e.row].comment(), e.comment) << e.row;
        EXPECT_EQ(items[e.row].displayText(), e.displayText) << e.row;
    }
    EXPECT_EQ(items[0].comment(), ""); // the root is the caller's
}

// The stored record has the root "D:\" and backslashes, the fresh one slashes; the song under
// Music must still be found.
TEST(CarryOverTest, RecordsMadeWithBackslashesMeetAFreshScanAndDeletedRowsAreSkipped) {
    Record stored = RecordOf("D:\\", '\\',
                             {
                                 File("Music", "song.mp3", 1, "1.1.2020 10:00:00", "loved"),
                                 File("", "deleted.txt", 1, "1.1.2020 10:00:00", "x"),
                             });
    // The blanked row stays in the table, so the carry-over has to skip it rather than report it
    // removed.
    stored.items.BlankRow(2);
    Record fresh = RecordOf("/media/disk", '/', {File("Music", "song.mp3"), File("", "other.txt")});
    const RecordChanges changes = CarryOverEdits(stored.items, fresh.items);
    EXPECT_EQ(fresh.items[1].comment(), "loved");
    EXPECT_TRUE(changes.removed.empty());
    EXPECT_TRUE(changes.changed.empty());
    EXPECT_EQ(Names(fresh.items, changes.added), (NameList{"other.txt"}));

    // Same folder and file under different roots: Any reports nothing, so the roots themselves
    // never count as a difference.
    const Record unchanged = RecordOf("/a", '/', {Folder("", "x"), File("x", "f.txt")});
    Record again = RecordOf("/b", '/', {Folder("", "x"), File("x", "f.txt")});
    EXPECT_FALSE(CarryOverEdits(unchanged.items, again.items).Any());
}

// A stored tree whose every item has a comment of its own, and a fresh scan of it with one
// change in the middle: the rows after the change must find their stored rows again.
TEST(CarryOverTest, RowsAfterAChangeInTheMiddleOfTheTreeFindTheirOwnTexts) {
    // Fresh entries built here keep the comment "-", so any other comment in a fresh row was
    // carried from the stored tree.
    const auto file = [](const char* folder, const char* name, const char* comment = "-") {
        return File(folder, name, 1, "1.1.2020 10:00:00", comment);
    };
    const std::vector<Entry> tree = {
        Folder("", "a", "A"), file("a", "1", "a1"), file("a", "2", "a2"),
        Folder("", "b", "B"), file("b", "1", "b1"), file("b", "2", "b2"),
        file("b", "3", "b3"), Folder("", "c", "C"), file("c", "1", "c1"),
    };
    const std::vector<std::string> treeComments = {"A",  "a1", "a2", "B", "b1",
                                                   "b2", "b3", "C",  "c1"};
    struct Case {
        const char* what;
        std::vector<Entry> stored;
        std::vector<Entry> fresh;
        std::vector<std::string> comments; // of the fresh rows, in order
        NameList added;
        NameList removed;
        std::size_t moved;
    } cases[] = {
        {"unchanged", tree, tree, treeComments, {}, {}, 0},
        {"an insertion",
         tree,
         {tree[0], tree[1], tree[2], tree[3], tree[4], file("b", "new"), tree[5], tree[6], tree[7],
          tree[8]},
         {"A", "a1", "a2", "B", "b1", "-", "b2", "b3", "C", "c1"},
         {"new"},
         {},
         0},
        {"a deletion",
         tree,
         {tree[0], tree[1], tree[2], tree[3], tree[4], tree[6], tree[7], tree[8]},
         {"A", "a1", "a2", "B", "b1", "b3", "C", "c1"},
         {},
         {"2"},
         0},
        {"a move",
         tree,
         {tree[0], tree[1], tree[2], tree[3], tree[4], tree[6], tree[7], tree[8], file("c", "2")},
         {"A", "a1", "a2", "B", "b1", "b3", "C", "c1", "b2"},
         {},
         {},
         1},
        // A damaged record holding one place twice: the first of the two is carried over, also
        // when the second follows the row matched last.
        {"one place stored twice",
         {file("", "x", "first"), file("", "y", "y"), file("", "x", "second")},
         {file("", "y"), file("", "x")},
         {"y", "first"},
         {},
         {"x"},
         0},
    };
    // Comments are read from row 1 on; row 0 is the root, left to the caller.
    for (const Case& c : cases) {
        const Record stored = RecordOf("/media/old", '/', c.stored);
        Record fresh = RecordOf("/media/new", '/', c.fresh);
        const RecordChanges changes = CarryOverEdits(stored.items, fresh.items);
        std::vector<std::string> comments;
        for (std::size_t row = 1; row < fresh.items.ItemCount(); ++row) {
            comments.emplace_back(fresh.items[row].comment());
        }
        EXPECT_EQ(comments, c.comments) << c.what;
        EXPECT_EQ(Names(fresh.items, changes.added), c.added) << c.what;
        EXPECT_EQ(Names(stored.items, changes.removed), c.removed) << c.what;
        EXPECT_EQ(changes.moved.size(), c.moved) << c.what;
        // No case alters a size or date, so nothing may be reported changed.
        EXPECT_TRUE(changes.changed.empty()) << c.what;
    }
}

// Same place, but a file became a folder: the kinds differ, so the stored row is removed, the
// fresh one added, and the file's comment is not carried.
TEST(CarryOverTest, AFileThatBecameAFolderIsRemovedAndAdded) {
    const Record stored = RecordOf("/a", '/', {File("", "thing", 1, "1.1.2020", "file")});
    Record fresh = RecordOf("/a", '/', {Folder("", "thing")});
    const RecordChanges changes = CarryOverEdits(stored.items, fresh.items);
    EXPECT_EQ(changes.added.size(), 1u);
    EXPECT_EQ(changes.removed.size(), 1u);
    EXPECT_EQ(fresh.items[1].comment(), "-");
}

} // namespace
} // namespace kartotex
