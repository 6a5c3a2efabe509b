#include "support/CatalogueBuilder.h"
#include "support/CommandFixture.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace kartotex {
namespace {

using CommandTest = CommandFixture;

TEST_F(CommandTest, ListPrintsNamesInTheRecordListsOrder) {
    CatalogueBuilder catalogue;
    catalogue.Add("Žluťoučký", SampleItems()).Add("10", SampleItems()).Add("9", SampleItems());
    Write("data/cdlist.idx", catalogue.listBytes);
    Write("data/cddata.idx", catalogue.dataBytes);
    EXPECT_EQ(Run({"list"}), 0);
    EXPECT_EQ(out, "9\n10\nŽluťoučký\n");
    EXPECT_TRUE(err.isEmpty());
}

TEST_F(CommandTest, ListOfADamagedFilePrintsWhatWasReadAndComplains) {
    CatalogueBuilder catalogue;
    catalogue.Add("Hudba", SampleItems());
    Write("data/cdlist.idx", catalogue.listBytes + "Další\r\n x \r\n");
    Write("data/cddata.idx", catalogue.dataBytes);
    EXPECT_EQ(Run({"list"}), 1);
    EXPECT_EQ(out, "Hudba\n");
    EXPECT_TRUE(err.contains("cdlist.idx"));
}

TEST_F(CommandTest, AnEmptyDataHomeIsAnEmptyCatalogueAndStaysEmpty) {
    EXPECT_EQ(Run({"list"}), 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
    EXPECT_EQ(Run({"show", "Hudba"}), 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "Záznam 'Hudba' neexistuje.\n");
    EXPECT_TRUE(QDir(home.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
}

TEST_F(CommandTest, ShowPrintsTheTreeAndTheRowsAsJson) {
    std::vector<CdItem> items = SampleItems();
    items[2].mp3.Title = "Píseň";
    CatalogueBuilder catalogue;
    catalogue.Add("Hudba", items);
    Write("data/cdlist.idx", catalogue.listBytes);
    Write("data/cddata.idx", catalogue.dataBytes);

    EXPECT_EQ(Run({"show", "hUDBA"}), 0);
    EXPECT_EQ(out, "/cd/\n  A\n    song.mp3\n  readme.txt\n");

    EXPECT_EQ(Run({"show", "Hudba", "--json"}), 0);
    const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    const QJsonObject song = QJsonDocument::fromJson(lines[2].toUtf8()).object();
    EXPECT_EQ(song.size(), 18);
    EXPECT_EQ(song["key"].toString(), "x 2");
    EXPECT_EQ(song["parent"].toString(), "x 1");
    EXPECT_EQ(song["rel"].toString(), "4");
    EXPECT_EQ(song["file"].toBool(), true);
    EXPECT_EQ(song["size"].toDouble(), 4096);
    EXPECT_EQ(song["location"].toString(), "/cd/A/");
    EXPECT_EQ(song["title"].toString(), "Píseň");
    EXPECT_EQ(song["tagComment"].toString(), "");
}

TEST_F(CommandTest, UnknownRecordAndBadUsage) {
    Write("data/cdlist.idx", "");
    Write("data/cddata.idx", "");
    EXPECT_EQ(Run({"show", "Nic"}), 1);
    EXPECT_TRUE(err.contains("Nic"));
    EXPECT_EQ(Run({"show"}), 2);
    EXPECT_EQ(Run({"frobnicate"}), 2);
    EXPECT_EQ(Run({"list", "extra"}), 2);
}

} // namespace
} // namespace kartotex
