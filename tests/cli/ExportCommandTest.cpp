/*
 * Runs `export` on a catalogue holding the record Hudba. It checks that JSON on standard output
 * equals what `show --json` prints, that --output writes the file and prints nothing, and which
 * requests end with status 1 or 2. Refused or failed writes, including one aimed at the
 * catalogue's own data file, must leave the target as it was.
 */
#include "support/CatalogueBuilder.h"
#include "support/CommandFixture.h"
#include "support/FileChangeFaults.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kartotex {
namespace {

class ExportCommandTest : public CommandFixture {
  protected:
    void SetUp() override {
        CatalogueBuilder catalogue;
        catalogue.Add("Hudba", SampleItems());
        catalogue.WriteTo(home.path().toStdString());
    }
};

TEST_F(ExportCommandTest, JsonOnStandardOutputIsWhatShowJsonPrints) {
    ASSERT_EQ(Run({"show", "Hudba", "--json"}), 0);
    const QString shown = out;
    // The record is named in lower case here, so the name lookup ignores case.
    EXPECT_EQ(Run({"export", "hudba", "--format", "json"}), 0);
    EXPECT_EQ(out, shown);
    EXPECT_EQ(err, "");
}

TEST_F(ExportCommandTest, OutputFileGetsTheExportAndNothingIsPrinted) {
    EXPECT_EQ(Run({"export", "Hudba", "--output", home.path() + "/hudba.csv", "--format", "csv"}),
              0);
    EXPECT_EQ(out, "");
    const QByteArray csv = Read("hudba.csv");
    // The CSV starts with a UTF-8 byte order mark, and its five line ends are all CRLF.
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBF"
                               "key,parent,rel,file,size,name,"))
        << csv.data();
    EXPECT_EQ(csv.count("\r\n"), 5);

    EXPECT_EQ(Run({"export", "Hudba", "--format", "html", "--output", home.path() + "/h.html"}), 0);
    EXPECT_TRUE(Read("h.html").contains("<title>Hudba</title>"));
}

TEST_F(ExportCommandTest, RefusalsAndBadUsage) {
    EXPECT_EQ(Run({"export", "Filmy", "--format", "csv"}), 1);
    EXPECT_EQ(err, "Záznam 'Filmy' neexistuje.\n");

    EXPECT_EQ(Run({"export", "Hudba", "--format", "csv", "--output", home.path() + "/no/x.csv"}),
              1);
    EXPECT_TRUE(err.contains("nelze vytvořit")) << err.toStdString();

    // Status 2 comes for a missing, unknown or repeated --format, a second record name or a bare
    // --output, and none of them prints to standard output.
    const QStringList badUses[] = {
        {"export", "Hudba"},
        {"export", "--format", "csv"},
        {"export", "Hudba", "--format", "xml"},
        {"export", "Hudba", "--format"},
        {"export", "Hudba", "--format", "csv", "--format", "json"},
        {"export", "Hudba", "Filmy", "--format", "csv"},
        {"export", "Hudba", "--format", "csv", "--output"},
    };
    for (const QStringList& words : badUses) {
        EXPECT_EQ(Run(words), 2) << words.join(' ').toStdString();
        EXPECT_TRUE(err.startsWith("Použití:")) << words.join(' ').toStdString();
        EXPECT_EQ(out, "");
    }
}

// The rule of what an export may write is the core's (tested there); the command applies it
// before it reads the record, and writes through a copy: a refusal or a failure leaves the file.
TEST_F(ExportCommandTest, RefusesTheCatalogueAPipeAndKeepsAFileWhenTheWriteFails) {
    const QByteArray data = Read("data/cddata.idx");
    EXPECT_EQ(
        Run({"export", "Hudba", "--format", "csv", "--output", home.path() + "/data/cddata.idx"}),
        1);
    EXPECT_EQ(err, "Do souboru '" + home.path() +
                       "/data/cddata.idx' nelze exportovat: program v něm uchovává svá data "
                       "(katalog, filtry, typy souborů nebo nastavení).\n");
    EXPECT_EQ(Read("data/cddata.idx"), data);

    const QString fifo = home.path() + "/fifo";
    // A FIFO is not a regular file and must be refused with status 1.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_EQ(Run({"export", "Hudba", "--format", "csv", "--output", fifo}), 1);
    EXPECT_EQ(err, "Do '" + fifo + "' nelze exportovat: není to obyčejný soubor.\n");

    Write("hudba.csv", "stará data");
    // The first file change is armed to fail, so the write through a copy fails and the old
    // content must survive.
    test::FileChangeFaults::Arm(1, test::FileChangeFaults::Fault::Fail);
    const int status =
        Run({"export", "Hudba", "--format", "csv", "--output", home.path() + "/hudba.csv"});
    test::FileChangeFaults::Disarm();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err, "Soubor '" + home.path() + "/hudba.csv' nelze vytvořit pro zápis.\n");
    EXPECT_EQ(Read("hudba.csv"), "stará data");
}

} // namespace
} // namespace kartotex
