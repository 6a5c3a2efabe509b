/*
 * Exercises RepairCatalogue on list and data files that the tests damage by hand. Each test checks
 * the outcome message, the numbered backups of the original files and, through CheckCatalogue, the
 * repaired catalogue. The fixture gives every case a fresh data home and the two-record catalogue
 * "sound" to start from, and ExpectRepairedTo is their shared verdict. The fault tests arm
 * FileChangeFaults at call 1, 2, 3 and so on, until a run finishes before the fault is reached.
 * After each run PrepareCatalogue finishes or discards what was left, and the test then demands
 * either the whole damaged catalogue or the whole repaired one, with every earlier backup kept.
 */
#include "core/app/CatalogueRepair.h"
#include "core/app/CatalogueCheck.h"
#include "core/app/CatalogueStartup.h"
#include "core/app/Messages.h"
#include "core/companion/SqliteDatabase.h"
#include "core/store/CdItemFormat.h"
#include "support/CatalogueBuilder.h"
#include "support/CompanionExtras.h"
#include "support/FileChangeFaults.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>

namespace kartotex {
namespace {

using test::FileChangeFaults;

// Backup names as RepairDone lists them, relative to the data home; 1 is the number a repair takes
// when no backup exists yet.
const std::vector<std::string> kFirstBackups{"data/cdlist.idx.1.bak", "data/cddata.idx.1.bak"};

// Every file of a folder with its bytes, the catalogue's lock left out.
std::map<std::string, std::string> FolderContent(const std::filesystem::path& folder) {
    // Keyed by file name and sorted by std::map, so two snapshots compare equal exactly when the
    // same names hold the same bytes, whatever order the folder is listed in.
    std::map<std::string, std::string> content;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename() != "kartotex.lock") {
            content[entry.path().filename().string()] = test::FileBytes(entry.path());
        }
    }
    return content;
}

class CatalogueRepair : public ::testing::Test {
  protected:
    test::TempFolder home;
    // Members are initialised in declaration order, so files must stay above paths, which binds to
    // files.catalogue.
    DataHomeFiles files = DataHomeFilesIn(home.path());
    const CataloguePaths& paths = files.catalogue;
    CatalogueBuilder sound; // the two records every case keeps as they are

    void SetUp() override {
        // SampleItems gives four items per record, which is why the expectations below count 4 for
        // Hudba and Filmy.
        sound.Add("Hudba", SampleItems()).Add("Filmy", SampleItems("/film/"));
        // The tests write the list and data files straight into this folder, and the looping tests
        // delete and recreate it per case.
        std::filesystem::create_directories(paths.dataFolder);
    }

    // The repaired catalogue checks sound and holds exactly these records, in this order, with
    // their blocks end to end from the first byte.
    void ExpectRepairedTo(const std::vector<std::pair<std::string, std::size_t>>& records,
                          const std::string& what = {}) const {
        // itemsRead equal to itemsListed means each list entry's count matches what its block
        // holds, and unusedDataBytes of 0 means no gap or leftover between blocks.
        const CatalogueCheckReport report = CheckCatalogue(files);
        EXPECT_TRUE(report.Sound()) << what;
        EXPECT_EQ(report.unusedDataBytes, 0u) << what;
        ASSERT_EQ(report.records.size(), records.size()) << what;
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(report.records[i].name, records[i].first) << what;
            EXPECT_EQ(report.records[i].itemsRead, records[i].second) << what;
            // itemsListed is a signed 64-bit value, so the expected size_t is cast before
            // comparing.
            EXPECT_EQ(report.records[i].itemsListed, static_cast<std::int64_t>(records[i].second))
                << what;
        }
        // A save copy left behind would be taken at the next start as an interrupted save, as the
        // start-up tests show, so the repair must leave none.
        EXPECT_FALSE(std::filesystem::exists(paths.listCopy)) << what;
        EXPECT_FALSE(std::filesystem::exists(paths.dataCopy)) << what;
    }
};

// Three kinds of damage at once: Hry points 999999 bytes in, "Další" has no offset, length or
// count lines, and "zbytek" follows the last block.
TEST_F(CatalogueRepair, KeepsTheSoundRecordsDropsTheRestAndKeepsTheOriginals) {
    // A third entry whose block lies past the end of the data file, a line the list cannot
    // read, and bytes behind the last block that belong to no record.
    const std::string list = sound.listBytes + "Hry\r\n 999999 \r\n 50 \r\n 3 \r\nDalší\r\n";
    const std::string data = sound.dataBytes + "zbytek";
    WriteCatalogueFiles(home.path(), list, data);

    const Outcome outcome = RepairCatalogue(paths);
    EXPECT_TRUE(outcome.ok);
    // The counts read back in the message: 2 whole records, 1 record dropped (Hry), and 3 items
    // lost, the count Hry's entry listed.
    EXPECT_EQ(outcome.message, messages::RepairDone({2, 0, 3, 1, 0}, kFirstBackups));
    EXPECT_EQ(outcome.message,
              "Katalog byl opraven. Celých záznamů: 2, vypuštěných záznamů: 1, ztracených "
              "položek: 3. Původní soubory jsou uloženy jako data/cdlist.idx.1.bak a "
              "data/cddata.idx.1.bak.");
    // The originals are kept byte for byte under backup number 1, since no backup existed before.
    EXPECT_EQ(test::FileBytes(RepairBackupOf(paths.listFile, 1)), list);
    EXPECT_EQ(test::FileBytes(RepairBackupOf(paths.dataFile, 1)), data);
    // The data file shrinks to the two sound blocks, so the trailing "zbytek" is gone.
    EXPECT_EQ(test::FileBytes(paths.dataFile), sound.dataBytes);
    CatalogueBuilder first;
    first.Add("Hudba", SampleItems());
    const std::size_t firstLength = first.dataBytes.size();
    // The rewritten list has four lines per entry without the padding spaces of hand-written
    // entries: name, 1-based offset, length and count. Hudba starts at 1 with length firstLength,
    // and Filmy starts at firstLength + 1 and runs to the end of the data.
    EXPECT_EQ(test::FileBytes(paths.listFile),
              "Hudba\r\n1\r\n" + std::to_string(firstLength) + "\r\n4\r\nFilmy\r\n" +
                  std::to_string(firstLength + 1) + "\r\n" +
                  std::to_string(sound.dataBytes.size() - firstLength) + "\r\n4\r\n");
    ExpectRepairedTo({{"Hudba", 4}, {"Filmy", 4}});
}

TEST_F(CatalogueRepair, ADamagedBlockIsWrittenAnewFromTheItemsThatHangTogether) {
    const std::vector<CdItem> items = SampleItems("/hry/");
    // Copies the sample items with one row changed, leaving the shared items untouched for the
    // next case.
    const auto with = [&](std::size_t row, const auto& change) {
        std::vector<CdItem> changed = items;
        change(changed[row]);
        return changed;
    };
    // Copies the sample items with one item appended.
    const auto plus = [&](const CdItem& extra) {
        std::vector<CdItem> more = items;
        more.push_back(extra);
        return more;
    };
    // In every case lost is listedCount minus kept. For example, an item count of 9 over a block
    // of 4 keeps 4 and loses 5, and a root that is not first drops the record and loses all 4.
    const struct {
        const char* what;
        std::string block;
        std::int64_t listedCount;
        std::size_t kept; // items of "Hry" after the repair; 0: the record is dropped
        std::size_t lost;
    } cases[] = {
        {"an item whose parent key names no item, and its child",
         BlockOf(with(1, [](CdItem& item) { item.parentKey = "x 9"; })), 4, 2, 2},
        {"an item of a key read before",
         BlockOf(plus(MakeItem(3, "again.txt", "/hry/", true, "x 0", "4"))), 5, 4, 1},
        {"an unknown relationship", BlockOf(with(3, [](CdItem& item) { item.relationship = "7"; })),
         4, 3, 1},
        {"an item without a key", BlockOf(with(3, [](CdItem& item) { item.key.clear(); })), 4, 3,
         1},
        {"an item count that is too large", BlockOf(items), 9, 4, 5},
        {"the last item cut off", BlockOf(items).substr(0, BlockOf(items).size() - 3), 4, 3, 1},
        {"an item of 17 fields",
         BlockOf(items) + std::string(16, kFieldSeparator) + kItemTerminator, 5, 4, 1},
        {"no record root first", BlockOf(with(0, [](CdItem& item) { item.parentKey = "x 5"; })), 4,
         0, 4},
    };
    // Deleting the folder per case removes the previous case's backups, so each repair again backs
    // up under number 1.
    for (const auto& c : cases) {
        std::filesystem::remove_all(paths.dataFolder);
        std::filesystem::create_directories(paths.dataFolder);
        // Hudba, the raw damaged block with no entry, then Filmy: Filmy's entry therefore already
        // carries an offset past the damaged block.
        CatalogueBuilder damaged;
        damaged.Add("Hudba", SampleItems());
        const std::string before = damaged.dataBytes;
        damaged.AddDataBytes(c.block).Add("Filmy", SampleItems("/film/"));
        // A hand-written entry for the raw block, starting right after Hudba's block at 1-based
        // offset before.size() + 1 and listing c.listedCount items.
        const std::string hry = "Hry\r\n " + std::to_string(before.size() + 1) + " \r\n " +
                                std::to_string(c.block.size()) + " \r\n " +
                                std::to_string(c.listedCount) + " \r\n";
        CatalogueBuilder listed;
        listed.Add("Hudba", SampleItems());
        // The damaged list begins with the same Hudba entry as "listed", so cutting that prefix
        // away leaves Filmy's entry, and Hry is slotted between them.
        WriteCatalogueFiles(
            home.path(), listed.listBytes + hry + damaged.listBytes.substr(listed.listBytes.size()),
            damaged.dataBytes);
        // Without the check flagging the damage, the repair would report nothing to do and the
        // case would test nothing.
        ASSERT_FALSE(CheckCatalogue(files).Sound()) << c.what;

        const Outcome outcome = RepairCatalogue(paths);
        EXPECT_TRUE(outcome.ok) << c.what;
        const bool dropped = c.kept == 0;
        // The second count is 1 when the block is written anew and the fourth is 1 when the record
        // is dropped, never both.
        EXPECT_EQ(outcome.message,
                  messages::RepairDone({2, dropped ? 0u : 1u, c.lost, dropped ? 1u : 0u, 0},
                                       kFirstBackups))
            << c.what;
        if (dropped) {
            ExpectRepairedTo({{"Hudba", 4}, {"Filmy", 4}}, c.what);
        } else {
            ExpectRepairedTo({{"Hudba", 4}, {"Hry", c.kept}, {"Filmy", 4}}, c.what);
        }
        // The repaired catalogue checks sound, so a second repair has nothing to do.
        EXPECT_EQ(RepairCatalogue(paths).message, messages::kRepairNothingToDo) << c.what;
    }
}

TEST_F(CatalogueRepair, RecordsWhoseEntryWasLostAreListedAgain) {
    CatalogueBuilder hudba;
    hudba.Add("Hudba", SampleItems());
    // gap has Hudba, then Hry's block with no entry, then Filmy.
    CatalogueBuilder gap = hudba;
    gap.AddUnlisted(SampleItemsNamed("Hry", "/hry/")).Add("Filmy", SampleItems("/film/"));
    // Filmy's entry from gap points past the unlisted Hry block, so the list names Hudba and Filmy
    // but skips Hry's bytes.
    const std::string filmyEntry = gap.listBytes.substr(hudba.listBytes.size());
    CatalogueBuilder named; // scanned with the names they are stored under
    CatalogueBuilder namedHudba;
    namedHudba.Add("Hudba", SampleItemsNamed("Hudba"));
    // named and namedHudba store their names inside the blocks, so a block found without an entry
    // can be listed under that name.
    named.Add("Hudba", SampleItemsNamed("Hudba")).Add("Filmy", SampleItemsNamed("Filmy", "/film/"));
    const struct {
        const char* what;
        std::string list;
        std::string data;
        std::vector<std::pair<std::string, std::size_t>> records;
    } cases[] = {
        {"after the last block",
         sound.listBytes,
         CatalogueBuilder(sound).AddUnlisted(SampleItemsNamed("Hry", "/hry/")).dataBytes,
         {{"Hudba", 4}, {"Filmy", 4}, {"Hry", 4}}},
        {"between two blocks",
         hudba.listBytes + filmyEntry,
         gap.dataBytes,
         {{"Hudba", 4}, {"Filmy", 4}, {"Hry", 4}}},
        {"under a name taken, ignoring letter case",
         sound.listBytes,
         CatalogueBuilder(sound)
             .AddUnlisted(SampleItemsNamed("hudba"))
             .AddUnlisted(SampleItemsNamed("Hudba (obnoveno)"))
             .dataBytes,
         {{"Hudba", 4}, {"Filmy", 4}, {"hudba (obnoveno)", 4}, {"Hudba (obnoveno) (obnoveno)", 4}}},
        {"after the damage of the list",
         named.listBytes.substr(0, namedHudba.listBytes.size() + 9),
         named.dataBytes,
         {{"Hudba", 4}, {"Filmy", 4}}},
        {"only whole ones: the last one cut off",
         sound.listBytes,
         CatalogueBuilder(sound)
             .AddUnlisted(SampleItemsNamed("Hry"))
             .AddDataBytes(BlockOf(SampleItemsNamed("Cut")).substr(0, 40))
             .dataBytes,
         {{"Hudba", 4}, {"Filmy", 4}, {"Hry", 4}}},
    };
    // Each case starts from an empty data folder, so no backup or earlier file carries over.
    for (const auto& c : cases) {
        std::filesystem::remove_all(paths.dataFolder);
        std::filesystem::create_directories(paths.dataFolder);
        WriteCatalogueFiles(home.path(), c.list, c.data);
        EXPECT_FALSE(CheckCatalogue(files).Sound()) << c.what;
        ASSERT_TRUE(RepairCatalogue(paths).ok) << c.what;
        ExpectRepairedTo(c.records, c.what);
    }
}

TEST_F(CatalogueRepair, EachRepairKeepsItsOwnBackups) {
    // A list line with no fields after it makes the check fail, so the first repair runs and fills
    // backup number 1.
    const std::string firstList = sound.listBytes + "Další\r\n";
    WriteCatalogueFiles(home.path(), firstList, sound.dataBytes);
    ASSERT_TRUE(RepairCatalogue(paths).ok);
    // A backup of the list alone under the next number: the pair takes the one after it.
    test::WriteFile(RepairBackupOf(paths.listFile, 2), "mine");
    const std::string secondList = sound.listBytes + "Jiná\r\n";
    const std::string secondData = sound.dataBytes + "x";
    WriteCatalogueFiles(home.path(), secondList, secondData);

    const Outcome outcome = RepairCatalogue(paths);
    // All four counts after the first are 0: the dangling line and the stray "x" are neither
    // records nor items.
    EXPECT_EQ(outcome.message, messages::RepairDone({2, 0, 0, 0, 0}, {"data/cdlist.idx.3.bak",
                                                                      "data/cddata.idx.3.bak"}));
    EXPECT_EQ(test::FileBytes(RepairBackupOf(paths.listFile, 1)), firstList);
    EXPECT_EQ(test::FileBytes(RepairBackupOf(paths.dataFile, 1)), sound.dataBytes);
    EXPECT_EQ(test::FileBytes(RepairBackupOf(paths.listFile, 2)), "mine");
    // No data backup is written under 2, so no pair is left half formed.
    EXPECT_FALSE(std::filesystem::exists(RepairBackupOf(paths.dataFile, 2)));
    EXPECT_EQ(test::FileBytes(RepairBackupOf(paths.listFile, 3)), secondList);
    EXPECT_EQ(test::FileBytes(RepairBackupOf(paths.dataFile, 3)), secondData);
}

// A catalogue that checks sound gets no backups and no rewrite, so the folder snapshot is compared
// byte for byte.
TEST_F(CatalogueRepair, LeavesACatalogueTheCheckCallsSoundUntouched) {
    const struct {
        const char* what;
        std::string list;
        std::string data;
    } cases[] = {
        {"as written", sound.listBytes, sound.dataBytes},
        {"empty lines after the list", sound.listBytes + "\r\n", sound.dataBytes},
        {"bytes after the last block that hold no whole record", sound.listBytes,
         sound.dataBytes + "zbytek" + BlockOf(SampleItemsNamed("Hry")) + "x"},
        {"bytes before a block that make its root not a root as written", sound.listBytes,
         sound.dataBytes + "zbytek" + BlockOf(SampleItemsNamed("Hry"))},
    };
    for (const auto& c : cases) {
        WriteCatalogueFiles(home.path(), c.list, c.data);
        // The premise of each case, so a failure points at the check and not at the repair.
        ASSERT_TRUE(CheckCatalogue(files).Sound()) << c.what;
        const auto before = FolderContent(paths.dataFolder);
        const Outcome outcome = RepairCatalogue(paths);
        EXPECT_TRUE(outcome.ok) << c.what;
        EXPECT_EQ(outcome.message, messages::kRepairNothingToDo) << c.what;
        EXPECT_EQ(FolderContent(paths.dataFolder), before) << c.what;
    }
}

// With a folder where the list file should be, the repair stops before it backs up or touches the
// data file.
TEST_F(CatalogueRepair, AnUnreadableListIsNotRepaired) {
    WriteCatalogueFiles(home.path(), sound.listBytes, sound.dataBytes);
    std::filesystem::remove(paths.listFile);
    std::filesystem::create_directory(paths.listFile); // a folder in the list file's place
    const Outcome outcome = RepairCatalogue(paths);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, messages::kRepairCannotRead);
    EXPECT_EQ(test::FileBytes(paths.dataFile), sound.dataBytes);
    EXPECT_FALSE(std::filesystem::exists(RepairBackupOf(paths.dataFile, 1)));
}

// A damaged catalogue that every step of a repair has work with: an earlier repair's backups, a
// damaged block, a record whose entry was lost and a damaged list.
struct DamagedCatalogue {
    std::string list;
    std::string data;
    std::string earlierListBackup = "earlier list";
    std::string earlierDataBackup = "earlier data";

    // Filmy's last item loses its terminator, Hry's block has no entry, and "Další" has no fields.
    // The repair therefore has a block to rewrite, a record to relist and a damaged list to
    // replace.
    DamagedCatalogue() {
        std::string filmy = BlockOf(SampleItems("/film/"));
        filmy.back() = 'x'; // its last item loses its terminator
        CatalogueBuilder listed;
        listed.Add("Hudba", SampleItems());
        list = listed.listBytes + "Filmy\r\n " + std::to_string(listed.dataBytes.size() + 1) +
               " \r\n " + std::to_string(filmy.size()) + " \r\n 4 \r\nDalší\r\n";
        data = listed.dataBytes + filmy + BlockOf(SampleItemsNamed("Hry", "/hry/"));
    }

    void WriteTo(const CataloguePaths& paths) const {
        // WriteCatalogueFiles takes the data home, the folder that holds the data folder.
        WriteCatalogueFiles(paths.dataFolder.parent_path(), list, data);
        test::WriteFile(RepairBackupOf(paths.listFile, 1), earlierListBackup);
        test::WriteFile(RepairBackupOf(paths.dataFile, 1), earlierDataBackup);
    }
};

TEST_F(CatalogueRepair, DyingAtAnyCallLeavesTheDamagedOrTheRepairedCatalogueAndEveryBackup) {
    const DamagedCatalogue damaged;
    damaged.WriteTo(paths);
    // Counts: Hudba whole, Filmy rewritten, its cut item lost, nothing dropped, Hry relisted. The
    // earlier backups hold number 1, so this repair uses 2.
    ASSERT_EQ(
        RepairCatalogue(paths).message,
        messages::RepairDone({1, 1, 1, 0, 1}, {"data/cdlist.idx.2.bak", "data/cddata.idx.2.bak"}));
    ExpectRepairedTo({{"Hudba", 4}, {"Filmy", 3}, {"Hry", 4}});
    const std::string repairedList = test::FileBytes(paths.listFile);
    const std::string repairedData = test::FileBytes(paths.dataFile);

    // Call N makes the repair die at its Nth file change. The first N the repair finishes before,
    // with exit status 0, ends the loop, and the limit of 100 stops a repair that never finishes.
    for (std::size_t call = 1;; ++call) {
        ASSERT_LT(call, 100u) << "the repair never completed";
        const std::string trial = "died at call " + std::to_string(call);
        // Each trial gets a fresh folder with the damaged catalogue and the earlier backups.
        test::TempFolder other;
        const CataloguePaths crashed = CataloguePathsIn(other.path());
        damaged.WriteTo(crashed);
        // The repair runs in a child process, so dying at the fault ends only the child, and its
        // exit status tells a finish from a death.
        const int status = test::RunInChild([&] {
            FileChangeFaults::Arm(call, FileChangeFaults::Fault::Die);
            return RepairCatalogue(crashed).ok ? 0 : 1;
        });
        ASSERT_TRUE(status == 0 || status == FileChangeFaults::kDiedAtCall) << trial;
        // The next start completes or discards whatever the dying repair left half done.
        ASSERT_TRUE(PrepareCatalogue(crashed).ok) << trial;
        const std::string nowList = test::FileBytes(crashed.listFile);
        const std::string nowData = test::FileBytes(crashed.dataFile);
        const bool repaired = nowList == repairedList && nowData == repairedData;
        // Never a mix: both files are the damaged pair or both are the repaired pair.
        EXPECT_TRUE((nowList == damaged.list && nowData == damaged.data) || repaired) << trial;
        // A repair dying at any call never overwrites or removes the earlier backups under number
        // 1.
        EXPECT_EQ(test::FileBytes(RepairBackupOf(crashed.listFile, 1)), damaged.earlierListBackup)
            << trial;
        EXPECT_EQ(test::FileBytes(RepairBackupOf(crashed.dataFile, 1)), damaged.earlierDataBackup)
            << trial;
        if (repaired) {
            // A finished repair has its own backups under 2 holding the damaged originals.
            EXPECT_EQ(test::FileBytes(RepairBackupOf(crashed.listFile, 2)), damaged.list) << trial;
            EXPECT_EQ(test::FileBytes(RepairBackupOf(crashed.dataFile, 2)), damaged.data) << trial;
        }
        if (status == 0) {
            break;
        }
    }
}

// With a companion database holding the extras of Hudba and Filmy and of a record no longer
// listed: whatever call the repair dies at, each record keeps its own extras or none, and a
// database set aside is whole.
TEST_F(CatalogueRepair, DyingAtAnyCallLeavesEveryRecordItsOwnExtrasOrNone) {
    const DamagedCatalogue damaged;
    std::string companion;
    {
        test::TempFolder scratch;
        const CataloguePaths made = CataloguePathsIn(scratch.path());
        // The list once named the block of Hry as "Zmizely".
        const std::string hry = BlockOf(SampleItemsNamed("Hry", "/hry/"));
        // Hry's block is the last one in the data, so its 1-based offset is the data size minus
        // its length plus one.
        const std::size_t hryAt = damaged.data.size() - hry.size() + 1;
        // The list is cut before "Další" and an entry for Hry's block under the name "Zmizely" is
        // added, so the extras are made for Hudba, Filmy and Zmizely.
        const std::string list = damaged.list.substr(0, damaged.list.rfind("Další")) +
                                 "Zmizely\r\n " + std::to_string(hryAt) + " \r\n " +
                                 std::to_string(hry.size()) + " \r\n 4 \r\n";
        WriteCatalogueFiles(scratch.path(), list, damaged.data);
        // In the catalogue each trial writes, no entry names Zmizely, so its extras belong to no
        // record.
        test::GiveEveryRecordExtras(made);
        companion = test::FileBytes(made.companion);
    }
    // Hry is relisted under a name that never had extras, so an empty label means no extras.
    const test::ExtrasByName own{{"Hudba", "Hudba"}, {"Filmy", "Filmy"}, {"Hry", ""}};
    for (std::size_t call = 1;; ++call) {
        // The companion database adds file changes to the repair, so the call limit is higher than
        // in the test without it.
        ASSERT_LT(call, 150u) << "the repair never completed";
        const std::string trial = "died at call " + std::to_string(call);
        test::TempFolder other;
        const CataloguePaths crashed = CataloguePathsIn(other.path());
        damaged.WriteTo(crashed);
        test::WriteFile(crashed.companion, companion);
        const int status = test::RunInChild([&] {
            FileChangeFaults::Arm(call, FileChangeFaults::Fault::Die);
            return RepairCatalogue(crashed).ok ? 0 : 1;
        });
        ASSERT_TRUE(status == 0 || status == FileChangeFaults::kDiedAtCall) << trial;
        ASSERT_TRUE(PrepareCatalogue(crashed).ok) << trial;
        // A record may lose its extras at some calls, but it never gets another record's extras.
        for (const auto& [name, label] : test::ExtrasOfListed(crashed)) {
            EXPECT_TRUE(label.empty() || (own.count(name) != 0 && own.at(name) == label))
                << trial << ": " << name << " has '" << label << "'";
        }
        if (std::filesystem::exists(RepairBackupOf(crashed.companion, 1))) {
            // Set aside whole: the extras no record owns are still in it.
            SqliteDatabase backup(RepairBackupOf(crashed.companion, 1),
                                  SqliteDatabase::Access::ReadOnly, 0);
            SqliteStatement vanished =
                backup.Prepare("SELECT count(*) FROM record_extras WHERE name = ?1");
            vanished.Bind(1, std::string_view("Zmizely"));
            // The row of Zmizely, which no listed record owns, shows that the set-aside database
            // was kept whole.
            EXPECT_TRUE(vanished.NextRow() && vanished.Integer(0) == 1) << trial;
        }
        if (status == 0) {
            EXPECT_EQ(test::ExtrasOfListed(crashed), own) << trial;
            EXPECT_TRUE(CheckCatalogue(DataHomeFilesIn(other.path())).Sound()) << trial;
            break;
        }
    }
}

// A failing call returns an error in this process instead of ending it, and the repair must then
// undo all it did up to that call.
TEST_F(CatalogueRepair, AFailureAtAnyCallLeavesEveryFileAsItWas) {
    const DamagedCatalogue damaged;
    for (std::size_t call = 1;; ++call) {
        ASSERT_LT(call, 100u) << "the repair never completed";
        const std::string trial = "failed at call " + std::to_string(call);
        test::TempFolder other;
        const CataloguePaths failing = CataloguePathsIn(other.path());
        damaged.WriteTo(failing);
        const auto before = FolderContent(failing.dataFolder);
        FileChangeFaults::Arm(call, FileChangeFaults::Fault::Fail);
        const Outcome outcome = RepairCatalogue(failing);
        // Reached is false when the repair finished before the armed call. Disarm keeps the fault
        // from hitting any later file change in this process.
        const bool reached = FileChangeFaults::Reached();
        FileChangeFaults::Disarm();
        if (!reached) {
            EXPECT_TRUE(outcome.ok) << trial;
            break;
        }
        // kRepairFailed means the failure came before the data file was replaced, so every file,
        // backups included, must match the snapshot.
        if (outcome.message == messages::kRepairFailed) {
            EXPECT_EQ(FolderContent(failing.dataFolder), before) << trial;
        } else {
            // Past the replacement of the data file the repair is finished, now or at the next
            // start, and its backups stay.
            ASSERT_TRUE(PrepareCatalogue(failing).ok) << trial;
            const CatalogueCheckReport report = CheckCatalogue(DataHomeFilesIn(other.path()));
            EXPECT_TRUE(report.Sound()) << trial;
            // Hudba, Filmy and the relisted Hry make three records.
            EXPECT_EQ(report.records.size(), 3u) << trial;
            EXPECT_EQ(test::FileBytes(RepairBackupOf(failing.dataFile, 2)), damaged.data) << trial;
        }
    }
}

} // namespace
} // namespace kartotex
