#include "core/app/CatalogueRepair.h"
#include "core/app/CatalogueCheck.h"
#include "core/app/CatalogueStartup.h"
#include "core/app/Messages.h"
#include "core/filetypes/FileTypeTable.h"
#include "support/CatalogueBuilder.h"
#include "support/FileChangeFaults.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace kartotex {
namespace {

using test::FileChangeFaults;

class CatalogueRepair : public ::testing::Test {
  protected:
    test::TempFolder home;
    DataHomeFiles files = DataHomeFilesIn(home.path());
    const CataloguePaths& paths = files.catalogue;
    CatalogueBuilder sound; // the two records every case keeps as they are

    void SetUp() override {
        sound.Add("Hudba", SampleItems()).Add("Filmy", SampleItems("/film/"));
        std::filesystem::create_directories(paths.dataFolder);
    }

    void Write(const std::string& list, const std::string& data) const {
        test::WriteFile(paths.listFile, list);
        test::WriteFile(paths.dataFile, data);
    }

    // The repaired catalogue checks sound and holds exactly these records, in this order, with
    // their blocks end to end from the first byte.
    void ExpectRepairedTo(const std::vector<std::pair<std::string, std::size_t>>& records) const {
        const CatalogueCheckReport report = CheckCatalogue(files);
        EXPECT_TRUE(report.Sound());
        EXPECT_EQ(report.unusedDataBytes, 0u);
        ASSERT_EQ(report.records.size(), records.size());
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(report.records[i].name, records[i].first);
            EXPECT_EQ(report.records[i].itemsRead, records[i].second);
            EXPECT_EQ(report.records[i].itemsListed, static_cast<std::int64_t>(records[i].second));
        }
        EXPECT_FALSE(std::filesystem::exists(paths.listCopy));
        EXPECT_FALSE(std::filesystem::exists(paths.dataCopy));
    }
};

TEST_F(CatalogueRepair, KeepsTheSoundRecordsDropsTheRestAndKeepsTheOriginals) {
    // A third entry whose block lies past the end of the data file, a line the list cannot
    // read, and bytes behind the last block that belong to no record.
    const std::string list = sound.listBytes + "Hry\r\n 999999 \r\n 50 \r\n 3 \r\nDalší\r\n";
    const std::string data = sound.dataBytes + "zbytek";
    Write(list, data);

    const Outcome outcome = RepairCatalogue(paths);
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.message, messages::RepairDone(2, 0, 1));
    EXPECT_EQ(outcome.message,
              "Katalog byl opraven. Ponecháno záznamů: 2, vypuštěno záznamů: 1. Původní soubory "
              "jsou uloženy jako data/cdlist.idx.bak a data/cddata.idx.bak.");
    EXPECT_EQ(test::FileBytes(RepairBackupOf(paths.listFile)), list);
    EXPECT_EQ(test::FileBytes(RepairBackupOf(paths.dataFile)), data);
    EXPECT_EQ(test::FileBytes(paths.dataFile), sound.dataBytes);
    CatalogueBuilder first;
    first.Add("Hudba", SampleItems());
    const std::size_t firstLength = first.dataBytes.size();
    EXPECT_EQ(test::FileBytes(paths.listFile),
              "Hudba\r\n1\r\n" + std::to_string(firstLength) + "\r\n4\r\nFilmy\r\n" +
                  std::to_string(firstLength + 1) + "\r\n" +
                  std::to_string(sound.dataBytes.size() - firstLength) + "\r\n4\r\n");
    ExpectRepairedTo({{"Hudba", 4}, {"Filmy", 4}});
}

TEST_F(CatalogueRepair, ADamagedBlockKeepsTheItemsThatLoad) {
    CatalogueBuilder three = sound;
    three.Add("Hry", SampleItems("/hry/"));
    // The middle block's last item loses its terminator, so only three of its items load.
    std::string data = three.dataBytes;
    data[sound.dataBytes.size() - 1] = 'x';
    Write(three.listBytes, data);
    ASSERT_FALSE(CheckCatalogue(files).Sound());

    const Outcome outcome = RepairCatalogue(paths);
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.message, messages::RepairDone(3, 1, 0));
    EXPECT_NE(outcome.message.find("(z toho bez nečitelných položek: 1)"), std::string::npos);
    ExpectRepairedTo({{"Hudba", 4}, {"Filmy", 3}, {"Hry", 4}});
    EXPECT_EQ(test::FileBytes(RepairBackupOf(paths.dataFile)), data);
    EXPECT_EQ(test::FileBytes(RepairBackupOf(paths.listFile)), three.listBytes);
}

TEST_F(CatalogueRepair, LeavesASoundCatalogueUntouched) {
    // Empty lines after the list are no damage either.
    Write(sound.listBytes + "\r\n", sound.dataBytes);
    const Outcome outcome = RepairCatalogue(paths);
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(outcome.message, messages::kRepairNothingToDo);
    EXPECT_EQ(test::FileBytes(paths.listFile), sound.listBytes + "\r\n");
    EXPECT_EQ(test::FileBytes(paths.dataFile), sound.dataBytes);
    EXPECT_FALSE(std::filesystem::exists(RepairBackupOf(paths.listFile)));
    EXPECT_FALSE(std::filesystem::exists(RepairBackupOf(paths.dataFile)));
}

TEST_F(CatalogueRepair, AnUnreadableListIsNotRepaired) {
    Write(sound.listBytes, sound.dataBytes);
    std::filesystem::remove(paths.listFile);
    std::filesystem::create_directory(paths.listFile); // a folder in the list file's place
    const Outcome outcome = RepairCatalogue(paths);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, messages::kRepairCannotRead);
    EXPECT_EQ(test::FileBytes(paths.dataFile), sound.dataBytes);
    EXPECT_FALSE(std::filesystem::exists(RepairBackupOf(paths.dataFile)));
}

TEST_F(CatalogueRepair, DyingAtAnyCallLeavesTheDamagedOrTheRepairedCatalogue) {
    const std::string list = sound.listBytes + "Další\r\n";
    const std::string data = sound.dataBytes + "zbytek";
    Write(list, data);
    ASSERT_TRUE(RepairCatalogue(paths).ok);
    const std::string repairedList = test::FileBytes(paths.listFile);

    for (std::size_t call = 1;; ++call) {
        ASSERT_LT(call, 100u) << "the repair never completed";
        const std::string trial = "died at call " + std::to_string(call);
        test::TempFolder other;
        const CataloguePaths crashed = CataloguePathsIn(other.path());
        std::filesystem::create_directories(crashed.dataFolder);
        test::WriteFile(crashed.listFile, list);
        test::WriteFile(crashed.dataFile, data);
        const int status = test::RunInChild([&] {
            FileChangeFaults::Arm(call, FileChangeFaults::Fault::Die);
            return RepairCatalogue(crashed).ok ? 0 : 1;
        });
        ASSERT_TRUE(status == 0 || status == FileChangeFaults::kDiedAtCall) << trial;
        ASSERT_TRUE(PrepareCatalogue(crashed).ok) << trial;
        const std::string nowList = test::FileBytes(crashed.listFile);
        const std::string nowData = test::FileBytes(crashed.dataFile);
        EXPECT_TRUE((nowList == list && nowData == data) ||
                    (nowList == repairedList && nowData == sound.dataBytes))
            << trial;
        if (status == 0) {
            break;
        }
    }
}

} // namespace
} // namespace kartotex
