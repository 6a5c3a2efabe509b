/*
 * Compares search with and without the search index. Random queries over a generated three-record
 * catalogue must give the same hits in the same order whether the index is present or deleted, and
 * most of them must be ones the index can narrow. A second test checks that
 * BringSearchIndexUpToDateFor builds or refreshes the index only for a query the index can narrow,
 * and that a stale index is bypassed.
 */
#include "core/app/SearchIndexReport.h"
#include "core/app/SearchRecords.h"
#include "core/search/Query.h"
#include "core/searchindex/SearchIndex.h"
#include "core/searchindex/SearchIndexUpdate.h"
#include "support/CatalogueBuilder.h"
#include "support/IndexProbe.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace kartotex {
namespace {

// A hit by where its item lies and the record named for it.
using Hits = std::vector<std::pair<std::uint64_t, std::string>>;

// Collects each hit as its item offset and record name, in the order SearchRecords reports them;
// returning true keeps the search going, and a failed outcome fails the test but still returns
// what was collected.
Hits HitsOf(const CataloguePaths& paths, const Query& query) {
    Hits hits;
    const Outcome outcome =
        SearchRecords(paths, query, [&](const CdEntry& record, const QueryHit& hit) {
            hits.emplace_back(hit.place.offset, record.name);
            return true;
        });
    EXPECT_TRUE(outcome.ok) << outcome.message;
    return hits;
}

// A random query of the language: words (some too short to narrow), phrases, exclusions, OR,
// wildcards and fields.
std::string RandomQuery(std::mt19937& random) {
    static const std::vector<std::string> words = {
        "žluť", "KŮŇ", "úpěl", "foto", "song", "léto", "komentář", "čaj", "mp3", "ab",
        "x",    "zzz", "img_", "ódy",  "ďáb",  "1",    "řeřicha",  "s",   "ěl",  "dovolená"};
    // Each "%" is filled with its own random word, and "%" is listed twice, so a bare word is
    // drawn more often than any other form.
    static const std::vector<std::string> forms = {
        "%",         "-%",  "NOT %", "\"% %\"",   "% OR %",      "(% OR %) %",   "name:%",
        "comment:%", "*%*", "%*",    "ext:mp3 %", "type:file %", "in:Záznam* %", "%"};
    std::string query;
    // One to three parts are drawn; for example, random() % 3 == 2 gives three forms joined by
    // single spaces.
    for (std::size_t part = 0, parts = 1 + random() % 3; part < parts; ++part) {
        std::string form = forms[random() % forms.size()];
        // The search restarts from the beginning each time, and no word contains "%", so the loop
        // ends once every placeholder has been filled.
        for (std::size_t at = form.find('%'); at != std::string::npos; at = form.find('%')) {
            form.replace(at, 1, words[random() % words.size()]);
        }
        query += (query.empty() ? "" : " ") + form;
    }
    return query;
}

TEST(SearchWithIndexTest, RandomQueriesFindTheSameHitsWithTheIndexAndWithout) {
    test::TempFolder home;
    const CataloguePaths paths = CataloguePathsIn(home.path());
    // A fixed seed makes every run draw the same catalogue and queries, so a failing query text
    // can be reproduced.
    std::mt19937 random(1214);
    CatalogueBuilder catalogue;
    for (int record = 0; record < 3; ++record) {
        catalogue.Add("Záznam " + std::to_string(record),
                      test::GeneratedItems(random, "/m" + std::to_string(record) + "/", 400));
    }
    catalogue.WriteTo(home.path());
    ASSERT_EQ(UpdateSearchIndex(paths, IndexUpdateMode::Update).end, IndexUpdateEnd::Rebuilt);

    int narrowed = 0;
    for (int round = 0; round < 150; ++round) {
        const std::string text = RandomQuery(random);
        auto parsed = ParseQuery(text);
        ASSERT_TRUE(std::holds_alternative<Query>(parsed)) << text;
        const Query& query = std::get<Query>(parsed);
        const std::vector<std::string> literals = IndexLiterals(query);
        // Counts the queries the index turned into a candidate set; no literals or a nullopt
        // result means the search scans every item.
        narrowed += !literals.empty() &&
                    FindIndexCandidates(paths, test::ListedEntries(paths), literals).has_value();
        const Hits withIndex = HitsOf(paths, query);
        // Deleting the index forces the second search to scan the records directly; the rebuild
        // afterwards gives the next round a current index again.
        ASSERT_TRUE(DeleteSearchIndex(paths));
        EXPECT_EQ(withIndex, HitsOf(paths, query)) << text;
        ASSERT_EQ(UpdateSearchIndex(paths, IndexUpdateMode::Update).end, IndexUpdateEnd::Rebuilt);
    }
    EXPECT_GT(narrowed, 50) << "most queries have a literal the index narrows by";
}

TEST(SearchWithIndexTest, TheCommandLineBringsAStaleIndexUpToDateOnlyForAQueryItCanNarrow) {
    test::TempFolder home;
    const CataloguePaths paths = CataloguePathsIn(home.path());
    CatalogueBuilder().Add("První", SampleItems("/one/")).WriteTo(home.path());
    const auto queryOf = [](const char* text) { return std::get<Query>(ParseQuery(text)); };

    // "ab" gives the index nothing to narrow by, so nothing is built and the state stays Missing;
    // "song" can narrow, so the index is built.
    BringSearchIndexUpToDateFor(paths, queryOf("ab"));
    EXPECT_EQ(ReadSearchIndexStatus(paths).state, SearchIndexState::Missing);
    BringSearchIndexUpToDateFor(paths, queryOf("song"));
    EXPECT_EQ(ReadSearchIndexStatus(paths).state, SearchIndexState::Current);

    // Writing a new catalogue over the files leaves the existing index describing old bytes, hence
    // Stale.
    CatalogueBuilder().Add("Druhý", SampleItems("/two/")).WriteTo(home.path());
    EXPECT_EQ(ReadSearchIndexStatus(paths).state, SearchIndexState::Stale);
    // A stale index is never used: the hits are those of the files as they are.
    EXPECT_EQ(HitsOf(paths, queryOf("two")).size(), 1u);
    BringSearchIndexUpToDateFor(paths, queryOf("two"));
    EXPECT_EQ(ReadSearchIndexStatus(paths).state, SearchIndexState::Current);
    // After the refresh, the indexed search returns the single hit at offset 0 in "Druhý", the
    // same hit the search without the index gave.
    EXPECT_EQ(HitsOf(paths, queryOf("two")), (Hits{{0, "Druhý"}}));
}

} // namespace
} // namespace kartotex
