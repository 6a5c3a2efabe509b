/*
 * Checks the query language end to end. ParseQuery turns text into a Query or a QueryError, and
 * each parsed Query is run against a fixed six-row catalogue in two ways: through Matches on an
 * in-memory ItemTable, and through MatchesStored on the same item written out and split back. Hits
 * demands that both ways agree for every query, so one table of expected letters covers both.
 * Error cases pin the 1-based character position and the message of each refusal. Further tests
 * cover the size and nesting limits, a runaway regular expression reported through MatchFailure
 * after matching, and IndexLiterals.
 */
#include "core/search/Query.h"
#include "core/base/TextRules.h"
#include "core/store/CdItemFormat.h"
#include "core/store/ItemTable.h"
#include "support/CatalogueBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace kartotex {
namespace {

// One catalogue row. The letter is how Hits reports the row, and record is the record name that
// Matches receives beside the item, so the in: cases test the record name and not the item's
// location.
struct Row {
    char letter;
    const char* record;
    CdItem item;
};

// Wraps MakeItem and adds the comment and modified text that each row needs; the "x 0" and "4"
// arguments are the same for every row.
CdItem Item(std::size_t row, const char* name, const char* location, bool isFile, std::int64_t size,
            const char* comment, const char* modified) {
    CdItem item = MakeItem(row, name, location, isFile, "x 0", "4", size);
    item.comment = comment;
    item.modified = modified;
    return item;
}

// A small catalogue of three records: a record made on Windows keeps "\" in its locations.
std::vector<Row> Catalogue() {
    // A mebibyte, so the size cases can be traced: row A is 5 × 1048576 bytes and matches size:5M,
    // while rows C and D, at 800 and 900 of these, are the only rows over size:>700M.
    constexpr std::int64_t kMiB = 1048576;
    // Rows B, C and D share the record "Fotky 2020", which is why in:fot* gives BCD. Row C's date
    // has no time and row F's date is empty, so F falls out of every modified: case, even
    // modified:>2018-12-31, which gives ABCD.
    std::vector<Row> rows = {
        {'A', "Hudba",
         Item(1, "Píseň o Žluťoučkém koni.mp3", "/cd/Hudba/Česká/", true, 5 * kMiB, "-",
              "3.1.2019 10:00:00")},
        {'B', "Fotky 2020",
         Item(2, "IMG_0042.JPG", "/cd/Fotky/", true, 2500000, "Dovolená u moře",
              "15.3.2020 08:30:00")},
        {'C', "Fotky 2020",
         Item(3, "IMG_12345.jpg", "/cd/Fotky/", true, 800 * kMiB, "-", "1.7.2020")},
        {'D', "Fotky 2020", Item(4, "Fotky", "/cd/", false, 900 * kMiB, "-", "1.1.2020")},
        {'E', "Dokumenty",
         Item(5, "readme.txt", "D:\\Docs\\", true, 1200, "live in Praha", "31.12.2018 23:59:59")},
        {'F', "Hudba", Item(6, "song.flac", "/cd/Hudba/", true, 30 * kMiB, "-", "")},
    };
    // The tag fields go title, artist, album, tag comment, year, genre, as the title:, album:,
    // tagcomment: and year: cases read them; only rows A and F carry a tag.
    rows[0].item.mp3 = {"Kůň", "Kapela", "Louka", "", "1999", "Folk"};
    // The only created date in the catalogue, which is why created:2018 gives E while
    // accessed:2018 gives nothing.
    rows[4].item.created = "1.6.2018 12:00:00";
    rows[5].item.mp3 = {"Hey Jude", "Beatles", "", "great", "1968", "Rock"};
    return rows;
}

// Returns the parsed query. A parse error is recorded as a test failure, and a one-word query that
// no row contains is returned in its place, so the calling test goes on and reports its own
// mismatch.
Query Parsed(const std::string& text) {
    std::variant<Query, QueryError> parsed = ParseQuery(text);
    if (const auto* error = std::get_if<QueryError>(&parsed)) {
        ADD_FAILURE() << text << ": " << error->message;
        return std::get<Query>(ParseQuery("nothing-at-all-matches-this"));
    }
    // Moves the query out of the local variant rather than copying it.
    return std::move(std::get<Query>(parsed));
}

// The letters of the rows the query matches, checked to be the same in memory and as stored.
std::string Hits(const std::string& text) {
    const Query query = Parsed(text);
    std::string inMemory;
    std::string stored;
    for (const Row& row : Catalogue()) {
        // Each row is matched alone in a one-item table, so table[0] is always that row's item.
        const ItemTable table = TableOf({row.item});
        if (query.Matches(table[0], row.record)) {
            inMemory += row.letter;
        }
        // The same item also goes the stored way: it is written to bytes, its final byte is
        // dropped, and it is split back into a StoredItem for MatchesStored.
        std::string bytes;
        WriteCdItem(bytes, row.item);
        bytes.pop_back();
        StoredItem item;
        EXPECT_TRUE(SplitCdItem(bytes, item));
        if (query.MatchesStored(item, row.record)) {
            stored += row.letter;
        }
    }
    // A mismatch here means the stored way disagrees with the in-memory way for this query, even
    // when the returned letters are right.
    EXPECT_EQ(inMemory, stored) << text << ": the stored items differ";
    return inMemory;
}

struct HitCase {
    const char* query;
    const char* hits;
};

// Each case lists the letters of the rows expected to match, in catalogue order. size:1K..3M gives
// BE because row E (1200 bytes) and row B (2500000) lie in the range, while row A (5242880) is
// above 3M. in:fot gives nothing while in:fot* gives BCD, so in: compares against the whole record
// name. path:\\cd\\hudba gives AF, so backslashes and slashes compare alike.
TEST(QueryLanguage, MatchesTheRowsOfEachCase) {
    const HitCase cases[] = {
        // words, in the name or the comment, Czech letters in any case
        {"žluť", "A"},
        {"ŽLUŤOUČKÉM koni", "A"},
        {"moře", "B"},
        {"img", "BC"},
        {"kůň", ""}, // the tag is not searched by a plain word
        {"\"o žluť\"", "A"},
        {"\"img praha\"", ""},
        // excluding, alternatives, grouping
        {"img NOT 0042", "C"},
        {"img -0042", "C"},
        {"jpg OR flac", "BCF"},
        {"img (0042 OR readme)", "B"},
        {"(mp3 OR flac) -song", "A"},
        {"readme OR img -jpg", "E"},
        {"o AND koni", "A"},
        // wildcards against the whole name
        {"IMG_????.jpg", "B"},
        {"*.mp3", "A"},
        {"img*", "BC"},
        {"\"img*\"", ""},
        {"p?seň*", "A"},
        // fields
        {"name:fotky", "D"},
        {"name:\"o žluť\"", "A"},
        {"comment:praha", "E"},
        {"comment:-", "ACDF"},
        {"path:fotky", "BC"},
        {"path:/docs/", "E"},
        {"path:\\cd\\hudba", "AF"},
        {"path:*/česká/", "A"},
        {"ext:mp3,flac", "AF"},
        {"ext:.JPG", "BC"},
        {"type:folder", "D"},
        {"type:file -ext:jpg", "AEF"},
        {"in:hudba", "AF"},
        {"in:fot*", "BCD"},
        {"in:fot", ""},
        {"in:\"Fotky 2020\" type:file", "BC"},
        {"size:>700M", "CD"},
        {"size:1K..3M", "BE"},
        {"size:<=1200", "E"},
        {"size:5M", "A"},
        {"size:0,5g..1G", "CD"},
        {"size:..1kb", ""},
        {"modified:2020", "BCD"},
        {"modified:>=1.7.2020", "C"},
        {"modified:2020-03..2020-06", "B"},
        {"modified:<2019", "E"},
        {"modified:2018-12-31", "E"},
        {"modified:>2018-12-31", "ABCD"},
        {"created:2018", "E"},
        {"accessed:2018", ""},
        {"title:jude", "F"},
        {"artist:KAPELA", "A"},
        {"album:louka", "A"},
        {"year:1999", "A"},
        {"year:1960..1970", "F"},
        {"year:>=1990", "A"},
        {"genre:folk", "A"},
        {"tagcomment:great", "F"},
        {"re:^img_\\d{4}\\.", "B"},
        {"re:kůň|žluť", "A"},
        {"re:\"o ž\"", "A"},
        {"Name:FOTKY", "D"},
    };
    for (const HitCase& c : cases) {
        EXPECT_EQ(Hits(c.query), c.hits) << c.query;
    }
}

struct ErrorCase {
    const char* query;
    std::size_t position;
    const char* message;
};

// Positions are 1-based and count characters, not bytes. In "žluť (kůň" the bracket is the sixth
// character, even though ž and ť take two UTF-8 bytes each. An empty or blank query reports
// position 1.
TEST(QueryLanguage, TellsWhatCannotBeReadAndWhere) {
    const ErrorCase cases[] = {
        {"", 1, "Dotaz je prázdný."},
        {"   ", 1, "Dotaz je prázdný."},
        {"ab \"cd", 4, "Neuzavřené uvozovky „\"cd“ na pozici 4."},
        {"name:\"x", 1, "Neuzavřené uvozovky „name:\"x“ na pozici 1."},
        {"žluť (kůň", 6, "Neuzavřená závorka „(“ na pozici 6."},
        {"a b)", 4, "Nadbytečná závorka „)“ na pozici 4."},
        {"a () b", 3, "Prázdné závorky „()“ na pozici 3."},
        {"x foo:bar", 3, "Neznámé pole „foo:“ na pozici 3."},
        {"name: x", 1, "Chybí hodnota pole „name:“ na pozici 1."},
        {"ext:,", 1, "Chybí hodnota pole „ext:,“ na pozici 1."},
        {"size:abc", 1, "Nelze přečíst velikost „size:abc“ na pozici 1."},
        {"size:12X", 1, "Nelze přečíst velikost „size:12X“ na pozici 1."},
        {"x size:4G..1G", 3, "Obrácený rozsah „size:4G..1G“ na pozici 3: začátek je za koncem."},
        {"modified:2020-13", 1, "Nelze přečíst datum „modified:2020-13“ na pozici 1."},
        {"modified:32.1.2020", 1, "Nelze přečíst datum „modified:32.1.2020“ na pozici 1."},
        {"modified:2021..2020", 1,
         "Obrácený rozsah „modified:2021..2020“ na pozici 1: začátek je za koncem."},
        {"year:19x..", 1, "Nelze přečíst číslo „year:19x..“ na pozici 1."},
        {"type:disk", 1, "Neznámý typ „type:disk“ na pozici 1: má být file, nebo folder."},
        {"re:(ab", 1, "Chybný regulární výraz „re:(ab“ na pozici 1 (chyba u 4. znaku výrazu)."},
        {"a OR", 3, "Chybí výraz za „OR“ na pozici 3."},
        {"OR a", 1, "Chybí výraz před „OR“ na pozici 1."},
        {"a OR OR b", 3, "Chybí výraz za „OR“ na pozici 3."},
        {"a NOT", 3, "Chybí výraz za „NOT“ na pozici 3."},
        {"AND a", 1, "Chybí výraz před „AND“ na pozici 1."},
        {"ž (a OR)", 6, "Chybí výraz za „OR“ na pozici 6."},
    };
    for (const ErrorCase& c : cases) {
        const std::variant<Query, QueryError> parsed = ParseQuery(c.query);
        // ASSERT stops this test at the first query that parses, because std::get below would
        // throw on a Query.
        ASSERT_TRUE(std::holds_alternative<QueryError>(parsed)) << c.query;
        const QueryError& error = std::get<QueryError>(parsed);
        EXPECT_EQ(error.position, c.position) << c.query;
        EXPECT_EQ(error.message, c.message) << c.query;
    }
}

TEST(QueryLanguage, RefusesDeepNestingAndHugeQueries) {
    // This is 200001 characters, over the 65536-byte limit, so the length check refuses it first
    // and points one past the limit, before any nesting is read.
    const std::string deep = std::string(100000, '(') + "a" + std::string(100000, ')');
    const std::variant<Query, QueryError> nested = ParseQuery(deep);
    ASSERT_TRUE(std::holds_alternative<QueryError>(nested));
    EXPECT_EQ(std::get<QueryError>(nested).position, 65537u); // refused as too long

    // These 2001 characters pass the length check. The error lands on the 65th bracket, and
    // likewise on the 65th of a run of minus signs, so nesting by brackets and nesting by
    // exclusion stop at the same depth.
    const std::string deepButShort = std::string(1000, '(') + "a" + std::string(1000, ')');
    const std::variant<Query, QueryError> tooDeep = ParseQuery(deepButShort);
    ASSERT_TRUE(std::holds_alternative<QueryError>(tooDeep));
    EXPECT_EQ(std::get<QueryError>(tooDeep).position, 65u);
    EXPECT_EQ(std::get<QueryError>(ParseQuery(std::string(1000, '-') + "a")).position, 65u);

    // Just over a million bytes of repeated words, refused by length alone, with the byte limit
    // named in the message.
    std::string megabyte;
    while (megabyte.size() < 1000000) {
        megabyte += "slovo ";
    }
    const std::variant<Query, QueryError> huge = ParseQuery(megabyte);
    ASSERT_TRUE(std::holds_alternative<QueryError>(huge));
    EXPECT_EQ(std::get<QueryError>(huge).message, "Dotaz je příliš dlouhý: nejvýše 65536 bajtů.");

    // The longest query is read and matched.
    std::string longest;
    // Adds eight-byte groups while one more still fits below 65536. This ends at 8191 groups, or
    // 65528 bytes, so the query stays under the limit and each group nests only one level.
    while (longest.size() + 8 < 65536) {
        longest += "(o OR b)";
    }
    const Query query = Parsed(longest);
    const ItemTable table = TableOf({Catalogue()[0].item});
    // Row A's name holds the word "o", so every group, and so the whole query, matches.
    EXPECT_TRUE(query.Matches(table[0], "Hudba"));
}

TEST(QueryLanguage, APatternThatRunsAwayFailsInsteadOfHanging) {
    // MatchFailure is empty after parsing; it only reports a failure met while matching.
    const Query query = Parsed("x re:(a|aa)+$");
    EXPECT_EQ(query.MatchFailure(), std::nullopt);
    CdItem item = Catalogue()[0].item;
    // Sixty a's followed by characters that the pattern cannot end on make (a|aa)+$ try many ways
    // of splitting the run. The expected result is a non-match plus a failure naming the re: term
    // at character 3, not a hang.
    item.actualName = std::string(60, 'a') + "!x";
    const ItemTable table = TableOf({item});
    EXPECT_FALSE(query.Matches(table[0], "Hudba"));
    const std::optional<QueryError> failure = query.MatchFailure();
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->position, 3u);
    EXPECT_EQ(failure->message, "Regulární výraz „re:(a|aa)+$“ na pozici 3 se vyhodnocuje "
                                "příliš dlouho.");
}

TEST(IndexLiterals, NameTheTextsEveryHitHoldsInItsNameOrComment) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"ŽLUŤOUČKÉM koni", {"koni", "žluťoučkém"}},
        {"ab cde", {"cde"}},
        {"IMG_????.jpg", {".jpg", "img_"}},
        {"jpg OR flac", {}},
        {"img (abc OR def)", {"img"}},
        {"(abc def) ghi", {"abc", "def", "ghi"}},
        {"name:Fotky comment:\"Dovolená u\"", {"dovolená u", "fotky"}},
        {"-secret public", {"public"}},
        {"NOT (abc def)", {}},
        {"size:>1G type:file", {}},
        {"title:abcdef path:abcdef in:abcdef re:abcdef ext:abc,def", {}},
        {"ext:FLAC", {".flac"}},
        {"ext:c", {}},
        {"\"o ž\" žlu", {"o ž", "žlu"}},
    };
    for (const auto& [text, literals] : cases) {
        EXPECT_EQ(IndexLiterals(Parsed(text)), literals) << text;
    }
    // Each literal is held by every hit of the catalogue.
    for (const char* text : {"IMG_????.jpg", "name:\"o žluť\"", "dovolená moře"}) {
        // Checks that property directly: for every row a query matches, each literal must appear
        // in the row's lower-cased name or comment.
        const Query query = Parsed(text);
        for (const Row& row : Catalogue()) {
            const ItemTable table = TableOf({row.item});
            if (!query.Matches(table[0], row.record)) {
                continue;
            }
            for (const std::string& literal : IndexLiterals(query)) {
                const std::string name = LowerCase(row.item.actualName);
                const std::string comment = LowerCase(row.item.comment);
                EXPECT_TRUE(name.find(literal) != std::string::npos ||
                            comment.find(literal) != std::string::npos)
                    << text << ": " << literal;
            }
        }
    }
}

} // namespace
} // namespace kartotex
