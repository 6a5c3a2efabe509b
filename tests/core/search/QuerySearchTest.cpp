/*
 * Tests the query search over a stored data file. SearchDataFileWithQuery must report, in file
 * order, exactly the items Query::Matches accepts when each record's items are checked in memory.
 * SearchCandidates must check only the item places it is given. Separate cases cover a large
 * catalogue read in pieces, Czech letter case in the byte scan, cancelling, runaway patterns and
 * unreadable files. StoredNeedles and StoredNeedle, the lowered code-page texts the byte scan
 * looks for, are tested on their own.
 */
#include "core/search/QuerySearch.h"
#include "core/base/Cp1250.h"
#include "core/search/Query.h"
#include "core/search/QueryNeedle.h"
#include "core/store/CdItemFormat.h"
#include "core/store/CdList.h"
#include "support/CatalogueBuilder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace kartotex {
namespace {

using test::TempFolder;

struct Found {
    std::string record;
    std::string name;
    bool operator==(const Found&) const = default;
};

// If parsing gave an error, std::get throws after the expectation fails, so a mistyped query text
// cannot pass unnoticed.
Query Parsed(const std::string& text) {
    std::variant<Query, QueryError> parsed = ParseQuery(text);
    EXPECT_TRUE(std::holds_alternative<Query>(parsed)) << text;
    return std::move(std::get<Query>(parsed));
}

class QuerySearchTest : public ::testing::Test {
  protected:
    void Store(const CatalogueBuilder& catalogue) {
        test::WriteFile(dataFile_, catalogue.dataBytes);
        entries_ = ParseCdList(catalogue.listBytes).entries;
    }

    // places_ is cleared first and then gets each hit's place. A later SearchOnly can then replay
    // exactly the places of the last search.
    std::vector<Found> Search(const Query& query,
                              DataFileSearchEnd expectedEnd = DataFileSearchEnd::Finished) {
        std::vector<Found> found;
        places_.clear();
        const DataFileSearchEnd end =
            SearchDataFileWithQuery(dataFile_, entries_, query, [&](const QueryHit& hit) {
                found.push_back({entries_[hit.place.entry].name,
                                 std::string(hit.item->Text(TextField::ActualName))});
                places_.push_back(hit.place);
                return true;
            });
        EXPECT_EQ(end, expectedEnd);
        return found;
    }

    // Runs SearchCandidates on the given places only and expects it to end as Finished.
    std::vector<Found> SearchOnly(const Query& query,
                                  const std::vector<StoredItemPlace>& candidates) {
        std::vector<Found> found;
        EXPECT_EQ(SearchCandidates(dataFile_, entries_, query, candidates,
                                   [&](const QueryHit& hit) {
                                       found.push_back(
                                           {entries_[hit.place.entry].name,
                                            std::string(hit.item->Text(TextField::ActualName))});
                                       return true;
                                   }),
                  DataFileSearchEnd::Finished);
        return found;
    }

    TempFolder folder_;
    std::filesystem::path dataFile_ = folder_ / "cddata.idx";
    std::vector<CdEntry> entries_;
    std::vector<StoredItemPlace> places_; // of the last search's hits
};

struct Record {
    std::string name;
    std::vector<CdItem> items;
};

// Three records over more than two pieces of the file; a long item straddles the end of the
// first piece, beginning further back than a piece first looks for an item's start.
std::vector<Record> LargeCatalogue() {
    std::vector<Record> records = {{"První", {}}, {"Druhý", {}}, {"Třetí", {}}};
    // bytes adds up ItemDataLength for the items placed so far. The first item placed after it
    // passes 4 MiB minus 100000 gets a comment of 200000 characters, so that item starts before 4
    // MiB and ends past it. Every 997th comment holds the searched phrase.
    std::size_t bytes = 0;
    bool longItemPlaced = false;
    for (std::size_t r = 0; r < records.size(); ++r) {
        std::vector<CdItem>& items = records[r].items;
        items.push_back(MakeItem(0, "/disk" + std::to_string(r) + "/", "/disk/", false, "", ""));
        for (std::size_t row = 1; row <= 50000; ++row) {
            CdItem item = MakeItem(row, "soubor " + std::to_string(row) + ".txt", "/disk/Složka/",
                                   true, "x 0", "4", static_cast<std::int64_t>(row * 7));
            item.comment = row % 997 == 0 ? "Hledaná PÍSEŇ" : "-";
            if (!longItemPlaced && bytes > (std::size_t{4} << 20) - 100000) {
                item.comment = "dlouhý " + std::string(200000, 'x');
                longItemPlaced = true;
            }
            bytes += ItemDataLength(item);
            items.push_back(item);
        }
    }
    return records;
}

// The expected hits come from Query::Matches run on each record's items in memory, record by
// record and row by row. The file search must give the same list. An empty expected list would
// prove nothing, hence the assertion.
TEST_F(QuerySearchTest, FindsInFileOrderWhatMatchingItemByItemFinds) {
    const std::vector<Record> records = LargeCatalogue();
    CatalogueBuilder catalogue;
    for (const Record& record : records) {
        catalogue.Add(record.name, record.items);
    }
    Store(catalogue);
    // The file must be more than twice 4 MiB, so it is read in at least three pieces.
    ASSERT_GT(std::filesystem::file_size(dataFile_), std::uintmax_t{8} << 20);
    for (const char* text :
         {"píseň", "dlouhý", "*4999?.txt", "size:>349000 -*0.txt",
          "in:druhý re:\"^soubor 1234\\d\\.\"", "-soubor", "\"Hledaná píseň\" 99"}) {
        const Query query = Parsed(text);
        std::vector<Found> expected;
        for (const Record& record : records) {
            const ItemTable table = TableOf(record.items);
            for (std::size_t row = 0; row < table.ItemCount(); ++row) {
                if (query.Matches(table[row], record.name)) {
                    expected.push_back({record.name, std::string(table[row].actualName())});
                }
            }
        }
        ASSERT_FALSE(expected.empty()) << text;
        EXPECT_EQ(Search(query), expected) << text;
    }
}

// The scan of the stored bytes only passes items over: it must never pass over one the matcher
// takes, whatever the case of Czech letters, the field holding the word or the bytes around it.
TEST_F(QuerySearchTest, TheScanOfStoredBytesPassesOverNoItemTheMatcherTakes) {
    std::vector<CdItem> items = {MakeItem(0, "/disk/", "/disk/", false, "", "")};
    const auto add = [&](const std::string& name, const std::string& comment,
                         const std::string& location) {
        CdItem item = MakeItem(items.size(), name, location, true, "x 0", "4", 10);
        item.comment = comment;
        items.push_back(item);
    };
    add("ŽLUŤOUČKÝ kůň.txt", "-", "/disk/");
    add("obyčejný.txt", "Žluťoučký KŮŇ úpěl", "/disk/"); // in the comment, not in the name
    add("ng.mp3", "xso", "/disk/");                      // the comment's end and the name's start
    add("ĄBC ąbc.txt", "-", "/disk/");                   // cases further apart than one bit
    add("jiný.txt", "-", "/disk/kůň/");                  // in the location only
    add(std::string(40, 'x') + "Kůň" + std::string(40, 'y'), "-", "/disk/");
    Store(CatalogueBuilder().Add("Záznam", items));
    const ItemTable table = TableOf(items);
    for (const char* text : {"žluťoučký", "ŽLUŤOUČKÝ kůň", "kůň -úpěl", "song", "xsong", "ąbc",
                             "ĄBC kůň", "kůň OR ąbc", "comment:kůň", "name:kůň", "úpěl žluť",
                             "\"kůň úpěl\"", "path:kůň", "x*kůň*"}) {
        const Query query = Parsed(text);
        std::vector<Found> expected;
        for (std::size_t row = 0; row < table.ItemCount(); ++row) {
            if (query.Matches(table[row], "Záznam")) {
                expected.push_back({"Záznam", std::string(table[row].actualName())});
            }
        }
        std::vector<Found> found = Search(query);
        // The file search returns names in the code page, so they are decoded before being
        // compared with the in-memory names.
        for (Found& hit : found) {
            hit.name = DecodeCp1250(hit.name);
        }
        EXPECT_EQ(found, expected) << text;
    }
}

TEST_F(QuerySearchTest, ACancelStopsTheSearchAtTheEndOfThePieceBeingRead) {
    CatalogueBuilder catalogue;
    for (const Record& record : LargeCatalogue()) {
        catalogue.Add(record.name, record.items);
    }
    Store(catalogue);
    const Query query = Parsed("píseň");
    const std::size_t all = Search(query).size();
    std::atomic_bool cancel{false};
    std::vector<std::uint64_t> offsets;
    // The flag is set on the first hit, yet the callback keeps returning true. So the run ends as
    // Stopped with fewer hits than the full search, and every offset falls below 4 MiB.
    const DataFileSearchEnd end = SearchDataFileWithQuery(
        dataFile_, entries_, query,
        [&](const QueryHit& hit) {
            offsets.push_back(hit.place.offset);
            cancel = true; // the caller goes on taking hits: only the flag stops the search
            return true;
        },
        {}, &cancel);
    EXPECT_EQ(end, DataFileSearchEnd::Stopped);
    ASSERT_FALSE(offsets.empty());
    EXPECT_LT(offsets.size(), all);
    EXPECT_LT(offsets.back(), std::uint64_t{4} << 20); // all of them in the first piece

    // A flag set before the search: nothing is read.
    std::size_t hitsAfterCancel = 0;
    // The callback counts its calls and would return true, so any count above zero would show that
    // the set flag was ignored.
    EXPECT_EQ(SearchDataFileWithQuery(
                  dataFile_, entries_, query,
                  [&](const QueryHit&) { return ++hitsAfterCancel > 0; }, {}, &cancel),
              DataFileSearchEnd::Stopped);
    EXPECT_EQ(hitsAfterCancel, 0u);
}

// A search for every item gives the place of each one. Replaying those places must yield the same
// hits, and a search for "song" over them must equal a full search. Each bad place is shifted by
// one byte, given the other record (1 minus the entry swaps 0 and 1), cut one byte short, or given
// an entry past the list. None of them may yield a hit.
TEST_F(QuerySearchTest, ChecksOnlyTheCandidatesAndPassesOverPlacesThatHoldNoItemOfTheirRecord) {
    Store(CatalogueBuilder().Add("První", SampleItems("/one/")).Add("Druhý", SampleItems("/two/")));
    const Query everything = Parsed("type:file OR type:folder");
    const std::vector<Found> all = Search(everything);
    const std::vector<StoredItemPlace> places = places_;
    ASSERT_EQ(all.size(), 8u);
    EXPECT_EQ(SearchOnly(everything, places), all);

    const Query songs = Parsed("song");
    EXPECT_EQ(SearchOnly(songs, places), Search(songs));
    std::vector<StoredItemPlace> bad;
    for (const StoredItemPlace& place : places) {
        bad.push_back({place.entry, place.offset + 1, place.length}); // not an item
        bad.push_back({1 - place.entry, place.offset, place.length}); // another record
        bad.push_back({place.entry, place.offset, place.length - 1}); // cut short
        bad.push_back({place.entry + 5, place.offset, place.length}); // no such record
    }
    EXPECT_TRUE(SearchOnly(everything, bad).empty());
}

TEST_F(QuerySearchTest, StopsWhenAPatternRunsAwayAndTellsAnUnreadableFile) {
    // "re:(a|aa)+$" on sixty 'a's followed by '!' makes the search end as Stopped with no hits,
    // and the query keeps a MatchFailure. A removed file then finishes with nothing found, and a
    // folder in its place is Unreadable.
    CdItem runaway = MakeItem(1, std::string(60, 'a') + "!", "/one/", true, "x 0", "4");
    Store(CatalogueBuilder().Add("Jen", {MakeItem(0, "/one/", "/one/", false, "", ""), runaway}));
    const Query query = Parsed("re:(a|aa)+$");
    EXPECT_TRUE(Search(query, DataFileSearchEnd::Stopped).empty());
    EXPECT_TRUE(query.MatchFailure().has_value());

    std::filesystem::remove(dataFile_);
    EXPECT_TRUE(Search(Parsed("a")).empty());
    std::filesystem::create_directory(dataFile_);
    Search(Parsed("a"), DataFileSearchEnd::Unreadable);
}

// Needles come out lowered and longest first. A term the code page cannot hold makes the whole
// result nullopt, while a query without text terms gives an empty list.
TEST(StoredNeedles, AreTheLoweredTextsInTheCodePageLongestFirstOrNoneWhenNoneCanBeStored) {
    const std::optional<std::vector<std::string>> needles = StoredNeedles(Parsed("ab ŽLUŤ x"));
    ASSERT_TRUE(needles.has_value());
    EXPECT_EQ(*needles, (std::vector<std::string>{"\x9Elu\x9D", "ab", "x"}));
    EXPECT_EQ(StoredNeedles(Parsed("aひb")), std::nullopt);
    EXPECT_EQ(StoredNeedles(Parsed("size:>1")), std::vector<std::string>{});
}

// Each case gives a lowered needle, the bytes to search, and the offset of the first match in any
// case, or npos. Fillers of 40 and 80 bytes push matches past the early blocks the comments name.
// The repeated "ba" text holds no "bb", so the first match is at 40.
TEST(StoredNeedle, FindsTheFirstPlaceHoldingTheTextInAnyCase) {
    const std::string filler(40, 'x');
    std::string repeated;
    while (repeated.size() < 40) {
        repeated += "ba";
    }
    struct Case {
        std::string needle; // lowered, in the code page
        std::string bytes;
        std::size_t at;
    };
    const Case cases[] = {
        {"xylofon", "a XYLOFON b", 2},
        {"xylofon", "xylofo", std::string::npos},
        {"img", filler + "iMG_1" + filler + "img", 40},
        {"\x9Elu\x9D", filler + "\x8ELU\x8D", 40}, // ŽLUŤ in the code page
        {"ab", filler + filler + "aB", 80},        // past the last whole block of 16
        {"ab", "ab", 0},
        {"q", filler, std::string::npos},
        {"x1", filler + "x1", 40},   // the character the sample holds fewer of scanned for
        {"bb", repeated + "bB", 40}, // the only character met often before the text
        // Past the first blocks of 32, cases one bit apart and further (Ą 0xA5, ą 0xB9).
        {"\xB9z", filler + filler + "\xB9Z\xA5z", 80},
        {"z\xB9", filler + filler + "Z\xA5", 80},
        {"\xB9", filler + "\xA5", 40},
        {"_1", filler + filler + "_", std::string::npos}, // characters of one case
        {"_1", filler + filler + "_1", 80},
    };
    for (const Case& c : cases) {
        // CountBytes gives the byte counts of the text being searched. The needle uses them to
        // choose which of its characters to look for, as the x1 and bb cases show.
        const StoredNeedle needle(c.needle, CountBytes(c.bytes));
        EXPECT_EQ(needle.FindIn(c.bytes), c.at) << c.needle << " in " << c.bytes;
    }
}

} // namespace
} // namespace kartotex
