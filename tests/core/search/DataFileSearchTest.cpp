/*
 * Tests SearchDataFile, which walks a stored data file and reports each item an ItemMatcher
 * accepts, together with the index of the list entry whose block holds that item. It also tests
 * RecordBlocks, which maps a byte position to that entry. Store writes a built catalogue's data
 * bytes and parses its list bytes into entries_. Search collects hits as record and item names and
 * checks how the walk ended.
 */
#include "core/search/DataFileSearch.h"
#include "core/search/FindQuery.h"
#include "core/store/CdItemFormat.h"
#include "core/store/CdList.h"
#include "support/CatalogueBuilder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kartotex {
namespace {

using test::TempFolder;

struct Found {
    std::string record;
    std::string name;
    bool operator==(const Found&) const = default;
};

class DataFileSearchTest : public ::testing::Test {
  protected:
    // Stores the catalogue's data file and reads back its entries in list order.
    void Store(const CatalogueBuilder& catalogue) {
        test::WriteFile(dataFile_, catalogue.dataBytes);
        entries_ = ParseCdList(catalogue.listBytes).entries;
    }

    // stopAfter caps the number of hits: the callback returns false once that many are collected.
    // The search is then expected to end as Stopped rather than Finished.
    std::vector<Found> Search(const FindQuery& query, std::size_t stopAfter = 1000000,
                              DataFileSearchEnd expectedEnd = DataFileSearchEnd::Finished) {
        std::vector<Found> found;
        const DataFileSearchEnd end =
            SearchDataFile(dataFile_, entries_, ItemMatcher(query), [&](const StoredHit& hit) {
                found.push_back(
                    {entries_[hit.entry].name, std::string(hit.item->Text(TextField::ActualName))});
                return found.size() < stopAfter;
            });
        EXPECT_EQ(end, expectedEnd);
        return found;
    }

    TempFolder folder_;
    std::filesystem::path dataFile_ = folder_ / "cddata.idx";
    std::vector<CdEntry> entries_;
};

FindQuery Text(const char* text) {
    return {text, false, false, FindTarget::NamesAndComments};
}

TEST_F(DataFileSearchTest, NamesTheRecordOfEachHitInFileOrder) {
    Store(CatalogueBuilder().Add("První", SampleItems("/one/")).Add("Druhý", SampleItems("/two/")));
    EXPECT_EQ(Search(Text("SONG")),
              (std::vector<Found>{{"První", "song.mp3"}, {"Druhý", "song.mp3"}}));
    // Only the second record's folder item is named "/two/", so the text hits just that one item.
    EXPECT_EQ(Search(Text("two")), (std::vector<Found>{{"Druhý", "/two/"}}));
    // The callback stops the search at the first hit.
    EXPECT_EQ(Search(Text("song"), 1, DataFileSearchEnd::Stopped),
              (std::vector<Found>{{"První", "song.mp3"}}));
    // An empty text is a hit on every named item.
    EXPECT_EQ(Search(Text("")).size(), 8u);
}

// Bytes holding "song" are written both before the record's block and after it. The entry's
// position is moved forward by the prefix length so the block still points at its items. Only the
// item inside the block may be reported.
TEST_F(DataFileSearchTest, PassesOverHitsOutsideEveryBlockAndDamagedItems) {
    CatalogueBuilder catalogue;
    catalogue.Add("Jen", SampleItems("/one/"));
    Store(catalogue);
    // Before the block an item of two fields; after it a sound item that no block holds and
    // bytes without an item's end.
    const std::string damaged = "x\xFFsong\xFE";
    std::string stray;
    WriteCdItem(stray, MakeItem(9, "stray song", "/", true, "x 0", "4"));
    test::WriteFile(dataFile_, damaged + catalogue.dataBytes + stray + "1\xFFsong tail");
    entries_[0].position += static_cast<std::int64_t>(damaged.size());
    EXPECT_EQ(Search(Text("song")), (std::vector<Found>{{"Jen", "song.mp3"}}));
}

// A missing data file ends as Finished with no hits, while a folder at that path ends as
// Unreadable.
TEST_F(DataFileSearchTest, MissingFileFindsNothingAndAFolderIsUnreadable) {
    EXPECT_TRUE(Search(Text("")).empty());
    std::filesystem::create_directory(dataFile_);
    Search(Text(""), 1, DataFileSearchEnd::Unreadable);
}

// Items that straddle the pieces the file is read in are found whole, each once.
TEST_F(DataFileSearchTest, FindsEveryItemOfAFileLargerThanOnePiece) {
    // Sixty thousand file items plus the folder item push the data file past 4 MiB, which the
    // assertion makes sure of. Items therefore cross the places where the file is split for
    // reading. Every thousandth comment holds the searched word.
    std::vector<CdItem> items{MakeItem(0, "/big/", "/big/", false, "", "")};
    for (std::size_t row = 1; row <= 60000; ++row) {
        CdItem item = MakeItem(row, "file " + std::to_string(row) + ".txt", "/big/some/folder/",
                               true, "x 0", "4", 1234);
        item.comment = row % 1000 == 0 ? "Hledaná píseň" : "-";
        items.push_back(item);
    }
    Store(CatalogueBuilder().Add("Velký", items));
    ASSERT_GT(std::filesystem::file_size(dataFile_), std::uintmax_t{4} << 20);
    FindQuery query = Text("PÍSEŇ");
    query.searchComments = true;
    const std::vector<Found> found = Search(query);
    ASSERT_EQ(found.size(), 60u);
    EXPECT_EQ(found.front().name, "file 1000.txt");
    EXPECT_EQ(found.back().name, "file 60000.txt");
    // Empty text hits every item, so a count of 60001 shows that no item was lost or counted twice
    // at a split.
    EXPECT_EQ(Search(Text("")).size(), 60001u);
}

// The second and third values give where an entry's block starts and how far it reaches, ends
// included: "a" holds 1 to 11, "b" holds 11 to 21, and "wide" holds 1 to 41. Where ranges overlap,
// the entry earlier in the list wins. An entry positioned at kNotWholeNumber holds nothing.
TEST(RecordBlocks, TakesTheFirstEntryInListOrderThatHoldsThePosition) {
    const std::vector<CdEntry> entries{
        {"b", 11, 10, 1}, {"a", 1, 10, 1}, {"wide", 1, 40, 1}, {"none", kNotWholeNumber, 5, 1}};
    const RecordBlocks blocks(entries);
    EXPECT_EQ(blocks.EntryHolding(5), 1u);
    EXPECT_EQ(blocks.EntryHolding(11), 0u); // the end of "a" and the start of "b"
    EXPECT_EQ(blocks.EntryHolding(21), 0u);
    EXPECT_EQ(blocks.EntryHolding(30), 2u);
    EXPECT_EQ(blocks.EntryHolding(42), std::nullopt);
    EXPECT_EQ(RecordBlocks({}).EntryHolding(1), std::nullopt);
}

} // namespace
} // namespace kartotex
