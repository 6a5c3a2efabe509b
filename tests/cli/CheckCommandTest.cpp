/*
 * Runs `check` on a catalogue written under the fixture's home and reads its status and report. It
 * expects 0 and one sound line for each file and record when everything reads, and 1 once the
 * record list has a stray line. Any argument gets 2 and the usage. It also shows that the check
 * only reads: the damaged list comes back byte for byte, and the missing filter and file-type
 * files stay missing.
 */
#include "support/CatalogueBuilder.h"
#include "support/CommandFixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace kartotex {
namespace {

using CheckCommandTest = CommandFixture;

TEST_F(CheckCommandTest, PrintsTheReportAndSucceedsOnlyWhenAllIsSound) {
    CatalogueBuilder catalogue;
    catalogue.Add("Hudba", SampleItems());
    // One line end too many after the list is no damage.
    WriteCatalogueFiles(home.path().toStdString(), catalogue.listBytes + "\r\n",
                        catalogue.dataBytes);
    EXPECT_EQ(Run({"check"}), 0);
    EXPECT_EQ(out, "Seznam záznamů (data/cdlist.idx): v pořádku, přečteno záznamů: 1\n"
                   "Datový soubor (data/cddata.idx): v pořádku\n"
                   "Záznam 'Hudba': v pořádku, přečteno položek: 4\n"
                   "Soubor filtrů (schemes.idx): chybí\n"
                   "Soubor typů souborů (Asociace.idx): chybí\n"
                   "Katalog je v pořádku.\n");
    EXPECT_TRUE(err.isEmpty());

    // A line after the record that is no record damages the list from that line on, while the
    // record before it still counts as read.
    Write("data/cdlist.idx", catalogue.listBytes + "Další\r\n");
    EXPECT_EQ(Run({"check"}), 1);
    EXPECT_TRUE(out.startsWith("Seznam záznamů (data/cdlist.idx): poškozen od řádku 5, "
                               "přečteno záznamů: 1\n"))
        << out.toStdString();
    EXPECT_TRUE(out.endsWith("Katalog je poškozen.\n"));
    EXPECT_EQ(Read("data/cdlist.idx"),
              QByteArray::fromStdString(catalogue.listBytes + "Další\r\n"));
    // The check creates nothing.
    EXPECT_FALSE(QFile::exists(home.path() + "/schemes.idx"));
    EXPECT_FALSE(QFile::exists(home.path() + "/Asociace.idx"));
}

TEST_F(CheckCommandTest, TakesNoArguments) {
    EXPECT_EQ(Run({"check", "Hudba"}), 2);
    EXPECT_EQ(err, UsageText());
    EXPECT_TRUE(UsageText().contains("check"));
}

} // namespace
} // namespace kartotex
