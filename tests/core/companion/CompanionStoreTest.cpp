// The companion database on its own: made when extras first come, its rows tied to records by
// name and block fingerprint, pending rows settled by what the list says after a change, and
// a database it cannot use never mistaken for extras.

#include "core/companion/CompanionStore.h"
#include "core/companion/CompanionSchema.h"
#include "core/companion/SqliteDatabase.h"
#include "support/CatalogueBuilder.h"
#include "support/CompanionExtras.h"
#include "support/FileChangeFaults.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <unistd.h>

namespace kartotex {
namespace {

// The uuid is derived from the label, so two sets of extras differ in more than one field while
// staying readable in failures.
RecordExtras ExtrasLabelled(const std::string& label) {
    RecordExtras extras;
    extras.medium.label = label;
    extras.medium.uuid = "uuid-" + label;
    extras.medium.scanMoment = 1765000000;
    return extras;
}

std::string LabelOf(const std::optional<RecordExtras>& extras) {
    // "(none)" stands for absent extras, so every expectation compares plain strings.
    return extras ? extras->medium.label : "(none)";
}

class CompanionStoreTest : public ::testing::Test {
  protected:
    // Each test uses a lock wait of 50 milliseconds, set in the paths that every store call
    // receives.
    void SetUp() override { paths_.lockWait = std::chrono::milliseconds(50); }

    // Writes the catalogue with the records, each a sample block whose root shows its text.
    void WriteCatalogue(const std::vector<std::pair<std::string, std::string>>& records) {
        // A record's block depends on its root text, so two records made from the same text share
        // a block fingerprint. The swap tests rely on this.
        CatalogueBuilder builder;
        for (const auto& [name, root] : records) {
            builder.Add(name, SampleItemsNamed(root));
        }
        builder.WriteTo(home_.path());
    }

    // Each call reads the list as it stands, so an entry taken after WriteCatalogue carries the
    // new block.
    CdEntry Entry(const std::string& name) const { return test::ListedEntry(paths_, name); }

    std::string Extras(const std::string& name) const {
        return LabelOf(ReadRecordExtras(paths_, Entry(name)));
    }

    // The catalogue lock is held only for this one call and is released on return.
    CompanionWrite Pending(const std::vector<ExtrasChange>& changes) {
        const CatalogueLock lock(paths_);
        return WritePendingExtras(lock, paths_, changes);
    }

    CompanionWrite Settle() {
        const CatalogueLock lock(paths_);
        return SettlePendingExtras(lock, paths_);
    }

    // A with the extras "a", B with "b".
    void StoreTwoRecords() {
        // The extras are written as pending while the list is still empty. They count only after
        // the list names A and B and settling runs.
        WriteCatalogue({});
        ASSERT_EQ(Pending({{std::nullopt, "A", ExtrasLabelled("a")},
                           {std::nullopt, "B", ExtrasLabelled("b")}})
                      .state,
                  CompanionState::Sound);
        WriteCatalogue({{"A", "a"}, {"B", "b"}});
        ASSERT_EQ(Settle().state, CompanionState::Sound);
    }

    // Counts every row of record_extras, pending or settled.
    std::int64_t RowCount() const { return test::CompanionRows(paths_, "record_extras"); }

    test::TempFolder home_;
    CataloguePaths paths_ = CataloguePathsIn(home_.path());
};

TEST_F(CompanionStoreTest, WithoutADatabaseThereAreNoExtrasAndNoneIsMade) {
    WriteCatalogue({{"A", "a"}});
    EXPECT_EQ(Extras("A"), "(none)");
    // A change that brings no extras has nothing to keep.
    EXPECT_EQ(Pending({{Entry("A"), std::nullopt, std::nullopt}}).state, CompanionState::Missing);
    EXPECT_EQ(Pending({{Entry("A"), "A", std::nullopt}}).state, CompanionState::Missing);
    EXPECT_EQ(Settle().state, CompanionState::Missing);
    EXPECT_FALSE(std::filesystem::exists(paths_.companion));
}

TEST_F(CompanionStoreTest, ANewDatabaseHoldsTheCurrentSchemaInWriteAheadLogMode) {
    StoreTwoRecords();
    // Opening read-only keeps the check from changing the database under inspection.
    SqliteDatabase db(paths_.companion, SqliteDatabase::Access::ReadOnly, 0);
    EXPECT_EQ(SchemaVersionOf(db), CompanionSchemaVersion());
    SqliteStatement mode = db.Prepare("PRAGMA journal_mode");
    ASSERT_TRUE(mode.NextRow());
    EXPECT_EQ(mode.Text(0), "wal");
}

TEST_F(CompanionStoreTest, PendingExtrasCountOnlyOnceTheListNamesTheirRecord) {
    WriteCatalogue({});
    ASSERT_EQ(Pending({{std::nullopt, "A", ExtrasLabelled("a")}}).state, CompanionState::Sound);
    WriteCatalogue({{"A", "a"}});
    EXPECT_EQ(Extras("A"), "(none)") << "pending until settled";
    ASSERT_EQ(Settle().state, CompanionState::Sound);
    EXPECT_EQ(Extras("A"), "a");
}

// The flushes of the disk the companion asks for, counted while it is set as the interceptor.
std::size_t flushes = 0;
// Every call is allowed through by returning true, and only Sync calls are counted.
bool CountFlushes(filechanges::Call call) {
    flushes += call == filechanges::Call::Sync ? 1 : 0;
    return true;
}

// The pending rows must be on the disk before the catalogue files change; their settling follows
// from those rows and the list, so it is left to the next flush of the log.
TEST_F(CompanionStoreTest, AChangeFlushesItsPendingRowsButNotTheirSettling) {
    StoreTwoRecords();
    // The counter is installed only around the step, so the disk work of WriteCatalogue between
    // steps is not counted.
    const auto flushesOf = [](const std::function<CompanionWrite()>& step) {
        flushes = 0;
        filechanges::SetInterceptor(&CountFlushes);
        const CompanionWrite write = step();
        filechanges::SetInterceptor(nullptr);
        EXPECT_EQ(write.state, CompanionState::Sound);
        return flushes;
    };
    EXPECT_GT(flushesOf([&] { return Pending({{Entry("A"), "A", ExtrasLabelled("a2")}}); }), 0u);
    WriteCatalogue({{"A", "a2"}, {"B", "b"}});
    EXPECT_EQ(flushesOf([&] { return Settle(); }), 0u);
    EXPECT_EQ(Extras("A"), "a2");
    EXPECT_EQ(Extras("B"), "b");
    // Settling replaces A's old row instead of adding one beside it.
    EXPECT_EQ(RowCount(), 2);
}

// The file changes the companion asks for, counted while it is set as the interceptor.
std::size_t fileChanges = 0;
bool CountFileChanges(filechanges::Call /*call*/) {
    ++fileChanges;
    return true;
}

// A start-up with nothing pending writes and flushes nothing; a large log alone is moved into
// the database then.
TEST_F(CompanionStoreTest, AStartUpWritesOnlyToMoveALargeLog) {
    StoreTwoRecords();
    // SQLite keeps its write-ahead log beside the database under this suffix.
    const std::filesystem::path log = paths_.companion.string() + "-wal";
    const auto startUp = [&] {
        fileChanges = 0;
        filechanges::SetInterceptor(&CountFileChanges);
        const CompanionState state = PrepareCompanion(CatalogueLock(paths_), paths_);
        filechanges::SetInterceptor(nullptr);
        EXPECT_EQ(state, CompanionState::Sound);
        return fileChanges;
    };
    const std::uintmax_t smallLog = std::filesystem::file_size(log);
    ASSERT_GT(smallLog, 0u);
    // A start-up with a small log and nothing pending makes no file change at all, and the log
    // keeps its size.
    EXPECT_EQ(startUp(), 0u);
    EXPECT_EQ(std::filesystem::file_size(log), smallLog);
    {
        SqliteDatabase db(paths_.companion, SqliteDatabase::Access::ReadWrite, 0);
        // A separate connection writes about two million zero bytes, which swells the log. The
        // connection closes at the end of the scope, before the start-up runs.
        ASSERT_TRUE(db.Run("CREATE TABLE filler(x); INSERT INTO filler VALUES(zeroblob(2000000))"));
    }
    EXPECT_GT(startUp(), 0u);
    // An empty log shows that its contents were moved into the database during start-up. The
    // extras read afterwards show that nothing was lost.
    EXPECT_EQ(std::filesystem::file_size(log), 0u);
    EXPECT_EQ(Extras("A"), "a");
    EXPECT_EQ(Extras("B"), "b");
}

// Every process's first connection reads the whole log: a change moves a long one into the
// database before it writes its pending rows, and the log starts anew, holding only this change.
TEST_F(CompanionStoreTest, AChangeMovesALongLogIntoTheDatabase) {
    StoreTwoRecords();
    const std::filesystem::path log = paths_.companion.string() + "-wal";
    {
        SqliteDatabase db(paths_.companion, SqliteDatabase::Access::ReadWrite, 0);
        ASSERT_TRUE(db.Run("CREATE TABLE filler(x); INSERT INTO filler VALUES(zeroblob(2000000))"));
    }
    const std::uintmax_t longLog = std::filesystem::file_size(log);
    ASSERT_GT(longLog, 2000000u);
    ASSERT_EQ(Pending({{Entry("A"), "A", ExtrasLabelled("a2")}}).state, CompanionState::Sound);
    // A log under a tenth of its former size shows that it was moved before the pending rows were
    // written.
    EXPECT_LT(std::filesystem::file_size(log), longLog / 10);
    WriteCatalogue({{"A", "a2"}, {"B", "b"}});
    ASSERT_EQ(Settle().state, CompanionState::Sound);
    EXPECT_EQ(Extras("A"), "a2");
    EXPECT_EQ(Extras("B"), "b");
    EXPECT_EQ(RowCount(), 2);
}

TEST_F(CompanionStoreTest, PendingExtrasOfAChangeThatDidNotHappenAreDropped) {
    WriteCatalogue({});
    ASSERT_EQ(Pending({{std::nullopt, "A", ExtrasLabelled("a")}}).state, CompanionState::Sound);
    // Settling against a list that never named A removes the pending row rather than keeping it
    // for later.
    ASSERT_EQ(Settle().state, CompanionState::Sound);
    EXPECT_EQ(RowCount(), 0);
    // A record of that name stored later does not inherit them.
    WriteCatalogue({{"A", "a"}});
    EXPECT_EQ(Extras("A"), "(none)");
}

TEST_F(CompanionStoreTest, ExtrasBelongToTheNameAndTheBlockTheyWereStoredWith) {
    StoreTwoRecords();
    EXPECT_EQ(Extras("A"), "a");
    EXPECT_EQ(Extras("B"), "b");
    // The same blocks under swapped names, and another block under the old name, match nothing.
    WriteCatalogue({{"B", "a"}, {"A", "b"}});
    EXPECT_EQ(Extras("A"), "(none)");
    EXPECT_EQ(Extras("B"), "(none)");
    // A different root text gives A a different block, so A loses its extras while B, unchanged,
    // keeps "b".
    WriteCatalogue({{"A", "jiný kořen"}, {"B", "b"}});
    EXPECT_EQ(Extras("A"), "(none)");
    EXPECT_EQ(Extras("B"), "b");
}

// The catalogue in catalogueAfter is written only in the trial where the change took place, and
// extrasIfDone gives the labels expected then.
struct SettleCase {
    const char* what;
    ExtrasChange change; // `before` filled from the list: the record named in nameAfter, or A
    std::vector<std::pair<std::string, std::string>> catalogueAfter;
    std::vector<std::pair<std::string, std::string>> extrasIfDone;
};

TEST_F(CompanionStoreTest, AChangeLeavesTheExtrasOfTheStateTheListTook) {
    // When a case keeps the extras (nullopt), the pending row carries A's old "a" onto the new
    // block "a nově". When the new name is in use, the catalogue stays as it was, so the result
    // matches the not-done trial.
    const std::vector<SettleCase> cases{
        {"save in place with new extras",
         {std::nullopt, "A", ExtrasLabelled("a2")},
         {{"A", "a nově"}, {"B", "b"}},
         {{"A", "a2"}, {"B", "b"}}},
        {"save in place keeping the extras",
         {std::nullopt, "A", std::nullopt},
         {{"A", "a nově"}, {"B", "b"}},
         {{"A", "a"}, {"B", "b"}}},
        {"a new name",
         {std::nullopt, "C", std::nullopt},
         {{"C", "a"}, {"B", "b"}},
         {{"C", "a"}, {"B", "b"}}},
        {"a deletion", {std::nullopt, std::nullopt, std::nullopt}, {{"B", "b"}}, {{"B", "b"}}},
        // A new name that another record holds is refused: the catalogue stays as it was.
        {"a new name in use",
         {std::nullopt, "B", std::nullopt},
         {{"A", "a"}, {"B", "b"}},
         {{"A", "a"}, {"B", "b"}}},
    };
    for (const SettleCase& c : cases) {
        // Each case runs twice. In the "done" trial the new catalogue is written, as if the change
        // happened. In the other trial settling must return both records to their first extras.
        for (const bool done : {true, false}) {
            const std::string trial = std::string(c.what) + (done ? ", done" : ", not done");
            // Removing the data folder starts every trial from nothing, so no rows from an earlier
            // trial remain.
            std::filesystem::remove_all(paths_.dataFolder);
            StoreTwoRecords();
            ExtrasChange change = c.change;
            change.before = Entry("A");
            ASSERT_EQ(Pending({change}).state, CompanionState::Sound) << trial;
            // Until settled, the record keeps what it had.
            EXPECT_EQ(Extras("A"), "a") << trial;
            if (done) {
                WriteCatalogue(c.catalogueAfter);
            }
            ASSERT_EQ(Settle().state, CompanionState::Sound) << trial;
            const std::vector<std::pair<std::string, std::string>> expected =
                done ? c.extrasIfDone
                     : std::vector<std::pair<std::string, std::string>>{{"A", "a"}, {"B", "b"}};
            for (const auto& [name, label] : expected) {
                EXPECT_EQ(Extras(name), label) << trial << ": " << name;
            }
            // The row count equals the expected pairs, so no stale pending row remains. For
            // example, a completed deletion leaves only B's row.
            EXPECT_EQ(RowCount(), static_cast<std::int64_t>(expected.size())) << trial;
        }
    }
}

TEST_F(CompanionStoreTest, ExtrasKeepTheirBytesAndTheScanChoices) {
    // The label is made from raw bytes with an explicit length, so the round trip must return
    // every byte as given.
    RecordExtras extras = ExtrasLabelled(std::string("\x1b[31m\xff\xfe"
                                                     "disk\n",
                                                     10));
    extras.medium.fileSystem = "vfat";
    extras.medium.device = "/dev/sdb1";
    extras.medium.mountPoint = "/media/x/DISK";
    // A total near the top of the unsigned range must come back intact. A free size of 0 must come
    // back as a present zero, not as absent.
    extras.medium.totalBytes = 0xfffffffffffffff0ULL;
    extras.medium.freeBytes = 0;
    ScanOptions choices;
    choices.filter = {"*.mp3", "*.ogg"};
    choices.info = false;
    choices.mp3 = true;
    choices.notSub = true;
    choices.ignoreEmpty = false;
    choices.archives = true;
    choices.allTags = true;
    extras.scanChoices = choices;
    WriteCatalogue({});
    ASSERT_EQ(Pending({{std::nullopt, "A", extras}}).state, CompanionState::Sound);
    WriteCatalogue({{"A", "a"}});
    ASSERT_EQ(Settle().state, CompanionState::Sound);

    const std::optional<RecordExtras> read = ReadRecordExtras(paths_, Entry("A"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->medium.label, extras.medium.label);
    EXPECT_EQ(read->medium.uuid, extras.medium.uuid);
    EXPECT_EQ(read->medium.fileSystem, "vfat");
    EXPECT_EQ(read->medium.device, "/dev/sdb1");
    EXPECT_EQ(read->medium.mountPoint, "/media/x/DISK");
    EXPECT_EQ(read->medium.totalBytes, extras.medium.totalBytes);
    EXPECT_EQ(read->medium.freeBytes, std::optional<std::uint64_t>(0));
    EXPECT_EQ(read->medium.scanMoment, 1765000000);
    ASSERT_TRUE(read->scanChoices);
    EXPECT_EQ(read->scanChoices->filter, choices.filter);
    EXPECT_FALSE(read->scanChoices->info);
    EXPECT_TRUE(read->scanChoices->mp3);
    EXPECT_TRUE(read->scanChoices->notSub);
    EXPECT_FALSE(read->scanChoices->ignoreEmpty);
    EXPECT_TRUE(read->scanChoices->archives);
    EXPECT_TRUE(read->scanChoices->allTags);
}

TEST_F(CompanionStoreTest, ADatabaseOfTheFirstLayoutIsBroughtUpToDateAndKeepsItsRows) {
    StoreTwoRecords();
    {
        SqliteDatabase db(paths_.companion, SqliteDatabase::Access::ReadWrite, 0);
        // The indexes, columns and table are dropped and the version is set to 1 to rebuild the
        // first layout. Reading must still find A's row, and the next write must raise the schema
        // to the current version.
        ASSERT_TRUE(db.Run("DROP INDEX record_extras_unsettled"));
        ASSERT_TRUE(db.Run("DROP INDEX record_extras_by_items_key"));
        ASSERT_TRUE(db.Run("ALTER TABLE record_extras DROP COLUMN scan_archives"));
        ASSERT_TRUE(db.Run("ALTER TABLE record_extras DROP COLUMN scan_all_tags"));
        ASSERT_TRUE(db.Run("DROP TABLE item_extras"));
        ASSERT_TRUE(db.Run("ALTER TABLE record_extras DROP COLUMN items_key"));
        ASSERT_TRUE(db.Run("ALTER TABLE record_extras DROP COLUMN scan_fingerprints"));
        ASSERT_TRUE(db.Run("ALTER TABLE record_extras DROP COLUMN scan_details"));
        ASSERT_TRUE(db.Run("PRAGMA user_version = 1"));
    }
    EXPECT_EQ(Extras("A"), "a");
    ASSERT_EQ(Pending({{Entry("A"), "A", ExtrasLabelled("a2")}}).state, CompanionState::Sound);
    SqliteDatabase db(paths_.companion, SqliteDatabase::Access::ReadOnly, 0);
    EXPECT_EQ(SchemaVersionOf(db), CompanionSchemaVersion());
}

// A change first settles what an interrupted one left pending, against the catalogue as that one
// left it; while the list cannot be read, it writes nothing.
TEST_F(CompanionStoreTest, AChangeSettlesWhatAnEarlierOneLeftPendingBeforeItWrites) {
    StoreTwoRecords();
    ASSERT_EQ(Pending({{Entry("A"), "A", ExtrasLabelled("a2")}}).state, CompanionState::Sound);
    const std::string list = test::FileBytes(paths_.listFile);
    std::filesystem::remove(paths_.listFile);
    // A directory in place of the list file makes the list unreadable. The write then fails, and
    // the pending a2 row from the step above is left for later.
    std::filesystem::create_directory(paths_.listFile);
    EXPECT_TRUE(Pending({{std::nullopt, "C", ExtrasLabelled("c")}}).failed);
    std::filesystem::remove(paths_.listFile);
    test::WriteFile(paths_.listFile, list);

    const CdEntry b = Entry("B");
    // This change first settles the earlier a2 row against a list where A still holds block "a",
    // so a2 is dropped. Only then does it write B's deletion.
    const CompanionWrite deletion = Pending({{b, std::nullopt, std::nullopt}});
    EXPECT_EQ(deletion.state, CompanionState::Sound);
    EXPECT_FALSE(deletion.failed);
    WriteCatalogue({{"A", "a"}});
    ASSERT_EQ(Settle().state, CompanionState::Sound);
    EXPECT_EQ(Extras("A"), "a");
    EXPECT_EQ(RowCount(), 1);
}

TEST_F(CompanionStoreTest, AWriteTheDiskRefusesIsToldAndChangesNothing) {
    StoreTwoRecords();
    // The fault moves one file change further on each pass, until a pass reaches no armed call and
    // the write succeeds. The bound of 50 stops an endless loop. Every failed pass must report
    // Unreadable and leave A at "a" after settling.
    for (std::size_t call = 1;; ++call) {
        ASSERT_LT(call, 50u);
        test::FileChangeFaults::Arm(call, test::FileChangeFaults::Fault::Fail);
        const CompanionWrite write = Pending({{Entry("A"), "A", ExtrasLabelled("a2")}});
        const bool reached = test::FileChangeFaults::Reached();
        test::FileChangeFaults::Disarm();
        if (!reached) {
            EXPECT_FALSE(write.failed);
            EXPECT_GT(call, 2u) << "the database's writes and flushes pass the seam";
            break;
        }
        EXPECT_TRUE(write.failed) << "call " << call;
        EXPECT_EQ(write.state, CompanionState::Unreadable) << "call " << call;
        ASSERT_EQ(Settle().state, CompanionState::Sound);
        EXPECT_EQ(Extras("A"), "a") << "call " << call;
    }
}

TEST_F(CompanionStoreTest, ADatabaseOfANewerProgramIsLeftAlone) {
    StoreTwoRecords();
    {
        SqliteDatabase db(paths_.companion, SqliteDatabase::Access::ReadWrite, 0);
        ASSERT_TRUE(db.Run("PRAGMA user_version = 999"));
    }
    // A newer schema version makes reads give no extras. A write reports Damaged and leaves the
    // version and both rows untouched.
    EXPECT_EQ(Extras("A"), "(none)");
    EXPECT_EQ(Pending({{Entry("A"), std::nullopt, std::nullopt}}).state, CompanionState::Damaged);
    SqliteDatabase db(paths_.companion, SqliteDatabase::Access::ReadOnly, 0);
    EXPECT_EQ(SchemaVersionOf(db), 999);
    EXPECT_EQ(RowCount(), 2);
}

TEST_F(CompanionStoreTest, ADatabaseItCannotUseIsToldAndNeverRead) {
    StoreTwoRecords();
    const std::string notSqlite = "Toto není databáze.\r\n";
    // The companion is overwritten with plain text, and the log and shared-memory files are
    // removed, so nothing can rebuild it.
    test::WriteFile(paths_.companion, notSqlite);
    std::filesystem::remove(paths_.companion.string() + "-wal");
    std::filesystem::remove(paths_.companion.string() + "-shm");
    EXPECT_EQ(Extras("A"), "(none)");
    const CompanionWrite write = Pending({{std::nullopt, "C", ExtrasLabelled("c")}});
    EXPECT_EQ(write.state, CompanionState::Damaged);
    EXPECT_FALSE(write.failed) << "told once at start-up, not at every change";
    EXPECT_EQ(Settle().state, CompanionState::Damaged);
    // Neither the write nor the settling touched the file: its bytes are exactly the text written.
    EXPECT_EQ(test::FileBytes(paths_.companion), notSqlite);
}

TEST_F(CompanionStoreTest, ALockedDatabaseIsReadButNotWritten) {
    StoreTwoRecords();
    SqliteDatabase other(paths_.companion, SqliteDatabase::Access::ReadWrite, 0);
    // The other connection holds an exclusive transaction with B's deletion uncommitted. Reads
    // still succeed and the write reports Locked. After the rollback, B's row is still there.
    ASSERT_TRUE(other.Run("BEGIN EXCLUSIVE; DELETE FROM record_extras WHERE name = 'B';"));
    EXPECT_EQ(Extras("A"), "a");
    const CompanionWrite write = Pending({{Entry("A"), std::nullopt, std::nullopt}});
    EXPECT_EQ(write.state, CompanionState::Locked);
    EXPECT_FALSE(write.failed);
    ASSERT_TRUE(other.Run("ROLLBACK"));
    EXPECT_EQ(Extras("B"), "b");
}

TEST_F(CompanionStoreTest, AReadOnlyDatabaseIsReadButNotWritten) {
    if (::geteuid() == 0) {
        // Permissions do not stop the root user from writing, so the expected ReadOnly state could
        // not occur.
        GTEST_SKIP() << "root writes any file";
    }
    StoreTwoRecords();
    // With only owner read left, reads still work but the write reports ReadOnly.
    std::filesystem::permissions(paths_.companion, std::filesystem::perms::owner_read);
    EXPECT_EQ(Extras("A"), "a");
    EXPECT_EQ(Pending({{Entry("A"), std::nullopt, std::nullopt}}).state, CompanionState::ReadOnly);
}

} // namespace
} // namespace kartotex

namespace kartotex {
namespace {

TEST_F(CompanionStoreTest, TheListedRecordsExtrasAreReadAtOnceOnlyWhereWanted) {
    StoreTwoRecords();
    WriteCatalogue({{"A", "a"}, {"B", "b"}, {"C", "c"}});
    // C is listed but was never given extras, so it shows "(none)".
    const std::vector<CdEntry> entries = ReadCurrentCdList(paths_).entries;
    ASSERT_EQ(entries.size(), 3u);
    const auto labels = [](const std::vector<std::optional<RecordExtras>>& read) {
        std::vector<std::string> shown;
        for (const auto& extras : read) {
            shown.push_back(LabelOf(extras));
        }
        return shown;
    };
    // One result is returned per entry, in list order. The filter drops every set it rejects, so
    // only B's label passes the second read.
    EXPECT_EQ(labels(ReadListedExtras(paths_, entries)),
              (std::vector<std::string>{"a", "b", "(none)"}));
    EXPECT_EQ(labels(ReadListedExtras(paths_, entries,
                                      [](const RecordExtras& e) { return e.medium.label == "b"; })),
              (std::vector<std::string>{"(none)", "b", "(none)"}));

    // B's block changed behind the database's back: its row is no longer B's.
    WriteCatalogue({{"A", "a"}, {"B", "changed"}});
    // B's block was rewritten, so the stored row no longer matches, and B reads as having no
    // extras.
    EXPECT_EQ(labels(ReadListedExtras(paths_, ReadCurrentCdList(paths_).entries)),
              (std::vector<std::string>{"a", "(none)"}));
}

} // namespace
} // namespace kartotex
