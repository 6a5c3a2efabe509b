// The writer's connection kept between changes is taken again only while the database's files
// are as it left them; and a connection that keeps its statements runs each again as new.

#include "core/companion/KeptCompanion.h"
#include "core/companion/SqliteDatabase.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace kartotex {
namespace {

// The write-ahead log sits beside the database under the database's path with "-wal" added; "the
// log cut short" case halves this file.
std::filesystem::path LogOf(const CataloguePaths& paths) {
    return paths.companion.string() + "-wal";
}

// A database in write-ahead-log mode with one table, its log and index there.
std::unique_ptr<SqliteDatabase> MakeDatabase(const CataloguePaths& paths) {
    // Each case starts in an empty temporary home, so the data folder is made before the database
    // file is created inside it.
    std::filesystem::create_directories(paths.dataFolder);
    auto db = std::make_unique<SqliteDatabase>(paths.companion, SqliteDatabase::Access::Create, 0);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return from the function and so
    // work only in functions returning void.
    EXPECT_TRUE(db->Run("PRAGMA journal_mode = WAL; CREATE TABLE t(x)"));
    return db;
}

// One thing that happens while a connection is kept, and whether TakeKeptCompanion must still hand
// back that same connection afterwards.
struct Between {
    const char* what;
    // Gets the kept catalogue's paths and a second catalogue's paths, so a case can act on either
    // one.
    std::function<void(const CataloguePaths& kept, const CataloguePaths& other)> happen;
    bool takenAgain;
};

TEST(KeptCompanion, IsTakenAgainOnlyWhileItsFilesAreAsItLeftThem) {
    // Only a read through another connection, or a take for another catalogue that has nothing
    // kept, leaves the kept connection usable. Every change to the files, and keeping another
    // catalogue's connection, must make the take return nothing.
    const std::vector<Between> cases{
        {"nothing", [](const CataloguePaths&, const CataloguePaths&) {}, true},
        {"a read by another connection",
         [](const CataloguePaths& p, const CataloguePaths&) {
             // A read-only connection that reads a row; the case expects this still to count as
             // the files being as the kept connection left them.
             SqliteDatabase reader(p.companion, SqliteDatabase::Access::ReadOnly, 0);
             EXPECT_TRUE(reader.Prepare("SELECT count(*) FROM t").NextRow());
         },
         true},
        {"a write by another connection",
         [](const CataloguePaths& p, const CataloguePaths&) {
             SqliteDatabase writer(p.companion, SqliteDatabase::Access::ReadWrite, 0);
             EXPECT_TRUE(writer.Run("INSERT INTO t VALUES(2)"));
         },
         false},
        {"the log moved into the database by another connection",
         [](const CataloguePaths& p, const CataloguePaths&) {
             SqliteDatabase writer(p.companion, SqliteDatabase::Access::ReadWrite, 0);
             // A TRUNCATE checkpoint moves the log into the database and empties the log, with no
             // row changed; the files still differ, so the take must fail.
             EXPECT_TRUE(writer.Run("PRAGMA wal_checkpoint(TRUNCATE)"));
         },
         false},
        {"the database made read-only",
         [](const CataloguePaths& p, const CataloguePaths&) {
             // Leaves the owner only read permission on the database; the case expects the kept
             // connection to be dropped.
             std::filesystem::permissions(p.companion, std::filesystem::perms::owner_read);
         },
         false},
        {"the database replaced by a copy",
         [](const CataloguePaths& p, const CataloguePaths&) {
             // Copies then renames over the original, so the path holds the same bytes but is a
             // new file.
             const std::filesystem::path copy = p.companion.string() + ".copy";
             std::filesystem::copy_file(p.companion, copy);
             std::filesystem::rename(copy, p.companion);
         },
         false},
        {"the log cut short",
         [](const CataloguePaths& p, const CataloguePaths&) {
             // Cuts the log to half its size, for example 8000 bytes down to 4000.
             std::filesystem::resize_file(LogOf(p), std::filesystem::file_size(LogOf(p)) / 2);
         },
         false},
        {"the index of the log removed",
         [](const CataloguePaths& p, const CataloguePaths&) {
             // Removes the "-shm" file, the shared-memory index that SQLite's WAL mode keeps
             // beside the database.
             std::filesystem::remove(p.companion.string() + "-shm");
         },
         false},
        {"the database removed",
         [](const CataloguePaths& p, const CataloguePaths&) {
             std::filesystem::remove(p.companion);
         },
         false},
        {"another catalogue's connection taken",
         [](const CataloguePaths&, const CataloguePaths& other) {
             // Nothing is kept for catalogue b, so this take returns null; the case expects a's
             // connection still to be taken afterwards.
             EXPECT_EQ(TakeKeptCompanion(other), nullptr);
         },
         true},
        {"another catalogue's connection kept",
         [](const CataloguePaths&, const CataloguePaths& other) {
             // Keeping b's connection must mean a's connection is no longer handed back.
             KeepCompanion(other, MakeDatabase(other));
         },
         false},
        {"the start-up or the setting aside",
         [](const CataloguePaths&, const CataloguePaths&) { LetGoOfKeptCompanion(); }, false},
    };
    for (const Between& c : cases) {
        // A fresh home for each case, with two catalogues under it named "a" and "b".
        test::TempFolder home;
        const CataloguePaths paths = CataloguePathsIn(home.path() / "a");
        const CataloguePaths other = CataloguePathsIn(home.path() / "b");
        std::unique_ptr<SqliteDatabase> db = MakeDatabase(paths);
        // This write goes through the connection before KeepCompanion, so it is not one of the
        // changes that stop the connection being taken again.
        ASSERT_TRUE(db->Run("INSERT INTO t VALUES(1)"));
        // The raw pointer stays after ownership moves away, so the identity of the taken
        // connection can be compared.
        SqliteDatabase* const made = db.get();
        KeepCompanion(paths, std::move(db));
        c.happen(paths, other);
        const std::unique_ptr<SqliteDatabase> taken = TakeKeptCompanion(paths);
        // Both checks are needed: a taken connection must be this very object, and an untaken one
        // must come back as null rather than as a newly opened connection.
        EXPECT_EQ(taken.get() == made, c.takenAgain) << c.what;
        EXPECT_EQ(taken != nullptr, c.takenAgain) << c.what;
        // The first take empties the slot, whatever the case, so a second take finds nothing.
        EXPECT_EQ(TakeKeptCompanion(paths), nullptr) << c.what << ": taken twice";
        // Drops whatever is still kept, so no connection kept in one case is seen by the next.
        LetGoOfKeptCompanion();
    }
}

// A reader borrows the kept connection and gives it back; a writer meanwhile finds none kept and
// opens its own, and the connection kept last is the one taken again.
TEST(KeptCompanion, ALentConnectionIsKeptAgainOnlyWhileNothingChangedSinceItWasLent) {
    // One change made while the connection is lent out, and whether ReturnLentCompanion should
    // then keep it again.
    struct WhileLent {
        const char* what;
        std::function<void(const CataloguePaths&)> happen;
        bool keptAgain;
    };
    const std::vector<WhileLent> cases{
        {"nothing", [](const CataloguePaths&) {}, true},
        {"a write by another connection",
         [](const CataloguePaths& p) {
             SqliteDatabase writer(p.companion, SqliteDatabase::Access::ReadWrite, 0);
             EXPECT_TRUE(writer.Run("INSERT INTO t VALUES(2)"));
         },
         false},
        {"the database replaced by a copy",
         [](const CataloguePaths& p) {
             const std::filesystem::path copy = p.companion.string() + ".copy";
             std::filesystem::copy_file(p.companion, copy);
             std::filesystem::rename(copy, p.companion);
         },
         false},
        {"a writer's change, its connection kept",
         [](const CataloguePaths& p) {
             // The connection is lent, so this writer finds nothing kept; it keeps its own
             // connection, and the returned lent one must lose out to it.
             EXPECT_EQ(TakeKeptCompanion(p), nullptr);
             KeepCompanion(p, std::make_unique<SqliteDatabase>(
                                  p.companion, SqliteDatabase::Access::ReadWrite, 0));
         },
         false},
        {"the start-up", [](const CataloguePaths&) { LetGoOfKeptCompanion(); }, false},
    };
    for (const WhileLent& c : cases) {
        test::TempFolder home;
        const CataloguePaths paths = CataloguePathsIn(home.path());
        std::unique_ptr<SqliteDatabase> db = MakeDatabase(paths);
        ASSERT_TRUE(db->Run("INSERT INTO t VALUES(1)"));
        SqliteDatabase* const made = db.get();
        KeepCompanion(paths, std::move(db));
        // Lending hands out the kept connection itself, as the next line asserts.
        std::unique_ptr<SqliteDatabase> lent = LendKeptCompanion(paths);
        ASSERT_EQ(lent.get(), made) << c.what;
        EXPECT_TRUE(lent->Prepare("SELECT count(*) FROM t").NextRow()) << c.what;
        c.happen(paths);
        // The lent connection comes back; the case decides whether it is kept again or dropped.
        ReturnLentCompanion(paths, std::move(lent));
        const std::unique_ptr<SqliteDatabase> taken = TakeKeptCompanion(paths);
        // Only identity is compared: in the writer case the take returns the writer's connection,
        // which is not null.
        EXPECT_EQ(taken.get() == made, c.keptAgain) << c.what;
        LetGoOfKeptCompanion();
    }
}

TEST(KeptStatements, RunAgainWithTheirNewParametersAndTwiceAtOnce) {
    test::TempFolder home;
    SqliteDatabase db(home.path() / "t.db", SqliteDatabase::Access::Create, 0);
    // Statement keeping is turned on before any Prepare, so every statement below goes through it.
    db.KeepStatements();
    ASSERT_TRUE(db.Run("CREATE TABLE t(x, y)"));
    const char* const insert = "INSERT INTO t VALUES(?1, ?2)";
    // The same INSERT text is prepared three times. For x = 2 only ?1 is bound, so the stored y
    // must be NULL and not the "y1" bound in the first round.
    for (std::int64_t x = 1; x <= 3; ++x) {
        SqliteStatement statement = db.Prepare(insert);
        statement.Bind(1, x);
        if (x != 2) {
            statement.Bind(2, "y" + std::to_string(x));
        }
        ASSERT_TRUE(statement.Done()) << x;
    }
    const char* const read = "SELECT x, y FROM t WHERE x >= ?1 ORDER BY x";
    // The outer statement stays part-way through its rows while the inner one prepares the same
    // text, so both must run at once without the inner one disturbing the outer one's row.
    SqliteStatement outer = db.Prepare(read);
    outer.Bind(1, std::int64_t{2});
    ASSERT_TRUE(outer.NextRow());
    {
        SqliteStatement inner = db.Prepare(read);
        inner.Bind(1, std::int64_t{1});
        ASSERT_TRUE(inner.NextRow());
        EXPECT_EQ(inner.Integer(0), 1);
        EXPECT_EQ(inner.Text(1), "y1");
    }
    // The outer statement still sits on its first row, x = 2, after the inner statement ran and
    // was destroyed.
    EXPECT_EQ(outer.Integer(0), 2);
    EXPECT_EQ(outer.OptionalInteger(1), std::nullopt) << "the parameter left unbound is NULL";
    ASSERT_TRUE(outer.NextRow());
    EXPECT_EQ(outer.Text(1), "y3");
    // With ?1 = 2 the rows are x = 2 and x = 3 and nothing more.
    EXPECT_FALSE(outer.NextRow());
    EXPECT_FALSE(outer.failed());
}

} // namespace
} // namespace kartotex
