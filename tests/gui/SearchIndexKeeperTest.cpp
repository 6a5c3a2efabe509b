// The window keeps the search index up to date on a worker after each change of the catalogue.

#include "support/AppFixture.h"
#include "support/CatalogueBuilder.h"
#include "support/IndexProbe.h"

#include "gui/search/SearchIndexKeeper.h"
#include "gui/store/CatalogueController.h"

#include <QSignalSpy>
#include <QTest>

namespace kartotex {
namespace {

// Fixture for the keeper tests; the index state is read back through the catalogue's paths, so
// both tests judge the result by what the index reports and not by the keeper's own state.
class SearchIndexKeeperTest : public AppFixture {
  protected:
    // Polls until the status read for the window's catalogue paths is Current; it returns false
    // once qWaitFor's timeout runs out, so callers wrap it in ASSERT_TRUE.
    bool IndexBecomesCurrent() {
        return QTest::qWaitFor([this] {
            return ReadSearchIndexStatus(window->Catalogue().Paths()).state ==
                   SearchIndexState::Current;
        });
    }
};

TEST_F(SearchIndexKeeperTest, StartUpAndEachChangeBringTheIndexUpToDateOnAWorker) {
    // Set before StartWindow so the window starts with index keeping on.
    context.keepSearchIndex = true;
    CatalogueBuilder().Add("Alba", SampleItems("/a/")).WriteTo(DataHomePath());
    StartWindow();
    const CataloguePaths& paths = window->Catalogue().Paths();
    ASSERT_TRUE(IndexBecomesCurrent()); // built at start-up, as none was there

    std::vector<CdItem> horse = SampleItems("/k/");
    // The item whose name holds "kůň" is built here but only written by the second rewrite, so
    // only the last of the two reloads contains it.
    horse.push_back(MakeItem(4, "Žluťoučký kůň.txt", "/k/", true, "x 0", "4", 10));
    CatalogueBuilder()
        .Add("Alba", SampleItems("/a/"))
        .Add("Hudba", SampleItems("/cd/"))
        .WriteTo(DataHomePath());
    window->Catalogue().LoadCdList(); // an update starts
    CatalogueBuilder().Add("Alba", SampleItems("/a/")).Add("Kůň", horse).WriteTo(DataHomePath());
    window->Catalogue().LoadCdList(); // while it runs: one more follows it
    ASSERT_TRUE(IndexBecomesCurrent());
    // The index's candidates must equal the true hits for the same query, which shows the index
    // matches the last catalogue written; a single hit means only the added item matches.
    const std::optional<std::set<test::ItemPosition>> candidates = test::Candidates(paths, {"kůň"});
    ASSERT_TRUE(candidates.has_value());
    EXPECT_EQ(*candidates, test::TrueHits(paths, {"kůň"}));
    EXPECT_EQ(candidates->size(), 1u);
}

TEST_F(SearchIndexKeeperTest, SettlesOnceAfterTheLastOfChangesInARowWithTheIndexCurrent) {
    CatalogueBuilder().Add("Alba", SampleItems("/a/")).WriteTo(DataHomePath());
    const CataloguePaths paths = CataloguePathsIn(DataHomePath());
    // The keeper runs here without a window, with nullptr as its second argument; the paths are
    // held by value since no window owns them.
    SearchIndexKeeper keeper(paths, nullptr);
    QSignalSpy settled(&keeper, &SearchIndexKeeper::Settled);
    keeper.Refresh();
    CatalogueBuilder()
        .Add("Alba", SampleItems("/a/"))
        .Add("Hudba", SampleItems("/cd/"))
        .WriteTo(DataHomePath());
    keeper.Refresh(); // while the first runs
    ASSERT_TRUE(settled.wait());
    EXPECT_EQ(ReadSearchIndexStatus(paths).state, SearchIndexState::Current);
    // Runs queued events after the wait so that a second Settled, had one been queued, would be
    // counted; a count of one shows the two Refresh calls settle only once.
    QCoreApplication::processEvents();
    EXPECT_EQ(settled.count(), 1);
}

} // namespace
} // namespace kartotex
