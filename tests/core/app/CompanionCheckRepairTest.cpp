// The companion database in the check and the repair: a database that cannot be used or that
// holds extras of records no longer listed is reported, and set aside by the repair, which
// keeps it whole as a backup and starts a new one with the extras of the listed records.

#include "core/app/CatalogueCheck.h"
#include "core/app/CatalogueRepair.h"
#include "core/app/Messages.h"
#include "core/companion/SqliteDatabase.h"
#include "support/CatalogueBuilder.h"
#include "support/CompanionExtras.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kartotex {
namespace {

// SetUp writes a catalogue of Hudba and Filmy and gives both records extras, so every test starts
// with a database that matches the list.
class CompanionCheckRepair : public ::testing::Test {
  public:
    void SetUp() override {
        CatalogueBuilder()
            .Add("Hudba", SampleItems())
            .Add("Filmy", SampleItems("/film/"))
            .WriteTo(home.path());
        test::GiveEveryRecordExtras(paths);
    }

    // Only Hudba stays listed: the extras of Filmy belong to no record.
    void DropFilmsFromTheList() const {
        CatalogueBuilder().Add("Hudba", SampleItems()).WriteTo(home.path());
    }

    std::string CompanionLine() const {
        const std::vector<std::string> lines = CatalogueCheckLines(CheckCatalogue(files));
        // The companion database's line is second to last, and the last line is the overall
        // verdict. Fewer than two lines yields an empty string.
        return lines.size() >= 2 ? lines[lines.size() - 2] : "";
    }

    test::TempFolder home;
    DataHomeFiles files = DataHomeFilesIn(home.path());
    // A non-const reference into files, so a test can change lockWait and the check sees the
    // change.
    CataloguePaths& paths = files.catalogue;
};

TEST_F(CompanionCheckRepair, TheCheckTellsWhatTheDatabaseIsAndWhoseItsExtrasAre) {
    const struct {
        const char* what;
        // The returned pointer keeps alive whatever must outlast the check, such as the locking
        // connection; it is empty otherwise.
        std::function<std::shared_ptr<void>(CompanionCheckRepair&)> arrange;
        bool sound;
        std::string line;
    } cases[] = {
        {"extras of the listed records", [](auto&) { return std::shared_ptr<void>(); }, true,
         "Doplňující údaje záznamů (data/kartotex.db): v pořádku, záznamů s údaji: 2"},
        {"extras of a record no longer listed",
         [](auto& t) {
             t.DropFilmsFromTheList();
             return std::shared_ptr<void>();
         },
         false,
         "Doplňující údaje záznamů (data/kartotex.db): nesouhlasí se seznamem záznamů, záznamů "
         "s údaji: 1, údajů bez záznamu: 1"},
        {"a text file",
         [](auto& t) {
             test::WriteFile(t.paths.companion, "Toto není databáze.");
             return std::shared_ptr<void>();
         },
         false, "Doplňující údaje záznamů (data/kartotex.db): poškozen"},
        {"a database another program keeps locked",
         [](auto& t) {
             auto other = std::make_shared<SqliteDatabase>(t.paths.companion,
                                                           SqliteDatabase::Access::ReadWrite, 0);
             // The exclusive transaction stays open while holder lives, so the check finds the
             // database locked.
             EXPECT_TRUE(other->Run("BEGIN EXCLUSIVE; DELETE FROM record_extras"));
             return std::shared_ptr<void>(other);
         },
         false, "Doplňující údaje záznamů (data/kartotex.db): uzamčen jiným programem"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(paths.dataFolder);
        // After the folder is deleted, SetUp rebuilds the catalogue and extras for each case.
        SetUp();
        // A short wait makes the locked case give up quickly.
        paths.lockWait = std::chrono::milliseconds(20);
        const std::shared_ptr<void> holder = c.arrange(*this);
        const std::string before = test::FileBytes(paths.companion);
        const CatalogueCheckReport report = CheckCatalogue(files);
        EXPECT_EQ(report.Sound(), c.sound) << c.what;
        EXPECT_EQ(CompanionLine(), c.line) << c.what;
        EXPECT_EQ(CatalogueCheckLines(report).back(),
                  c.sound ? messages::kCheckAllSound : messages::kCheckSomeDamaged)
            << c.what;
        // Whatever the check finds, it never writes to the database.
        EXPECT_EQ(test::FileBytes(paths.companion), before) << c.what;
    }
}

TEST_F(CompanionCheckRepair, WithoutADatabaseTheCheckSaysNothingOfIt) {
    std::filesystem::remove(paths.companion);
    const CatalogueCheckReport report = CheckCatalogue(files);
    EXPECT_TRUE(report.Sound());
    // Seven lines with no line for a missing database, and the check does not create one.
    EXPECT_EQ(CatalogueCheckLines(report).size(), 7u);
    EXPECT_FALSE(std::filesystem::exists(paths.companion));
}

TEST_F(CompanionCheckRepair, TheRepairSetsADamagedOneAsideAndStartsANewOne) {
    const std::string list = test::FileBytes(paths.listFile);
    const std::string data = test::FileBytes(paths.dataFile);
    test::WriteFile(paths.companion, "Toto není databáze.");
    // Number 1 is taken, so the damaged database is set aside as number 2.
    test::WriteFile(RepairBackupOf(paths.companion, 1), "an earlier backup");

    const Outcome repaired = RepairCatalogue(paths);
    EXPECT_TRUE(repaired.ok);
    EXPECT_EQ(repaired.message, "Soubor doplňujících údajů záznamů byl odložen jako "
                                "data/kartotex.db.2.bak a založen nový.");
    EXPECT_EQ(test::FileBytes(RepairBackupOf(paths.companion, 1)), "an earlier backup");
    EXPECT_EQ(test::FileBytes(RepairBackupOf(paths.companion, 2)), "Toto není databáze.");
    // Only the database is set aside: the list and data file stay byte for byte as they were.
    EXPECT_EQ(test::FileBytes(paths.listFile), list);
    EXPECT_EQ(test::FileBytes(paths.dataFile), data);
    EXPECT_EQ(CompanionLine(),
              "Doplňující údaje záznamů (data/kartotex.db): v pořádku, záznamů s údaji: 0");
    EXPECT_TRUE(CheckCatalogue(files).Sound());
    // The new database checks sound, so a second repair finds nothing to do.
    EXPECT_EQ(RepairCatalogue(paths).message, messages::kRepairNothingToDo);
}

TEST_F(CompanionCheckRepair, TheRepairKeepsTheExtrasOfListedRecordsAndBacksUpTheRest) {
    DropFilmsFromTheList();
    const Outcome repaired = RepairCatalogue(paths);
    EXPECT_TRUE(repaired.ok);
    EXPECT_EQ(repaired.message, "Soubor doplňujících údajů záznamů byl odložen jako "
                                "data/kartotex.db.1.bak a založen nový.");
    EXPECT_EQ(test::ExtrasOfListed(paths), (test::ExtrasByName{{"Hudba", "Hudba"}}));
    EXPECT_TRUE(CheckCatalogue(files).Sound());
    // The backup is a whole database with both rows.
    SqliteDatabase backup(RepairBackupOf(paths.companion, 1), SqliteDatabase::Access::ReadOnly, 0);
    SqliteStatement count = backup.Prepare("SELECT count(*) FROM record_extras");
    ASSERT_TRUE(count.NextRow());
    // Both rows are in the backup: Hudba's, which was kept, and Filmy's, which no record owns.
    EXPECT_EQ(count.Integer(0), 2);
}

TEST_F(CompanionCheckRepair, ARecordWrittenAnewByTheRepairKeepsItsExtras) {
    // An item of Filmy hangs from no item: the repair writes the block anew without it.
    std::vector<CdItem> films = SampleItems("/film/");
    films[1].parentKey = "x 9";
    CatalogueBuilder().Add("Hudba", SampleItems()).Add("Filmy", films).WriteTo(home.path());
    // The database and its write-ahead log are removed so that the extras are made anew for the
    // list with the damaged Filmy.
    std::filesystem::remove(paths.companion);
    std::filesystem::remove(WriteAheadLogOf(paths.companion));
    test::GiveEveryRecordExtras(paths);
    ASSERT_FALSE(CheckCatalogue(files).Sound());

    const Outcome repaired = RepairCatalogue(paths);
    ASSERT_TRUE(repaired.ok) << repaired.message;
    EXPECT_TRUE(CheckCatalogue(files).Sound());
    // Filmy is written anew with fewer items but keeps its name and so its extras.
    EXPECT_EQ(test::ExtrasOfListed(paths),
              (test::ExtrasByName{{"Hudba", "Hudba"}, {"Filmy", "Filmy"}}));
}

} // namespace
} // namespace kartotex
