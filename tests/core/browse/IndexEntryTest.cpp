/*
 * Tests IndexRows, which returns the row numbers of a table in row order, leaves out wholly blank
 * rows, and reports rising percentages. Tests IndexTypeText, which names every folder (including
 * the root) "Složka". A file gets a type from the extension table, or "Neznámý" when the extension
 * is missing or unknown.
 */
#include "core/browse/IndexEntry.h"
#include "support/CatalogueBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kartotex {
namespace {

TEST(IndexEntry, DeletedRowsAreLeftOutInRowOrder) {
    ItemTable table = TableOf(SampleItems());
    // The appended row is row 4. Blanking rows 1 and 2 leaves rows 0, 3 and 4.
    table.Append(MakeItem(4, "b.txt", "/cd/", true, "x 3", "0"));
    table.BlankRow(1);
    table.BlankRow(2);
    std::vector<int> reported;
    EXPECT_EQ(IndexRows(table, [&reported](int percent) { reported.push_back(percent); }),
              (std::vector<std::uint32_t>{0, 3, 4}));
    ASSERT_FALSE(reported.empty());
    // Progress may repeat a value but must never fall or pass 100.
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    EXPECT_LE(reported.back(), 100);
}

// A row whose comment or size is all it has left is not a deleted one.
TEST(IndexEntry, OnlyAWhollyBlankRowCountsAsDeleted) {
    CdItem nameless = MakeItem(1, "", "/cd/", true, "x 0", "4", 7);
    // Key and shown text are cleared, but the row keeps other content, so it must still be
    // indexed.
    nameless.key.clear();
    nameless.displayText.clear();
    ItemTable table = TableOf({MakeItem(0, "/cd/", "/cd/", false, "", ""), nameless});
    EXPECT_EQ(IndexRows(table), (std::vector<std::uint32_t>{0, 1}));
}

TEST(IndexEntry, TypeOfFoldersAndFiles) {
    struct Case {
        CdItem item;
        std::string type;
    };
    const FileTypeTable defaults{DefaultFileTypes()};
    const Case cases[] = {
        {MakeItem(0, "/cd/", "/cd/", false, "", ""), "Složka"},
        {MakeItem(1, "Hudba.mp3", "/cd/", false, "x 0", "4"), "Složka"},
        {MakeItem(2, "song.MP3", "/cd/", true, "x 0", "4"), "Zvuková nahrávka"},
        {MakeItem(3, "data.xyz", "/cd/", true, "x 0", "4"), "Neznámý"},
        {MakeItem(4, "bez přípony", "/cd/", true, "x 0", "4"), "Neznámý"},
    };
    for (const Case& c : cases) {
        ItemTable table;
        const std::size_t row = table.Append(c.item);
        EXPECT_EQ(IndexTypeText(table[row], defaults), c.type) << c.item.actualName;
    }
    // Without a table no file has a type.
    ItemTable table;
    const std::size_t row = table.Append(MakeItem(2, "song.mp3", "/cd/", true, "x 0", "4"));
    // An empty type table gives the unknown text even for an extension the defaults know.
    EXPECT_EQ(IndexTypeText(table[row], FileTypeTable{}), "Neznámý");
}

} // namespace
} // namespace kartotex
