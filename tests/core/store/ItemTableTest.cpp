#include "core/store/ItemTable.h"

#include "support/CatalogueBuilder.h"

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

TEST(ItemTable, EveryOneOfManyLocationsFindsItsOwnRows) {
    ItemTable table;
    table.Append(Keyed("x 0", "/cd/"));
    for (std::size_t row = 1; row < 6001; ++row) {
        // Rows of one folder need not follow each other: every folder is named twice, apart.
        table.Append(Keyed("x " + std::to_string(row), "/cd/" + std::to_string(row % 3000) + "/"));
    }
    for (std::size_t folder = 0; folder < 3000; ++folder) {
        const std::uint32_t first = folder == 0 ? 3000 : static_cast<std::uint32_t>(folder);
        const std::vector<std::uint32_t> expected =
            folder == 0 ? std::vector<std::uint32_t>{3000, 6000}
                        : std::vector<std::uint32_t>{first, first + 3000};
        ASSERT_EQ(table.RowsAt("/cd/" + std::to_string(folder) + "/"), expected) << folder;
    }
    EXPECT_TRUE(table.RowsAt("/cd/3000/").empty());
    EXPECT_TRUE(table.RowsAt("").empty());
    EXPECT_EQ(table.RowsAt("/cd/"), std::vector<std::uint32_t>{0});
}

TEST(ItemTable, ACopyIndexesItsOwnRows) {
    ItemTable original;
    original.Append(Keyed("x 0", "/a/"));
    ItemTable copy = original;
    copy.Append(Keyed("x 1", "/a/"));
    EXPECT_EQ(original.RowsAt("/a/").size(), 1u);
    EXPECT_EQ(copy.RowsAt("/a/").size(), 2u);
}

std::int64_t WrittenLength(const ItemTable& items) {
    std::string block;
    for (std::size_t row = 0; row < items.ItemCount(); ++row) {
        if (!items[row].key().empty()) {
            WriteCdItem(block, items[row]);
        }
    }
    return static_cast<std::int64_t>(block.size());
}

// A table of a folder with an MP3 file and a text file, Czech names included.
ItemTable SongTable() {
    std::vector<CdItem> items = {
        MakeItem(0, "/cd/", "/cd/", false, "", ""),
        MakeItem(1, "Písně", "/cd/", false, "x 0", "4"),
        MakeItem(2, "kůň.mp3", "/cd/Písně/", true, "x 1", "4", 4096),
        MakeItem(3, "čti.txt", "/cd/Písně/", true, "x 1", "4", 10),
    };
    items[2].mp3 = {"Žlutá", "Kapela", "Album", "", "1999", "Rock"};
    items[3].comment = "Přečti mě";
    return TableOf(items);
}

TEST(ItemTable, KeepsTheStoredLengthThroughEveryChange) {
    ItemTable items = SongTable();
    EXPECT_EQ(items.CdDataLength(), WrittenLength(items));
    items.SetComment(2, "Žluťoučký kůň úpěl ďábelské ódy");
    EXPECT_EQ(items.CdDataLength(), WrittenLength(items));
    items.SetDisplayText(1, "");
    items.Relink(3, "x 2", kFirstSibling);
    EXPECT_EQ(items.CdDataLength(), WrittenLength(items));
    items.SetSize(1, 123456789012345);
    items.SetSize(2, 7);
    EXPECT_EQ(items.CdDataLength(), WrittenLength(items));
    items.BlankRow(3);
    items.SetComment(3, "smazáno"); // a deleted row is not stored, whatever it holds
    EXPECT_EQ(items.CdDataLength(), WrittenLength(items));
    items.Clear();
    EXPECT_EQ(items.CdDataLength(), 0);
}

// Items read from the data file hold the same texts as the items written there, neighbours
// sharing texts included, and views of them outlive later rows and changes.
TEST(ItemTable, StoredItemsReadBackAsTheyWereWritten) {
    const ItemTable written = SongTable();
    ItemTable read;
    std::string blocks;
    for (std::size_t row = 0; row < written.ItemCount(); ++row) {
        std::string bytes;
        WriteCdItem(bytes, written[row]);
        bytes.pop_back(); // the terminator
        StoredItem stored;
        ASSERT_TRUE(SplitCdItem(bytes, stored));
        EXPECT_EQ(read.AppendStored(stored), row);
        blocks += bytes + kItemTerminator;
    }
    EXPECT_EQ(read.CdDataLength(), static_cast<std::int64_t>(blocks.size()));
    const std::string_view comment = read[3].comment();
    for (std::size_t row = 0; row < written.ItemCount(); ++row) {
        std::string again;
        std::string original;
        WriteCdItem(again, read[row]);
        WriteCdItem(original, written[row]);
        EXPECT_EQ(again, original) << row;
        EXPECT_EQ(read[row].location(), written[row].location()) << row;
        EXPECT_EQ(read[row].mp3().Title, written[row].mp3().Title) << row;
    }
    for (std::size_t row = 4; row < 20000; ++row) {
        read.Append(MakeItem(row, "další.txt", "/cd/Písně/", true, "x 1", "4",
                             static_cast<std::int64_t>(row)));
    }
    read.SetComment(3, "jiný");
    EXPECT_EQ(comment, "Přečti mě");
    EXPECT_EQ(read[3].comment(), "jiný");
    EXPECT_EQ(read.RowsAt("/cd/Písně/").size(), 19998u);
}

// Keys far beyond the rows (damage, or a record cut down from a far larger one) are found as
// well as keys a little ahead of their rows.
TEST(ItemTable, FindsKeysFarAheadOfTheirRows) {
    ItemTable items;
    items.Append(Keyed("x 0"));
    items.Append(Keyed("x 4000000000"));
    items.Append(Keyed("x 70000"));
    items.Append(Keyed("x 4000000000"));
    items.Append(Keyed("x 70000"));
    EXPECT_EQ(items.FindItemRow("x 4000000000"), 1u);
    EXPECT_EQ(items.FindItemRow("x 70000"), 2u);
    EXPECT_FALSE(items.FindItemRow("x 69999"));
    EXPECT_FALSE(items.FindItemRow("x 4"));
}

} // namespace
} // namespace kartotex
