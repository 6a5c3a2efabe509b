// A companion database that cannot be used (no SQLite file, locked by another program, a folder
// in its place) never stops the catalogue: every change, load and search goes on as without
// one, and the database is left as it was.

#include "core/app/CatalogueStartup.h"
#include "core/app/FindItems.h"
#include "core/app/Messages.h"
#include "core/app/RecordDeleteRename.h"
#include "core/app/RecordLoadSave.h"
#include "core/companion/SqliteDatabase.h"
#include "core/filetypes/FileTypeTable.h"
#include "support/CatalogueBuilder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kartotex {
namespace {

// Extras that carry only a medium label; passing them makes a store or save need the companion,
// which the second test shows when none exists.
RecordExtras Labelled(const std::string& label) {
    RecordExtras extras;
    extras.medium.label = label;
    return extras;
}

// Each makes the database unusable and returns what holds it so (a connection, for a lock).
struct Unusable {
    const char* what;
    // The returned pointer is held for the whole case; in the lock case, releasing it would close
    // the other connection and free the lock.
    std::function<std::shared_ptr<void>(const CataloguePaths&)> arrange;
    // The message PrepareCatalogue must report at start-up for this case.
    const char* told;
};

std::vector<Unusable> UnusableDatabases() {
    return {
        {"a text file",
         [](const CataloguePaths& p) {
             test::WriteFile(p.companion, "Toto není databáze.\r\n");
             return std::shared_ptr<void>();
         },
         messages::kCompanionDamaged},
        {"a database another program keeps locked",
         [](const CataloguePaths& p) {
             {
                 // The inner scope closes the creating connection before the locking one opens;
                 // WAL mode and a table give the file real database content.
                 SqliteDatabase made(p.companion, SqliteDatabase::Access::Create, 0);
                 EXPECT_TRUE(made.Run("PRAGMA journal_mode = WAL; CREATE TABLE t(x)"));
             }
             auto other = std::make_shared<SqliteDatabase>(p.companion,
                                                           SqliteDatabase::Access::ReadWrite, 0);
             // An exclusive transaction with a pending write keeps the database locked for as long
             // as this connection lives.
             EXPECT_TRUE(other->Run("BEGIN EXCLUSIVE; INSERT INTO t VALUES(1)"));
             return std::shared_ptr<void>(other);
         },
         messages::kCompanionLocked},
        {"a folder",
         [](const CataloguePaths& p) {
             std::filesystem::create_directories(p.companion);
             return std::shared_ptr<void>();
         },
         messages::kCompanionUnreadable},
    };
}

TEST(UnusableCompanion, NeverStopsLoadingSavingOrSearching) {
    for (const Unusable& u : UnusableDatabases()) {
        test::TempFolder home;
        CataloguePaths paths = CataloguePathsIn(home.path());
        // A short lock wait keeps the locked case from stalling every operation.
        paths.lockWait = std::chrono::milliseconds(20);
        CatalogueBuilder().Add("Hudba", SampleItems()).WriteTo(home.path());
        const std::shared_ptr<void> holder = u.arrange(paths);
        // A folder has no bytes and compares as a fixed marker; for a file, the exact bytes are
        // compared to prove that nothing wrote to it.
        const auto companionBytes = [&] {
            return std::filesystem::is_regular_file(paths.companion)
                       ? test::FileBytes(paths.companion)
                       : std::string("(folder)");
        };
        const std::string before = companionBytes();

        // Told once, at start-up.
        const Outcome prepared = PrepareCatalogue(paths);
        EXPECT_TRUE(prepared.ok) << u.what;
        EXPECT_EQ(prepared.message, u.told) << u.what;

        // Order matters: rename and delete act on the "Filmy" record that store makes, so once all
        // steps have run only "Hudba" is left.
        const std::vector<std::pair<const char*, std::function<Outcome()>>> operations{
            {"store",
             [&] {
                 return StoreRecordAs(paths, "Filmy", TableOf(SampleItems("/film/")), {},
                                      Labelled("F"));
             }},
            {"save in place",
             [&] {
                 ItemTable table = TableOf(SampleItems("/jinde/"));
                 return SaveRecordInPlace(paths, "Hudba", table, {}, Labelled("H"));
             }},
            {"rename", [&] { return RenameRecord(paths, "Filmy", "Videa"); }},
            {"delete", [&] { return DeleteRecord(paths, "Videa"); }},
            {"load",
             [&] {
                 Record record;
                 // At this point the list holds only "Hudba", so this loads that record.
                 return LoadRecord(paths, ReadRecordList(paths).entries.at(0), FileTypeTable{},
                                   record);
             }},
            {"find",
             [&] {
                 int hits = 0;
                 const Outcome found = FindInAllRecords(paths, FindQuery{"song"},
                                                        [&](const CdEntry&, const StoredItem&) {
                                                            ++hits;
                                                            return true;
                                                        });
                 // Only "Hudba" is listed, so one hit shows that the find still read the record
                 // even though the companion was unusable.
                 EXPECT_EQ(hits, 1) << u.what;
                 return found;
             }},
        };
        for (const auto& [name, operation] : operations) {
            const Outcome outcome = operation();
            EXPECT_TRUE(outcome.ok) << u.what << ": " << name;
            // An empty message on each operation shows that the companion problem is reported only
            // at start-up.
            EXPECT_EQ(outcome.message, "") << u.what << ": " << name;
        }
        const RecordListRead list = ReadRecordList(paths);
        ASSERT_EQ(list.entries.size(), 1u) << u.what;
        EXPECT_EQ(list.entries[0].name, "Hudba") << u.what;
        // Although store and save passed labels, no extras can be read back, because the database
        // could not take them.
        EXPECT_FALSE(ReadExtrasOf(paths, list.entries[0])) << u.what;
        EXPECT_EQ(companionBytes(), before) << u.what;
    }
}

TEST(UnusableCompanion, AMissingOneIsMadeOnlyWhenExtrasCome) {
    test::TempFolder home;
    const CataloguePaths paths = CataloguePathsIn(home.path());
    CatalogueBuilder().Add("Hudba", SampleItems()).WriteTo(home.path());
    // With no companion file, start-up reports nothing.
    ASSERT_EQ(PrepareCatalogue(paths).message, "");
    ItemTable table = TableOf(SampleItems("/jinde/"));
    // A save and a rename without extras must not create the companion.
    ASSERT_TRUE(SaveRecordInPlace(paths, "Hudba", table).ok);
    ASSERT_TRUE(RenameRecord(paths, "Hudba", "Zvuk").ok);
    EXPECT_FALSE(std::filesystem::exists(paths.companion));

    // The first extras create the database; the new record is listed first, and the older one,
    // saved without extras, has none.
    ASSERT_TRUE(
        StoreRecordAs(paths, "Filmy", TableOf(SampleItems("/film/")), {}, Labelled("F")).ok);
    const RecordListRead list = ReadRecordList(paths);
    ASSERT_EQ(list.entries.size(), 2u);
    EXPECT_EQ(list.entries[0].name, "Filmy");
    const std::optional<RecordExtras> extras = ReadExtrasOf(paths, list.entries[0]);
    ASSERT_TRUE(extras);
    EXPECT_EQ(extras->medium.label, "F");
    EXPECT_FALSE(ReadExtrasOf(paths, list.entries[1]));
}

} // namespace
} // namespace kartotex
