/*
 * Tests WriteTree directly on a large record, then the `list` and `show` commands through the
 * fixture. The commands are checked for the order of names, a damaged list file, an empty data
 * home, case-blind names and the JSON rows of `show`. WriteTree's text is compared with one built
 * from ForEachNodeInOrder, so the two walks must agree row for row and depth for depth.
 */
#include "cli/ShowCommand.h"
#include "core/base/ByteWriter.h"
#include "core/browse/TreeOrder.h"
#include "support/CatalogueBuilder.h"
#include "support/CommandFixture.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kartotex {
namespace {

using CommandTest = CommandFixture;

// The tree of a large record is printed in batches made side by side, in the tree's order, which
// here differs from the rows' order.
TEST(WriteTree, ALargeTreeIsPrintedInItsOwnOrder) {
    // Row 0 is the root "/cd/"; rows 1 to 19999 follow in blocks of 100, each block led by a
    // folder under the root.
    Record record;
    record.AddItem(MakeItem(0, "/cd/", "/cd/", false, "", ""));
    std::string expected = "/cd/\n";
    std::vector<std::string> lines;
    for (std::size_t row = 1; row < 20000; ++row) {
        // Rows 1, 101, 201 and so on are folders; any other row takes as parent the folder leading
        // its block, e.g. row 99 gives 99 - 98 = 1 and row 150 gives 150 - 49 = 101.
        const bool folder = row % 100 == 1;
        const std::size_t parent = folder ? 0 : row - (row - 1) % 100;
        // Every third file goes first in its folder.
        const bool first = !folder && row % 3 == 0 && row != parent + 1;
        // A file marked first is tied to row parent + 1 with kFirstSibling instead of to its
        // folder with kLastChild; row parent + 1 itself is never marked, so no row is tied to
        // itself.
        record.AddItem(MakeItem(row, "položka " + std::to_string(row), "/cd/", !folder,
                                ItemKey(first ? parent + 1 : parent),
                                first ? kFirstSibling : kLastChild));
    }
    // The expected text indents two spaces per level of depth and skips row 0, whose line is
    // already in expected.
    ForEachNodeInOrder(record, [&](std::size_t row, std::size_t depth) {
        if (row != 0) {
            expected +=
                std::string(depth * 2, ' ') + std::string(record.items[row].displayText()) + "\n";
        }
    });
    std::string printed;
    {
        // The writer lives in its own block, which ends before printed is compared.
        ByteWriter output([&](const std::string& part) { printed += part; });
        WriteTree(record, output);
    }
    EXPECT_EQ(printed, expected);
    // Row 99 was added last of folder 1's rows marked first, yet it must come directly under the
    // folder, ahead of rows marked first that were added before it.
    EXPECT_NE(printed.find("/cd/\n  položka 1\n    položka 99\n"), std::string::npos);
}

TEST_F(CommandTest, ListPrintsNamesInTheRecordListsOrder) {
    CatalogueBuilder catalogue;
    // Added as Žluťoučký, 10, 9, the names come out as 9, 10, Žluťoučký, so `list` does not follow
    // the order in which records were added.
    catalogue.Add("Žluťoučký", SampleItems()).Add("10", SampleItems()).Add("9", SampleItems());
    catalogue.WriteTo(home.path().toStdString());
    EXPECT_EQ(Run({"list"}), 0);
    EXPECT_EQ(out, "9\n10\nŽluťoučký\n");
    EXPECT_TRUE(err.isEmpty());
}

TEST_F(CommandTest, ListOfADamagedFilePrintsWhatWasReadAndComplains) {
    CatalogueBuilder catalogue;
    catalogue.Add("Hudba", SampleItems());
    // A name line followed by a single number line is an unfinished record: `list` still prints
    // the whole record before it, but exits 1 and names the list file on err.
    Write("data/cdlist.idx", catalogue.listBytes + "Další\r\n x \r\n");
    Write("data/cddata.idx", catalogue.dataBytes);
    EXPECT_EQ(Run({"list"}), 1);
    EXPECT_EQ(out, "Hudba\n");
    EXPECT_TRUE(err.contains("cdlist.idx"));
}

// With no catalogue files, `list` prints nothing and succeeds and `show` reports the name as
// unknown; neither command creates a file or folder in the home.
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
    catalogue.WriteTo(home.path().toStdString());

    // "hUDBA" finds Hudba regardless of case; the tree starts from the root's text and indents two
    // spaces per level.
    EXPECT_EQ(Run({"show", "hUDBA"}), 0);
    EXPECT_EQ(out, "/cd/\n  A\n    song.mp3\n  readme.txt\n");

    EXPECT_EQ(Run({"show", "Hudba", "--json"}), 0);
    // One JSON object per row, four for the sample items; lines[2] is song.mp3, whose key, parent
    // and "rel" are strings while size is a number.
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

// With empty catalogue files, an unknown name exits 1 and names it on err; a missing name, an
// unknown command or an extra word after `list` exit 2.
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
