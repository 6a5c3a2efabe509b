/*
 * Tests the `repair` command. A list file ending in an unfinished name line is rewritten and the
 * originals are kept as .1.bak copies; after that, `check` passes and a second repair reports
 * nothing to do. An unreadable list, an empty home and an extra argument each give their own
 * result.
 */
#include "support/CatalogueBuilder.h"
#include "support/CommandFixture.h"

#include "core/app/Messages.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace kartotex {
namespace {

using RepairCommandTest = CommandFixture;

TEST_F(RepairCommandTest, RepairsADamagedCatalogueOnceAndThenFindsNothingToDo) {
    CatalogueBuilder catalogue;
    catalogue.Add("Hudba", SampleItems());
    const std::string damaged = catalogue.listBytes + "Další\r\n";
    // The data file is intact and only the list has a trailing name line, so Hudba survives whole
    // and nothing is dropped or lost.
    WriteCatalogueFiles(home.path().toStdString(), damaged, catalogue.dataBytes);

    EXPECT_EQ(Run({"repair"}), 0);
    EXPECT_EQ(out, "Katalog byl opraven. Celých záznamů: 1, vypuštěných záznamů: 0, ztracených "
                   "položek: 0. Původní soubory jsou uloženy jako data/cdlist.idx.1.bak a "
                   "data/cddata.idx.1.bak.\n");
    EXPECT_TRUE(err.isEmpty());
    EXPECT_EQ(Read("data/cdlist.idx.1.bak"), QByteArray::fromStdString(damaged));
    EXPECT_EQ(Run({"check"}), 0);

    EXPECT_EQ(Run({"repair"}), 0);
    EXPECT_EQ(out, QString::fromUtf8(messages::kRepairNothingToDo) + '\n');
}

TEST_F(RepairCommandTest, AFailureIsPrintedOnStandardErrorAndExitsOne) {
    Write("data/cddata.idx", "");
    // A folder where the list file belongs cannot be read as a file, so repair exits 1 with
    // kRepairCannotRead and prints nothing on out.
    QDir().mkpath(home.path() + "/data/cdlist.idx"); // a folder where the list file belongs
    EXPECT_EQ(Run({"repair"}), 1);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(err, QString::fromUtf8(messages::kRepairCannotRead) + '\n');
}

TEST_F(RepairCommandTest, AnEmptyDataHomeHasNothingToRepairAndStaysEmpty) {
    EXPECT_EQ(Run({"repair"}), 0);
    EXPECT_EQ(out, QString::fromUtf8(messages::kRepairNothingToDo) + '\n');
    // The home stays empty: with nothing to repair, no catalogue file and no backup is created.
    EXPECT_TRUE(QDir(home.path()).isEmpty());
}

TEST_F(RepairCommandTest, TakesNoArguments) {
    EXPECT_EQ(Run({"repair", "Hudba"}), 2);
    EXPECT_EQ(err, UsageText());
    EXPECT_TRUE(UsageText().contains("repair"));
}

} // namespace
} // namespace kartotex
