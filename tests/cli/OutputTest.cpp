#include "cli/CommandLine.h"
#include "core/app/Messages.h"
#include "core/scan/ScanTestFolder.h"
#include "platform/LocalPath.h"
#include "support/CatalogueBuilder.h"
#include "support/CommandFixture.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <filesystem>

namespace kartotex {
namespace {

class OutputTest : public CommandFixture {
  protected:
    // Runs a command whose standard output is a full disk.
    int RunIntoFullDisk(const QStringList& words) {
        err.clear();
        QFile full(QStringLiteral("/dev/full"));
        EXPECT_TRUE(full.open(QIODevice::WriteOnly));
        QTextStream outStream(&full);
        QTextStream errStream(&err);
        const ParsedArguments parsed =
            ParseArguments(QStringList{"kartotex", "--home", home.path()} + words);
        return RunCommand(parsed, QString(), QStringLiteral(KARTOTEX_VERSION), outStream,
                          errStream);
    }
};

// Names come from media anyone could have written: an escape sequence could clear the screen
// or set its title, a line break could fake a line of the tree.
TEST_F(OutputTest, ControlCharactersInNamesAreEscaped) {
    std::vector<CdItem> items = SampleItems();
    items[1].displayText = "A\nB";
    items[3].displayText = "\x1B]0;owned\x07 C:\\x\r\t\x7F\xC2\x98";
    CatalogueBuilder catalogue;
    catalogue.Add("Zlý\x1B[2J", items);
    catalogue.WriteTo(home.path().toStdString());

    EXPECT_EQ(Run({"list"}), 0);
    EXPECT_EQ(out, "\"Zlý\\033[2J\"\n");
    EXPECT_EQ(Run({"show", "Zlý\x1B[2J"}), 0);
    EXPECT_EQ(out, "/cd/\n  \"A\\nB\"\n    song.mp3\n  \"\\033]0;owned\\a "
                   "C:\\\\x\\r\\t\\177\\302\\230\"\n");

    EXPECT_EQ(Run({"show", "Zlý\x1B[2J", "--json"}), 0);
    const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    for (const QString& line : lines) {
        for (const QChar c : line) {
            EXPECT_GE(c.unicode(), 0x20) << line.toStdString();
        }
    }
    QJsonParseError error;
    const QJsonObject folder = QJsonDocument::fromJson(lines[1].toUtf8(), &error).object();
    EXPECT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_EQ(folder["text"].toString(), "A\nB");
    const QJsonObject file = QJsonDocument::fromJson(lines[3].toUtf8()).object();
    EXPECT_EQ(file["text"].toString().toStdString(), items[3].displayText);
    EXPECT_TRUE(lines[3].contains("\\u001b]0;owned\\u0007"));
}

// A name quoted in a message on standard error, or in a line of `check`, is printed by the rule
// of the output: as it is without a control character (a Windows path keeps its single
// backslashes), else quoted with escapes.
TEST_F(OutputTest, NamesInMessagesArePrintedAsTheOutputPrintsThem) {
    CatalogueBuilder catalogue;
    catalogue.Add("Zlý\x1B[2J", SampleItems()).Add("D:\\Hudba", SampleItems());
    catalogue.WriteTo(home.path().toStdString());
    scantest::ScanTestFolder place;
    place.File("a.txt");
    const struct {
        QStringList words;
        int status;
        const char* err;
    } cases[] = {
        {{"show", "Jiný\x1B[2J"}, 1, "Záznam '\"Jiný\\033[2J\"' neexistuje.\n"},
        {{"delete", "C:\\x"}, 1, "Záznam 'C:\\x' neexistuje.\n"},
        {{"rename", "a\tb", "c"}, 1, "Záznam '\"a\\tb\"' neexistuje.\n"},
        {{"find", "a", "--record", "\"Jiný\""}, 2, "Záznam '\"\\\"Jiný\\\"\"' neexistuje.\n"},
        {{"scan", QString::fromStdString(place.Path()), "--filter", "Zlý\x1B[2J"},
         1,
         "Filtr '\"Zlý\\033[2J\"' v souboru schemes.idx neexistuje.\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.words), c.status) << c.words.join(' ').toStdString();
        EXPECT_EQ(err, QString::fromUtf8(c.err)) << c.words.join(' ').toStdString();
    }
    EXPECT_EQ(Run({"check"}), 0);
    EXPECT_TRUE(out.contains("Záznam '\"Zlý\\033[2J\"': v pořádku")) << out.toStdString();
    EXPECT_TRUE(out.contains("Záznam 'D:\\Hudba': v pořádku")) << out.toStdString();
}

TEST_F(OutputTest, JsonSizesAreExactDigits) {
    std::vector<CdItem> items = SampleItems();
    items[2].size = 9007199254740993u; // 2^53 + 1, which a double rounds
    items[3].size = UINT64_MAX;
    CatalogueBuilder catalogue;
    catalogue.Add("Velký", items);
    catalogue.WriteTo(home.path().toStdString());
    EXPECT_EQ(Run({"show", "Velký", "--json"}), 0);
    const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[2].contains("\"size\":9007199254740993,")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].contains("\"size\":18446744073709551615,")) << lines[3].toStdString();
}

TEST_F(OutputTest, OutputThatCannotBeWrittenFailsTheCommand) {
    CatalogueBuilder catalogue;
    catalogue.Add("Hudba", SampleItems());
    catalogue.WriteTo(home.path().toStdString());
    for (const QStringList& words :
         {QStringList{"list"}, QStringList{"show", "Hudba"}, QStringList{"show", "Hudba", "--json"},
          QStringList{"--help"}}) {
        EXPECT_EQ(RunIntoFullDisk(words), 1) << words.join(' ').toStdString();
        EXPECT_EQ(err, QString::fromUtf8(messages::kOutputFailed) + "\n");
    }
}

// Paths are bytes: an argument that is not UTF-8 names the very folder it names in the shell.
TEST_F(OutputTest, ArgumentBytesThatAreNotUtf8NameTheirOwnFolders) {
    scantest::ScanTestFolder place;
    place.File("m\xE9"
               "dia/ko\xE8ka.txt");
    place.File("m\xE9"
               "dia/\xCE\xA9.txt"); // "Ω", which the catalogue cannot hold
    const std::string homeBytes = home.path().toStdString() + "/dom\xE9";
    const std::string placeBytes = place.Path() + "/m\xE9"
                                                  "dia";
    const ParsedArguments parsed =
        ParseArguments({"kartotex", "--home", LocalText(homeBytes), "scan", LocalText(placeBytes),
                        "--filter", "Dokumenty"});
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    EXPECT_EQ(RunCommand(parsed, QString(), QString(), outStream, errStream), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(homeBytes + "/schemes.idx"));
    const QStringList lines = out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QString::fromStdString(place.Path()) + "/média");
    EXPECT_TRUE(lines.contains("  kočka.txt"));
    EXPECT_TRUE(lines.contains("  Ω.txt")); // in memory as it is; stored with "?"
    EXPECT_EQ(err, "Jména se znaky mimo kódování Windows-1250, uložená s \"?\": 1\n");
    // Qt's own removal of the temporary home cannot name a folder that is not UTF-8.
    std::filesystem::remove_all(homeBytes);
}

} // namespace
} // namespace kartotex
