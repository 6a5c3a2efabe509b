/*
 * Checks that each change to the catalogue (storing, saving in place, deleting, renaming and
 * repairing) turns a current search index stale, and that a stale index gives no candidates. It
 * also checks that the next Update brings the index back to Current, with candidates that hold
 * every true hit and match them in count. Each change runs in a fresh folder whose two-record
 * catalogue is indexed first.
 */
#include "core/app/CatalogueRepair.h"
#include "core/app/RecordDeleteRename.h"
#include "core/app/RecordLoadSave.h"
#include "core/searchindex/SearchIndex.h"
#include "core/searchindex/SearchIndexUpdate.h"
#include "support/CatalogueBuilder.h"
#include "support/IndexProbe.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace kartotex {
namespace {

// Every change the program makes to the catalogue leaves the search index stale, and its update
// names every hit of the changed catalogue and nothing of the bytes that went.
TEST(SearchIndexCurrencyTest, EveryChangeOfTheCatalogueMakesTheIndexStaleUntilItIsUpdated) {
    std::vector<CdItem> renamedItem = SampleItems("/one/");
    // With an equal length the data keeps its size, so this case checks that a change of content
    // alone still makes the index stale.
    renamedItem[2].actualName = "SONG.MP4"; // as long as "song.mp3"
    struct Change {
        const char* what;
        std::function<bool(const CataloguePaths&)> make;
        std::string listTail; // bytes after the list, making it damaged
    };
    const std::vector<Change> changes = {
        {"store a new record",
         [](const CataloguePaths& paths) {
             return StoreRecordAs(paths, "Třetí", TableOf(SampleItems("/xyz/"))).ok;
         },
         ""},
        {"save in place with an item renamed",
         [&](const CataloguePaths& paths) {
             return SaveRecordInPlace(paths, "První", TableOf(renamedItem)).ok;
         },
         ""},
        {"delete", [](const CataloguePaths& paths) { return DeleteRecord(paths, "První").ok; }, ""},
        {"rename",
         [](const CataloguePaths& paths) { return RenameRecord(paths, "Druhý", "Jiný").ok; }, ""},
        {"repair", [](const CataloguePaths& paths) { return RepairCatalogue(paths).ok; },
         "Neúplný\r\n"},
    };
    for (const Change& change : changes) {
        test::TempFolder home;
        const CataloguePaths paths = CataloguePathsIn(home.path());
        const CatalogueBuilder catalogue = CatalogueBuilder()
                                               .Add("První", SampleItems("/one/"))
                                               .Add("Druhý", SampleItems("/two/"));
        // The change's tail is appended to the list bytes, so only the repair case starts from a
        // damaged list that it has something to mend.
        WriteCatalogueFiles(home.path(), catalogue.listBytes + change.listTail,
                            catalogue.dataBytes);
        // With no index yet, the first Update rebuilds one; the Current state here is the baseline
        // that the later Stale check is measured against.
        ASSERT_EQ(UpdateSearchIndex(paths, IndexUpdateMode::Update).end, IndexUpdateEnd::Rebuilt);
        ASSERT_EQ(ReadSearchIndexStatus(paths).state, SearchIndexState::Current);

        ASSERT_TRUE(change.make(paths)) << change.what;
        EXPECT_EQ(ReadSearchIndexStatus(paths).state, SearchIndexState::Stale) << change.what;
        // An empty optional means the index cannot be used to narrow the search while it is stale.
        EXPECT_FALSE(test::Candidates(paths, {"son"})) << change.what;

        // Updated rather than Rebuilt shows that the second pass worked from the existing index.
        EXPECT_EQ(UpdateSearchIndex(paths, IndexUpdateMode::Update).end, IndexUpdateEnd::Updated)
            << change.what;
        EXPECT_EQ(ReadSearchIndexStatus(paths).state, SearchIndexState::Current) << change.what;
        for (const std::vector<std::string>& literals : std::vector<std::vector<std::string>>{
                 {"song"}, {"song.mp4"}, {"xyz"}, {"readme", "txt"}, {"/tw"}}) {
            EXPECT_TRUE(test::CandidatesHoldHits(paths, literals))
                << change.what << ": " << literals.front();
            // Equal counts together with the containment check above mean the candidates are
            // exactly the true hits, with nothing left over from removed bytes.
            EXPECT_EQ(test::Candidates(paths, literals)->size(),
                      test::TrueHits(paths, literals).size())
                << change.what << ": " << literals.front();
        }
    }
}

} // namespace
} // namespace kartotex
