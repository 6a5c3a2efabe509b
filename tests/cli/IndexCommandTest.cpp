/*
 * Runs `index` on a one-record catalogue, checking its message for a fresh build, an index already
 * up to date, an update after a rename and a forced rebuild, and how `check` reports each state. A
 * file that is no database is reported as damaged with status 1. `index` leaves it untouched,
 * `repair` deletes it and `index --rebuild` replaces it.
 */
#include "support/CatalogueBuilder.h"
#include "support/CommandFixture.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace kartotex {
namespace {

class IndexCommandTest : public CommandFixture {
  protected:
    void SetUp() override {
        // Each of the two builders supplies one of the byte strings, both for the same single
        // record.
        WriteCatalogueFiles(home.path().toStdString(),
                            CatalogueBuilder().Add("Hudba", SampleItems()).listBytes,
                            CatalogueBuilder().Add("Hudba", SampleItems()).dataBytes);
    }

    // The lines before the size, which depends on SQLite's pages.
    QString LinesBeforeSize() const { return out.left(out.indexOf("Velikost: ")); }

    void WriteDamagedIndex() { Write("data/kartotex-index.db", "no database at all"); }
};

TEST_F(IndexCommandTest, BuildsUpdatesAndReportsTheIndex) {
    EXPECT_EQ(Run({"index"}), 0);
    EXPECT_EQ(LinesBeforeSize(), "Rejstřík hledání byl vytvořen znovu.\n"
                                 "Rejstřík hledání: aktuální\n"
                                 "Záznamů: 1\n"
                                 "Položek: 4\n");
    // The size must be the last line and give the data file's size in parentheses.
    EXPECT_TRUE(out.contains(QRegularExpression("\nVelikost: .+ \\(datový soubor .+\\)\n$")))
        << out.toStdString();
    EXPECT_EQ(Run({"index"}), 0);
    EXPECT_TRUE(out.startsWith("Rejstřík hledání už byl aktuální.\n"));

    // Renaming the record makes the index outdated; check still succeeds and says it will be
    // completed before searching.
    ASSERT_EQ(Run({"rename", "Hudba", "Jazz"}), 0);
    EXPECT_EQ(Run({"check"}), 0);
    EXPECT_TRUE(out.contains("Rejstřík hledání (data/kartotex-index.db): zastaralý, před "
                             "hledáním se doplní\n"))
        << out.toStdString();
    EXPECT_EQ(Run({"index"}), 0);
    EXPECT_TRUE(out.startsWith("Rejstřík hledání byl doplněn.\nRejstřík hledání: aktuální\n"));
    EXPECT_EQ(Run({"index", "--rebuild"}), 0);
    EXPECT_TRUE(out.startsWith("Rejstřík hledání byl vytvořen znovu.\n"));
    EXPECT_EQ(Run({"check"}), 0);
    EXPECT_TRUE(out.contains("Rejstřík hledání (data/kartotex-index.db): v pořádku\n"));
}

TEST_F(IndexCommandTest, ADamagedIndexIsReportedLeftAloneAndDeletedByTheRepair) {
    WriteDamagedIndex();
    // index fails with status 1 but still prints the damaged state, and searching falls back to
    // the data file.
    EXPECT_EQ(Run({"index"}), 1);
    EXPECT_EQ(err, "Rejstřík hledání nelze zapsat; hledá se v datovém souboru.\n");
    EXPECT_TRUE(out.startsWith("Rejstřík hledání: poškozen\n"));
    EXPECT_EQ(Read("data/kartotex-index.db"), "no database at all");

    EXPECT_EQ(Run({"check"}), 1);
    EXPECT_TRUE(out.contains("Rejstřík hledání (data/kartotex-index.db): poškozen\n"));
    EXPECT_EQ(Run({"repair"}), 0);
    EXPECT_TRUE((out + err).contains("Poškozený rejstřík hledání (data/kartotex-index.db) byl "
                                     "smazán; před příštím hledáním se vytvoří znovu."))
        << (out + err).toStdString();
    EXPECT_FALSE(QFile::exists(home.path() + "/data/kartotex-index.db"));
    EXPECT_EQ(Run({"check"}), 0);

    WriteDamagedIndex();
    // A rebuild succeeds over the damaged file without a repair first.
    EXPECT_EQ(Run({"index", "--rebuild"}), 0);
    EXPECT_TRUE(out.startsWith("Rejstřík hledání byl vytvořen znovu.\nRejstřík hledání: "
                               "aktuální\n"));
}

TEST_F(IndexCommandTest, TakesOnlyTheRebuildSwitch) {
    for (const QStringList& words : {QStringList{"index", "Hudba"}, {"index", "--json"}}) {
        EXPECT_EQ(Run(words), 2) << words.join(' ').toStdString();
        EXPECT_EQ(err, UsageText());
    }
    EXPECT_TRUE(UsageText().contains("index [--rebuild]"));
}

} // namespace
} // namespace kartotex
