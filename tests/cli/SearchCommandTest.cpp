/*
 * Checks the search command end to end against a catalogue of three records built in a temporary
 * home. It covers the hits printed, how options count, limit and order them, and which inputs make
 * the command fail. Each case runs the command through the fixture's Run and compares the exit
 * status with the captured out and err text. A hit prints as record, tab, path; --long adds size
 * and modified date, and --json prints an object. A run with no hit exits 1, and a query or usage
 * error exits 2 with nothing on out.
 */
#include "support/CatalogueBuilder.h"
#include "support/CommandFixture.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace kartotex {
namespace {

class SearchCommandTest : public CommandFixture {
  protected:
    // The three records share the same sample items under different roots. As the expectations
    // show, index 2 is A/song.mp3 and index 3 is readme.txt, and each record gets its own changes
    // so that a field query or a sort singles one of them out.
    void SetUp() override {
        std::vector<CdItem> first = SampleItems("/one/");
        first[2].modified = "3.1.2019 10:00:00";
        first[3].modified = "1.7.2020";
        first[3].comment = "Návod";
        // A backslash root keeps its backslash, and the item paths below it are joined with a
        // slash, as the expected D:\A/song.mp3 shows.
        std::vector<CdItem> windows = SampleItems("D:\\");
        // The larger size puts this copy first when hits are sorted by size.
        windows[2].size = 9000;
        windows[2].modified = "15.3.2020 08:30:00";
        windows[2].mp3.Artist = "Kapela";
        std::vector<CdItem> archive = SampleItems("/archiv/");
        // The actual name is what prints and what a name query matches, so this hit shows as
        // /archiv/Aaa.txt and sorts first by name.
        archive[3].actualName = "Aaa.txt";
        CatalogueBuilder catalogue;
        catalogue.Add("První", first).Add("Windows", windows).Add("Archiv", archive);
        catalogue.WriteTo(home.path().toStdString());
    }
};

TEST_F(SearchCommandTest, PrintsEachHitAsFindDoes) {
    // -in:NAME drops a record and matches its name regardless of case, as -in:windows shows. After
    // --, a word is taken as a query, so --limit is searched for, finds nothing and gives the
    // empty case.
    const std::pair<QStringList, QString> cases[] = {
        {{"search", "song"},
         "První\t/one/A/song.mp3\nWindows\tD:\\A/song.mp3\nArchiv\t/archiv/A/song.mp3\n"},
        {{"search", "song", "-in:windows", "-in:archiv"}, "První\t/one/A/song.mp3\n"},
        {{"search", "návod OR artist:kapela"}, "První\t/one/readme.txt\nWindows\tD:\\A/song.mp3\n"},
        {{"search", "(readme", "OR", "aaa)", "path:/archiv/"}, "Archiv\t/archiv/Aaa.txt\n"},
        {{"search", "*.txt", "--long", "-in:archiv"},
         "První\t/one/readme.txt\t904\t1.7.2020\nWindows\tD:\\readme.txt\t904\t\n"},
        {{"search", "--", "--limit"}, ""},
    };
    for (const auto& [words, printed] : cases) {
        // An empty expected output stands for no hit, which must exit 1; every other case exits 0.
        EXPECT_EQ(Run(words), printed.isEmpty() ? 1 : 0) << words.join(' ').toStdString();
        EXPECT_EQ(out, printed) << words.join(' ').toStdString();
        EXPECT_EQ(err, "");
    }
}

TEST_F(SearchCommandTest, CountsLimitsAndSorts) {
    // --count prints the number of hits instead of the hits, and --limit caps it, so six files
    // (two per record) become 4. By size, the 9000-byte Windows copy leads and equal sizes stay in
    // record order. By modified, newest comes first: 1.7.2020, then 15.3.2020, then 3.1.2019. By
    // record, names go alphabetically.
    const std::pair<QStringList, QString> cases[] = {
        {{"search", "--count", "type:file"}, "6\n"},
        {{"search", "--count", "--limit", "4", "type:file"}, "4\n"},
        {{"search", "--limit", "1", "song"}, "První\t/one/A/song.mp3\n"},
        {{"search", "song", "--sort", "size"},
         "Windows\tD:\\A/song.mp3\nPrvní\t/one/A/song.mp3\nArchiv\t/archiv/A/song.mp3\n"},
        {{"search", "type:file", "--sort", "name", "--limit", "3"},
         "Archiv\t/archiv/Aaa.txt\nPrvní\t/one/readme.txt\nWindows\tD:\\readme.txt\n"},
        {{"search", "type:file", "--sort", "modified", "--limit", "3"},
         "První\t/one/readme.txt\nWindows\tD:\\A/song.mp3\nPrvní\t/one/A/song.mp3\n"},
        {{"search", "song", "--sort", "record"},
         "Archiv\t/archiv/A/song.mp3\nPrvní\t/one/A/song.mp3\nWindows\tD:\\A/song.mp3\n"},
    };
    for (const auto& [words, printed] : cases) {
        EXPECT_EQ(Run(words), 0) << words.join(' ').toStdString();
        EXPECT_EQ(out, printed) << words.join(' ').toStdString();
    }
    // A count of zero still prints 0 but exits 1, and a zero limit likewise exits 1, printing
    // nothing.
    EXPECT_EQ(Run({"search", "--count", "nic"}), 1);
    EXPECT_EQ(out, "0\n");
    EXPECT_EQ(Run({"search", "--limit", "0", "song"}), 1);
    EXPECT_EQ(out, "");

    // Field values match regardless of case. The single hit prints as one JSON object carrying the
    // record, the name and the MP3 artist.
    EXPECT_EQ(Run({"search", "artist:KAPELA", "--json"}), 0);
    const QJsonObject hit = QJsonDocument::fromJson(out.toUtf8()).object();
    EXPECT_EQ(hit["record"].toString(), "Windows");
    EXPECT_EQ(hit["name"].toString(), "song.mp3");
    EXPECT_EQ(hit["artist"].toString(), "Kapela");
}

TEST_F(SearchCommandTest, SortsNamesAndRecordsInCzechOrder) {
    // Item 0 is the record's root folder. The eight names test Czech collation: á sorts with a, č
    // after c, ch after h, and Š after the plain letters.
    std::vector<CdItem> items = {MakeItem(0, "/m/", "/m/", false, "", "")};
    for (const char* name : {"zebra", "Šimon", "chata", "čaj", "hrad", "ábel", "cesta", "Adam"}) {
        items.push_back(MakeItem(items.size(), name, "/m/", true, "x 0", "4"));
    }
    CatalogueBuilder catalogue;
    catalogue
        .Add("Čtení", {MakeItem(0, "/c/", "/c/", false, "", ""),
                       MakeItem(1, "zebra.txt", "/c/", true, "x 0", "4")})
        .Add("Hudba", items)
        .Add("Data", {MakeItem(0, "/d/", "/d/", false, "", ""),
                      MakeItem(1, "zebra.txt", "/d/", true, "x 0", "4")});
    catalogue.WriteTo(home.path().toStdString());

    // -zebra* leaves out the shared zebra names so only the eight remain. ábel precedes Adam
    // because á is compared as a, b before d.
    EXPECT_EQ(Run({"search", "type:file", "-zebra*", "--sort", "name"}), 0);
    EXPECT_EQ(out, "Hudba\t/m/ábel\nHudba\t/m/Adam\nHudba\t/m/cesta\nHudba\t/m/čaj\n"
                   "Hudba\t/m/hrad\nHudba\t/m/chata\nHudba\t/m/Šimon\n");
    // Čtení comes before Data because Č sorts just after C, not after Z as byte order would put
    // it.
    EXPECT_EQ(Run({"search", "zebra*", "--sort", "record"}), 0);
    EXPECT_EQ(out, "Čtení\t/c/zebra.txt\nData\t/d/zebra.txt\nHudba\t/m/zebra\n");
}

TEST_F(SearchCommandTest, ExitsTwoOnAQueryThatCannotBeReadOrRunAndOnBadUsage) {
    // Positions count characters from 1 in the query words joined by spaces. In "a foo:bar" the
    // field starts at 3, in "a (b" the bracket is also at 3, and a query of one word fails at 1.
    const std::pair<QStringList, QString> cases[] = {
        {{"search", "a", "foo:bar"}, "Neznámé pole „foo:“ na pozici 3.\n"},
        {{"search", "a", "(b"}, "Neuzavřená závorka „(“ na pozici 3.\n"},
        {{"search", "size:2G..1G"},
         "Obrácený rozsah „size:2G..1G“ na pozici 1: začátek je za koncem.\n"},
    };
    for (const auto& [words, message] : cases) {
        EXPECT_EQ(Run(words), 2);
        EXPECT_EQ(out, "");
        EXPECT_EQ(err, message);
    }
    // Usage errors: no query, --limit with no value or a non-number, an unknown sort key, and an
    // unknown option.
    for (const QStringList& words :
         {QStringList{"search"}, QStringList{"search", "a", "--limit"},
          QStringList{"search", "a", "--limit", "x"},
          QStringList{"search", "a", "--sort", "colour"}, QStringList{"search", "a", "--whole"}}) {
        EXPECT_EQ(Run(words), 2) << words.join(' ').toStdString();
        EXPECT_TRUE(err.startsWith("Použití:")) << words.join(' ').toStdString();
    }

    // One file named sixty a's then ! makes the nested alternation backtrack for a very long time.
    // The command gives up on it with exit 2 instead of hanging.
    CatalogueBuilder runaway;
    runaway.Add("Běh", {MakeItem(0, "/r/", "/r/", false, "", ""),
                        MakeItem(1, std::string(60, 'a') + "!", "/r/", true, "x 0", "4")});
    runaway.WriteTo(home.path().toStdString());
    EXPECT_EQ(Run({"search", "re:(a|aa)+$"}), 2);
    EXPECT_EQ(err, "Regulární výraz „re:(a|aa)+$“ na pozici 1 se vyhodnocuje příliš dlouho.\n");
    // A folder in place of the index file makes the catalogue unreadable, and the error names the
    // file.
    QFile::remove(home.path() + "/data/cddata.idx");
    QDir().mkpath(home.path() + "/data/cddata.idx");
    EXPECT_EQ(Run({"search", "song"}), 2);
    EXPECT_TRUE(err.contains("cddata.idx"));
}

} // namespace
} // namespace kartotex
