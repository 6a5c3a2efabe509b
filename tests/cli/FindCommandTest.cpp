/*
 * Runs `find` over two records, one with Unix paths and one with Windows paths, checking which
 * hits come out, their order and format, and the status. The status is 0 with hits, 1 without, and
 * 2 for bad usage, an unknown record or an unreadable data file. The last test cuts the data file
 * short and expects the intact part to still be searched.
 */
#include "support/CatalogueBuilder.h"
#include "support/CommandFixture.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace kartotex {
namespace {

class FindCommandTest : public CommandFixture {
  protected:
    void SetUp() override {
        std::vector<CdItem> first = SampleItems("/one/");
        // Tag text and a comment go only on the first record, so tag and comment searches can hit
        // only it.
        first[2].mp3.Title = "Žlutá ŘEKA";
        first[2].mp3.Genre = "Rock";
        first[3].comment = "Návod";
        CatalogueBuilder catalogue;
        catalogue.Add("První", first).Add("Windows", SampleItems("D:\\"));
        catalogue.WriteTo(home.path().toStdString());
    }
};

TEST_F(FindCommandTest, PrintsTheRecordAndThePathOfEveryHitInFileOrder) {
    EXPECT_EQ(Run({"find", "SONG"}), 0);
    EXPECT_EQ(out, "První\t/one/A/song.mp3\nWindows\tD:\\A/song.mp3\n");
    EXPECT_EQ(err, "");
    // The record root is named by its location alone.
    EXPECT_EQ(Run({"find", "d:\\", "--whole"}), 0);
    EXPECT_EQ(out, "Windows\tD:\\\n");
    // Comments are searched unless told not to.
    EXPECT_EQ(Run({"find", "návod"}), 0);
    EXPECT_EQ(out, "První\t/one/readme.txt\n");
    EXPECT_EQ(Run({"find", "návod", "--no-comments"}), 1);
    EXPECT_EQ(out, "");
}

TEST_F(FindCommandTest, SearchesTagsOneRecordAndPrintsJson) {
    EXPECT_EQ(Run({"find", "řeka", "--mp3", "title"}), 0);
    EXPECT_EQ(out, "První\t/one/A/song.mp3\n");
    EXPECT_EQ(Run({"find", "rock", "--mp3", "all"}), 1);
    // An empty pattern matches every item of the chosen record: four lines, the root first.
    EXPECT_EQ(Run({"find", "", "--record", "windows"}), 0);
    EXPECT_EQ(out.count('\n'), 4);
    EXPECT_TRUE(out.startsWith("Windows\tD:\\\n"));

    EXPECT_EQ(Run({"find", "ŽLUTÁ", "--mp3", "all", "--json"}), 0);
    const QJsonObject hit = QJsonDocument::fromJson(out.toUtf8()).object();
    EXPECT_EQ(hit["record"].toString(), "První");
    EXPECT_EQ(hit["name"].toString(), "song.mp3");
    EXPECT_EQ(hit["title"].toString(), "Žlutá ŘEKA");
    EXPECT_EQ(hit["key"].toString(), "x 2");
}

TEST_F(FindCommandTest, ExitsTwoOnBadUsageAnUnknownRecordOrAnUnreadableCatalogue) {
    EXPECT_EQ(Run({"find"}), 2);
    EXPECT_EQ(Run({"find", "a", "b"}), 2);
    EXPECT_EQ(Run({"find", "a", "--mp3", "year"}), 2);
    EXPECT_EQ(Run({"find", "a", "--record"}), 2);
    EXPECT_EQ(Run({"find", "a", "--record", "Chybí"}), 2);
    EXPECT_EQ(err, "Záznam 'Chybí' neexistuje.\n");
    // Replacing the data file with a folder makes it unreadable, which find reports with status 2,
    // naming the file.
    QFile::remove(home.path() + "/data/cddata.idx");
    QDir().mkpath(home.path() + "/data/cddata.idx");
    EXPECT_EQ(Run({"find", "song"}), 2);
    EXPECT_TRUE(err.contains("cddata.idx"));
}

TEST_F(FindCommandTest, SearchesTheSoundPartOfADamagedDataFile) {
    CatalogueBuilder catalogue;
    catalogue.Add("Celý", SampleItems("/a/")).Add("Useknutý", SampleItems("/b/"));
    Write("data/cdlist.idx", catalogue.listBytes);
    // Cutting 30 bytes from the end damages only the last record's data: its song is still found
    // but its readme is not.
    Write("data/cddata.idx", catalogue.dataBytes.substr(0, catalogue.dataBytes.size() - 30));
    EXPECT_EQ(Run({"find", "song"}), 0);
    EXPECT_EQ(out, "Celý\t/a/A/song.mp3\nUseknutý\t/b/A/song.mp3\n");
    EXPECT_EQ(Run({"find", "readme"}), 0);
    EXPECT_EQ(out, "Celý\t/a/readme.txt\n");
}

} // namespace
} // namespace kartotex
