/*
 * Tests the search index. UpdateSearchIndex builds or refreshes an SQLite file from the
 * catalogue's list and data files, ReadSearchIndexStatus reports whether that file is current for
 * those files, and FindIndexCandidates names the item positions that may hold all the given
 * literals, or answers nothing when the index cannot be used. The rule checked throughout is that
 * the candidates cover every true hit whenever the index answers. After a change to the files, a
 * failed or killed write, damage or a lock, the tests expect no answer until an update succeeds.
 * The fixture gives each test a temporary catalogue home and wraps the IndexProbe helpers.
 */
#include "core/searchindex/SearchIndex.h"
#include "core/companion/SqliteDatabase.h"
#include "core/search/DataFileSearch.h"
#include "core/search/FindQuery.h"
#include "core/searchindex/SearchIndexUpdate.h"
#include "core/store/Catalogue.h"
#include "core/store/CatalogueLock.h"
#include "core/store/CdList.h"
#include "support/CatalogueBuilder.h"
#include "support/FileChangeFaults.h"
#include "support/IndexProbe.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace kartotex {
namespace {

using test::TempFolder;
using Position = test::ItemPosition;

// Fixture over one temporary catalogue. Write puts a built catalogue's files in place, Update runs
// one update and keeps only how it ended, and the probe wrappers compare the index's candidates
// with the true hits.
class SearchIndexTest : public ::testing::Test {
  protected:
    // Every test runs with lockWait set to 100 milliseconds.
    SearchIndexTest() { paths_.lockWait = std::chrono::milliseconds(100); }

    void Write(const CatalogueBuilder& catalogue) { catalogue.WriteTo(home_.path()); }

    // Reads the list file afresh on each call, so after a Write the entries follow the new files.
    std::vector<CdEntry> Entries() const { return ReadCdList(paths_.listFile).entries; }

    IndexUpdateEnd Update(IndexUpdateMode mode = IndexUpdateMode::Update) {
        return UpdateSearchIndex(paths_, mode).end;
    }

    SearchIndexState State() const { return ReadSearchIndexStatus(paths_).state; }

    std::set<Position> TrueHits(const std::vector<std::string>& literals) const {
        return test::TrueHits(paths_, literals);
    }
    std::optional<std::set<Position>> Candidates(const std::vector<std::string>& literals) const {
        return test::Candidates(paths_, literals);
    }
    ::testing::AssertionResult CandidatesHoldHits(const std::vector<std::string>& literals) const {
        return test::CandidatesHoldHits(paths_, literals);
    }

    // Declared before paths_, so the temporary folder exists when paths_ is built from its path;
    // swapping the two members would read home_ before it is constructed.
    TempFolder home_;
    CataloguePaths paths_ = CataloguePathsIn(home_.path());
};

TEST_F(SearchIndexTest, CandidatesHoldEveryHitOfRandomLiterals) {
    // A fixed seed keeps the generated items, and so any failure, reproducible.
    std::mt19937 random(20261214);
    CatalogueBuilder catalogue;
    for (int record = 0; record < 4; ++record) {
        catalogue.Add("Záznam " + std::to_string(record),
                      test::GeneratedItems(random, "/m" + std::to_string(record) + "/", 300));
    }
    // Items too long for their length to be kept beside their offset.
    std::vector<CdItem> longItems = SampleItems("/long/");
    longItems[2].comment = std::string(5000, 'x') + " Dovolená";
    longItems[3].actualName = std::string(4095, 'y') + "zzz";
    catalogue.Add("Dlouhé", longItems);
    Write(catalogue);
    ASSERT_EQ(Update(), IndexUpdateEnd::Rebuilt);
    ASSERT_EQ(State(), SearchIndexState::Current);
    // Each of these literals crosses from a long run into the text after it, so exactly one item,
    // the long one, is a candidate.
    EXPECT_EQ(Candidates({"xxx dovolená"})->size(), 1u);
    EXPECT_EQ(Candidates({"yyyzzz"})->size(), 1u);
    const std::vector<std::vector<std::string>> fixed = {
        {"žluť"}, {"úpěl"}, {"kůň", "foto"}, {"song"}, {"léto 1"},  {"komentář", "čaj"},
        {"img_"}, {"ab"},   {"\"a"},         {"zzz"},  {"dovolená"}};
    for (const auto& literals : fixed) {
        // Literals of two characters make FindIndexCandidates answer nothing, since they cannot
        // narrow the search. Every other fixed literal must have real hits, and candidates that
        // cover them.
        if (literals == std::vector<std::string>{"ab"} ||
            literals == std::vector<std::string>{"\"a"}) {
            EXPECT_FALSE(FindIndexCandidates(paths_, Entries(), literals))
                << "two characters narrow nothing";
            continue;
        }
        EXPECT_TRUE(CandidatesHoldHits(literals)) << literals.front();
        EXPECT_FALSE(TrueHits(literals).empty()) << literals.front();
    }
    // Random pieces of stored names, up to six characters, one to three at a time.
    for (int round = 0; round < 60; ++round) {
        std::vector<std::string> literals;
        // Draws one to three pieces. The same piece may be drawn twice, so a literal can repeat.
        for (std::size_t n = 1 + random() % 3; literals.size() < n;) {
            static const std::vector<std::string> pieces = {
                "žlu", "luť", "ouč", "kůň", "úpě", "ďáb", "ódy", "fot", "ovo", "img",
                "mp3", "abc", "řeř", "čaj", "son", "lét", "zzz", "123", "7 k", "á k"};
            literals.push_back(pieces[random() % pieces.size()]);
        }
        EXPECT_TRUE(CandidatesHoldHits(literals)) << round;
    }
    // A literal no item holds has no candidate.
    EXPECT_EQ(Candidates({"qqq"}), (std::set<Position>{}));
}

// The fourth argument caps how many candidates the caller will check. With the exact count the set
// comes back; with one fewer, FindIndexCandidates answers nothing rather than a partial set.
TEST_F(SearchIndexTest, NamesNoCandidatesWhenThereAreMoreThanTheCallerWillCheck) {
    Write(CatalogueBuilder().Add("První", SampleItems("/one/")).Add("Druhý", SampleItems("/two/")));
    ASSERT_EQ(Update(), IndexUpdateEnd::Rebuilt);
    const std::size_t all = FindIndexCandidates(paths_, Entries(), {"son"})->size();
    ASSERT_GT(all, 1u);
    EXPECT_EQ(FindIndexCandidates(paths_, Entries(), {"son"}, all)->size(), all);
    EXPECT_FALSE(FindIndexCandidates(paths_, Entries(), {"son"}, all - 1));
}

// Each change starts from a freshly built index of before. The second Update returning
// AlreadyCurrent shows that the index was current before the files changed.
TEST_F(SearchIndexTest, EveryChangeOfTheFilesMakesTheIndexStaleUntilUpdated) {
    const CatalogueBuilder before =
        CatalogueBuilder().Add("První", SampleItems("/one/")).Add("Druhý", SampleItems("/two/"));
    std::vector<CdItem> renamed = SampleItems("/one/");
    renamed[2].actualName = "SONG.MP4"; // as long as before
    struct Change {
        const char* what;
        CatalogueBuilder after;
    };
    const std::vector<Change> changes = {
        {"a record added", CatalogueBuilder(before).Add("Třetí", SampleItems("/xyz/"))},
        {"a record deleted, the next moved", CatalogueBuilder().Add("Druhý", SampleItems("/two/"))},
        {"a record renamed",
         CatalogueBuilder().Add("Jiný", SampleItems("/one/")).Add("Druhý", SampleItems("/two/"))},
        {"an item renamed in place",
         CatalogueBuilder().Add("První", renamed).Add("Druhý", SampleItems("/two/"))},
    };
    for (const Change& change : changes) {
        DeleteSearchIndex(paths_);
        Write(before);
        ASSERT_EQ(Update(), IndexUpdateEnd::Rebuilt) << change.what;
        ASSERT_EQ(Update(), IndexUpdateEnd::AlreadyCurrent) << change.what;
        Write(change.after);
        EXPECT_EQ(State(), SearchIndexState::Stale) << change.what;
        // While the index is stale it answers nothing at all, not an old candidate set.
        EXPECT_FALSE(FindIndexCandidates(paths_, Entries(), {"son"})) << change.what;
        // Depending on the change, the update may patch the index or rebuild it; either way it
        // must leave the index current.
        const IndexUpdateEnd end = Update();
        EXPECT_TRUE(end == IndexUpdateEnd::Updated || end == IndexUpdateEnd::Rebuilt)
            << change.what;
        EXPECT_EQ(State(), SearchIndexState::Current) << change.what;
        for (const char* literal : {"son", "song.mp4", "xyz", "readme", "/tw"}) {
            EXPECT_TRUE(CandidatesHoldHits({literal})) << change.what << ": " << literal;
        }
        // Never a candidate from bytes the files no longer hold.
        EXPECT_EQ(Candidates({"song.mp4"})->size(), TrueHits({"song.mp4"}).size()) << change.what;
    }
}

TEST_F(SearchIndexTest, FilesReplacedBehindItsBackOrTouchedAreSeen) {
    Write(CatalogueBuilder().Add("První", SampleItems("/one/")));
    ASSERT_EQ(Update(), IndexUpdateEnd::Rebuilt);
    // The same bytes written anew (another program's copy): another inode and time.
    const std::string list = test::FileBytes(paths_.listFile);
    const std::string data = test::FileBytes(paths_.dataFile);
    std::filesystem::remove(paths_.dataFile);
    test::WriteFile(paths_.dataFile, data);
    // Identical bytes still make the index stale: a rewritten file counts as changed even when its
    // content is the same.
    EXPECT_EQ(State(), SearchIndexState::Stale);
    ASSERT_EQ(Update(), IndexUpdateEnd::Updated);
    // Only the list's bytes changed, with its size and time put back.
    const std::filesystem::file_time_type time = std::filesystem::last_write_time(paths_.listFile);
    std::string changed = list;
    changed[0] = 'X';
    {
        // Opened for both in and out, so the write overwrites bytes in place without truncating,
        // and the file size stays the same.
        std::ofstream out(paths_.listFile, std::ios::binary | std::ios::in | std::ios::out);
        out.write(changed.data(), static_cast<std::streamsize>(changed.size()));
    }
    // With size and time restored, only the content differs, and the status must still see it.
    std::filesystem::last_write_time(paths_.listFile, time);
    EXPECT_EQ(State(), SearchIndexState::Stale);
    // The caller's list must be the one the index was built from.
    ASSERT_EQ(Update(), IndexUpdateEnd::Updated);
    // A list whose first entry has a different name from the indexed one makes FindIndexCandidates
    // refuse, while the real list is accepted.
    std::vector<CdEntry> other = Entries();
    other[0].name = "Jiný";
    EXPECT_FALSE(FindIndexCandidates(paths_, other, {"son"}));
    EXPECT_TRUE(FindIndexCandidates(paths_, Entries(), {"son"}));
}

TEST_F(SearchIndexTest, AFailedWriteAtAnyStepLeavesAStaleIndexNeverAWrongOne) {
    // Arms a failure at the call-th file change of an update, one step later each round. The loop
    // ends when an update runs through without reaching the armed call; by then every step has
    // been failed once, and more than two steps must exist.
    for (std::size_t call = 1;; ++call) {
        DeleteSearchIndex(paths_);
        Write(CatalogueBuilder().Add("První", SampleItems("/one/")));
        ASSERT_EQ(Update(), IndexUpdateEnd::Rebuilt);
        Write(CatalogueBuilder()
                  .Add("První", SampleItems("/one/"))
                  .Add("Druhý", SampleItems("/two/")));
        test::FileChangeFaults::Arm(call, test::FileChangeFaults::Fault::Fail);
        const IndexUpdateResult result = UpdateSearchIndex(paths_, IndexUpdateMode::Update);
        const bool reached = test::FileChangeFaults::Reached();
        test::FileChangeFaults::Disarm();
        if (!reached) {
            EXPECT_EQ(result.end, IndexUpdateEnd::Updated);
            EXPECT_GT(call, 2u) << "the index's writes and flushes pass the seam";
            break;
        }
        EXPECT_EQ(result.end, IndexUpdateEnd::Failed) << "call " << call;
        EXPECT_EQ(State(), SearchIndexState::Stale) << "call " << call;
        // After a failure the index answers nothing for "two", so no half-written state is ever
        // used, and the next clean update recovers it.
        EXPECT_FALSE(FindIndexCandidates(paths_, Entries(), {"two"})) << "call " << call;
        ASSERT_EQ(Update(), IndexUpdateEnd::Updated) << "call " << call;
        EXPECT_TRUE(CandidatesHoldHits({"two"})) << "call " << call;
    }
}

TEST_F(SearchIndexTest, AKilledUpdateLeavesAStaleIndex) {
    // Like the failure loop, but the armed call kills a child process in the middle of the update.
    // A status of 0 means the update finished before it reached that call.
    for (std::size_t call = 1;; ++call) {
        DeleteSearchIndex(paths_);
        Write(CatalogueBuilder().Add("První", SampleItems("/one/")));
        ASSERT_EQ(Update(), IndexUpdateEnd::Rebuilt);
        Write(CatalogueBuilder().Add("Druhý", SampleItems("/two/")));
        const int status = test::RunInChild([&] {
            test::FileChangeFaults::Arm(call, test::FileChangeFaults::Fault::Die);
            UpdateSearchIndex(paths_, IndexUpdateMode::Update);
            return 0;
        });
        if (status == 0) {
            EXPECT_EQ(State(), SearchIndexState::Current);
            break;
        }
        // Any other nonzero status is a crash that the armed call did not cause, so the test stops
        // there.
        ASSERT_EQ(status, test::FileChangeFaults::kDiedAtCall);
        EXPECT_EQ(State(), SearchIndexState::Stale) << "call " << call;
        ASSERT_EQ(Update(), IndexUpdateEnd::Updated) << "call " << call;
        EXPECT_TRUE(CandidatesHoldHits({"two"})) << "call " << call;
    }
}

// Damaged means the file is not a usable index: it is never read, and an Update leaves it byte for
// byte as it was; only Rebuild mode replaces it.
TEST_F(SearchIndexTest, AnIndexItCannotUseIsToldAndSearchesReadTheDataFile) {
    Write(CatalogueBuilder().Add("První", SampleItems("/one/")));
    const std::filesystem::path file = SearchIndexFile(paths_);

    test::WriteFile(file, "this is no database, just some words");
    EXPECT_EQ(State(), SearchIndexState::Damaged);
    EXPECT_FALSE(FindIndexCandidates(paths_, Entries(), {"son"}));
    EXPECT_EQ(UpdateSearchIndex(paths_, IndexUpdateMode::Update).state, IndexFileState::Damaged);
    EXPECT_EQ(test::FileBytes(file), "this is no database, just some words");
    EXPECT_EQ(Update(IndexUpdateMode::Rebuild), IndexUpdateEnd::Rebuilt);
    EXPECT_EQ(State(), SearchIndexState::Current);

    // Made by a newer program.
    ASSERT_TRUE(
        SqliteDatabase(file, SqliteDatabase::Access::ReadWrite, 0).Run("PRAGMA user_version = 99"));
    // A user_version above the one the program knows marks the file Damaged, so a plain Update
    // would leave it alone; Rebuild replaces it.
    EXPECT_EQ(State(), SearchIndexState::Damaged);
    EXPECT_FALSE(FindIndexCandidates(paths_, Entries(), {"son"}));
    EXPECT_EQ(Update(IndexUpdateMode::Rebuild), IndexUpdateEnd::Rebuilt);

    // Of an earlier layout: built anew, never read.
    ASSERT_TRUE(
        SqliteDatabase(file, SqliteDatabase::Access::ReadWrite, 0).Run("PRAGMA user_version = 1"));
    // An older user_version reads as Missing instead, so a plain Update rebuilds the file without
    // needing Rebuild mode.
    EXPECT_EQ(State(), SearchIndexState::Missing);
    EXPECT_FALSE(FindIndexCandidates(paths_, Entries(), {"son"}));
    EXPECT_EQ(Update(), IndexUpdateEnd::Rebuilt);
    EXPECT_TRUE(CandidatesHoldHits({"son"}));

    // Locked by another program while the catalogue changed.
    Write(CatalogueBuilder().Add("Druhý", SampleItems("/two/")));
    {
        // A second connection holding an exclusive transaction makes both the update and the
        // status report Locked. Once other goes out of scope at the closing brace, Update
        // succeeds.
        SqliteDatabase other(file, SqliteDatabase::Access::ReadWrite, 0);
        ASSERT_TRUE(other.Run("BEGIN EXCLUSIVE"));
        EXPECT_EQ(UpdateSearchIndex(paths_, IndexUpdateMode::Update).state, IndexFileState::Locked);
        EXPECT_EQ(State(), SearchIndexState::Locked);
        EXPECT_FALSE(FindIndexCandidates(paths_, Entries(), {"two"}));
    }
    EXPECT_EQ(Update(), IndexUpdateEnd::Updated);
    EXPECT_TRUE(CandidatesHoldHits({"two"}));
}

TEST_F(SearchIndexTest, AReadOnlyIndexIsNotWritten) {
    // File permissions do not stop the root user from writing, so the read-only case cannot be
    // shown when running as root.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes any file";
    }
    Write(CatalogueBuilder().Add("První", SampleItems("/one/")));
    ASSERT_EQ(Update(), IndexUpdateEnd::Rebuilt);
    // Only the owner's read bit is left on the index file.
    std::filesystem::permissions(SearchIndexFile(paths_), std::filesystem::perms::owner_read);
    Write(CatalogueBuilder().Add("Druhý", SampleItems("/two/")));
    EXPECT_EQ(UpdateSearchIndex(paths_, IndexUpdateMode::Update).state, IndexFileState::ReadOnly);
    EXPECT_FALSE(FindIndexCandidates(paths_, Entries(), {"two"}));
}

// Catalogues whose data file cannot be split into one run of items per listed block. The update
// still ends Updated but records CatalogueDamaged, and candidates are refused.
TEST_F(SearchIndexTest, ACatalogueWhoseBlocksDoNotSplitIntoItemsIsNotIndexed) {
    const std::vector<std::pair<const char*, CatalogueBuilder>> damaged = {
        {"bytes before a block without an item's end",
         CatalogueBuilder().AddDataBytes("junk").Add("První", SampleItems("/one/"))},
        {"two entries sharing a block",
         [] {
             CatalogueBuilder twice = CatalogueBuilder().Add("První", SampleItems("/one/"));
             // Appends a line "Kopie" followed by the list after its first line, so a second entry
             // repeats the first entry's block.
             twice.listBytes +=
                 "Kopie\r\n" + twice.listBytes.substr(twice.listBytes.find('\n') + 1);
             return twice;
         }()},
    };
    for (const auto& [what, catalogue] : damaged) {
        DeleteSearchIndex(paths_);
        Write(catalogue);
        EXPECT_EQ(Update(), IndexUpdateEnd::Updated) << what;
        EXPECT_EQ(State(), SearchIndexState::CatalogueDamaged) << what;
        EXPECT_FALSE(FindIndexCandidates(paths_, Entries(), {"son"})) << what;
    }
}

// Removing the small record leaves fewer than half of the rows dead, so the update keeps the rest
// and reports Updated. Removing the big one leaves most rows dead, which forces a rebuild.
TEST_F(SearchIndexTest, RowsOfBlocksNoLongerListedAreDroppedOnceTheyAreHalfOfAll) {
    std::mt19937 random(7);
    Write(CatalogueBuilder()
              .Add("Malý", SampleItems("/one/"))
              .Add("Velký", test::GeneratedItems(random, "/big/", 200)));
    ASSERT_EQ(Update(), IndexUpdateEnd::Rebuilt);
    // The small record goes: its block's rows are dead, and the big one's moved bytes keep theirs.
    Write(CatalogueBuilder().Add("Velký",
                                 test::GeneratedItems(random = std::mt19937(7), "/big/", 200)));
    // The Write above resets the generator to seed 7, so the big record's 200 items are the same
    // as before and only their offsets moved.
    EXPECT_EQ(Update(), IndexUpdateEnd::Updated);
    EXPECT_TRUE(CandidatesHoldHits({"foto"}));
    // Dead rows never come back as candidates: readme has none once its record is gone.
    EXPECT_EQ(Candidates({"readme"})->size(), 0u);
    // The big one goes: most rows are dead.
    Write(CatalogueBuilder().Add("Malý", SampleItems("/one/")));
    EXPECT_EQ(Update(), IndexUpdateEnd::Rebuilt);
    EXPECT_TRUE(CandidatesHoldHits({"readme"}));
    EXPECT_EQ(Candidates({"foto"})->size(), 0u);
}

TEST_F(SearchIndexTest, ACancelledUpdateLeavesTheIndexAsItWas) {
    Write(CatalogueBuilder().Add("První", SampleItems("/one/")));
    ASSERT_EQ(Update(), IndexUpdateEnd::Rebuilt);
    Write(CatalogueBuilder().Add("Druhý", SampleItems("/two/")));
    // Cancellation is already requested before the call, so the update ends Cancelled and the
    // index stays stale rather than partly updated.
    const std::atomic_bool cancel{true};
    EXPECT_EQ(UpdateSearchIndex(paths_, IndexUpdateMode::Update, &cancel).end,
              IndexUpdateEnd::Cancelled);
    EXPECT_EQ(State(), SearchIndexState::Stale);
}

// The index is Missing before any catalogue exists. After a rebuild of two SampleItems records,
// the status counts 2 records and 8 items, and a file size above zero.
TEST_F(SearchIndexTest, TheStatusCountsTheIndexedRecordsAndItems) {
    EXPECT_EQ(State(), SearchIndexState::Missing);
    Write(CatalogueBuilder().Add("První", SampleItems("/one/")).Add("Druhý", SampleItems("/two/")));
    ASSERT_EQ(Update(), IndexUpdateEnd::Rebuilt);
    const SearchIndexStatus status = ReadSearchIndexStatus(paths_);
    EXPECT_EQ(status.state, SearchIndexState::Current);
    EXPECT_EQ(status.records, 2);
    EXPECT_EQ(status.items, 8);
    EXPECT_GT(status.fileSize, 0u);
}

// Updates on a worker while the catalogue's files are replaced as a change replaces them: under
// the lock, the data file first.
class SearchIndexConcurrencyTest : public SearchIndexTest {
  protected:
    // Both copies are fully written before either rename, so each file switches whole. Asserting
    // held() makes a lock timeout fail the test instead of writing without the lock.
    void Replace(const CatalogueBuilder& catalogue) {
        const CatalogueLock lock(paths_);
        ASSERT_TRUE(lock.held());
        test::WriteFile(paths_.dataCopy, catalogue.dataBytes);
        test::WriteFile(paths_.listCopy, catalogue.listBytes);
        std::filesystem::rename(paths_.dataCopy, paths_.dataFile);
        std::filesystem::rename(paths_.listCopy, paths_.listFile);
    }
};

// The worker updates in a loop while the main thread swaps the files between one and two 40 times;
// no update may end Cancelled, since nothing sets a cancel flag. The last swap, change 39, is odd,
// so the files end as one.
TEST_F(SearchIndexConcurrencyTest, AnUpdateOnAWorkerNeverIndexesAMixOfTwoStates) {
    const CatalogueBuilder one = CatalogueBuilder().Add("První", SampleItems("/one/"));
    const CatalogueBuilder two = CatalogueBuilder(one).Add("Druhý", SampleItems("/two/"));
    Write(one);
    std::atomic_bool done{false};
    std::thread worker([&] {
        while (!done.load()) {
            const IndexUpdateResult result = UpdateSearchIndex(paths_, IndexUpdateMode::Update);
            EXPECT_NE(result.end, IndexUpdateEnd::Cancelled);
        }
    });
    for (int change = 0; change < 40; ++change) {
        Replace(change % 2 == 0 ? two : one);
    }
    done = true;
    worker.join();
    // Whatever the worker saw, the index is either stale or right for the files now.
    if (State() == SearchIndexState::Current) {
        EXPECT_TRUE(CandidatesHoldHits({"two"}));
        EXPECT_EQ(Candidates({"two"})->size(), TrueHits({"two"}).size());
    }
    // A final update on the settled files must succeed and leave the index current.
    EXPECT_NE(Update(), IndexUpdateEnd::Failed);
    EXPECT_EQ(State(), SearchIndexState::Current);
    EXPECT_TRUE(CandidatesHoldHits({"two"}));
    EXPECT_EQ(Candidates({"two"})->size(), TrueHits({"two"}).size());
}

} // namespace
} // namespace kartotex
