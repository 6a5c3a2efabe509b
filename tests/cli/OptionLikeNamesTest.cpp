/*
 * Tests that "--" ends option parsing in every command, using records named "--json" and "-x"
 * written before each test. The table test gives each command line with its exit status and the
 * start of what it prints. The later tests rename and delete such records, and scan a folder named
 * "--save" from inside the folder that holds it.
 */
#include "core/scan/ScanTestFolder.h"
#include "support/CatalogueBuilder.h"
#include "support/CommandFixture.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace kartotex {
namespace {

// "--" ends the options of every command: a record named like an option can still be named.
class OptionLikeNamesTest : public CommandFixture {
  protected:
    void SetUp() override {
        CatalogueBuilder catalogue;
        catalogue.Add("--json", SampleItems()).Add("-x", SampleItems());
        catalogue.WriteTo(home.path().toStdString());
    }
};

TEST_F(OptionLikeNamesTest, WordsAfterTheEndOfOptionsAreOperands) {
    // An empty outStart means the whole output must be empty, not that the output is left
    // unchecked.
    const struct {
        QStringList words;
        int status;
        const char* outStart;
    } cases[] = {
        {{"show", "--", "--json"}, 0, "/cd/\n"},
        {{"show", "--json", "--", "--json"}, 0, "{"},
        {{"show", "-x"}, 0, "/cd/\n"}, // one dash is no option
        {{"export", "--format", "csv", "--", "--json"}, 0, "key,"},
        {{"export", "--", "--json", "--format", "csv"}, 2, ""}, // after "--", no option
        {{"find", "--", "--json"}, 1, ""},
        {{"find", "song.mp3", "--whole", "--record", "--json"}, 0, "--json\t/cd/A/song.mp3\n"},
        {{"list", "--"}, 0, "--json\n-x\n"},
        {{"duplicates", "--", "--by", "name"}, 2, ""},
        {{"show", "--", "--json", "--json"}, 2, ""}, // the second "--json" is a second name
        {{"show", "--"}, 2, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.words), c.status) << c.words.join(' ').toStdString();
        const std::string printed = out.toStdString();
        // The length compared comes from outStart: "{" compares one character, while an empty
        // outStart takes npos and so compares all of printed with "".
        EXPECT_EQ(printed.substr(0, *c.outStart ? std::strlen(c.outStart) : std::string::npos),
                  c.outStart)
            << c.words.join(' ').toStdString();
    }
}

TEST_F(OptionLikeNamesTest, ARecordNamedLikeAnOptionIsRenamedAndDeleted) {
    // Without "--", "--json" is read as the option, so rename lacks one of its two names and exits
    // 2.
    EXPECT_EQ(Run({"rename", "--json", "Hudba"}), 2);
    EXPECT_EQ(Run({"rename", "--", "--json", "--help"}), 0);
    EXPECT_EQ(Run({"list"}), 0);
    EXPECT_EQ(out, "--help\n-x\n");
    EXPECT_EQ(Run({"delete", "--help"}), 2);
    EXPECT_EQ(Run({"delete", "--", "--help"}), 0);
    EXPECT_EQ(Run({"list"}), 0);
    EXPECT_EQ(out, "-x\n");
    // Only the first "--" ends the options; a second is a name.
    EXPECT_EQ(Run({"delete", "--", "--"}), 1);
    EXPECT_EQ(err, "Záznam '--' neexistuje.\n");
}

TEST_F(OptionLikeNamesTest, AScanOfAFolderNamedLikeAnOption) {
    scantest::ScanTestFolder place;
    place.File("--save/a.txt");
    const QString before = QDir::currentPath();
    // The scan is run from inside the folder so that "--save" names a relative folder; the old
    // current folder is restored before any expectation is checked.
    ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(place.Path())));
    // After "--", "--save" is the place to scan, and "--name --no-sub" gives the root its printed
    // name "--no-sub".
    const int status = Run({"scan", "--filter", "Dokumenty", "--name", "--no-sub", "--", "--save"});
    const QString printed = out;
    // Without "--", "--save" is the option, so the command has neither a place nor a record name
    // and exits 2.
    const int withoutEnd = Run({"scan", "--filter", "Dokumenty", "--save"});
    QDir::setCurrent(before);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(printed, "--no-sub\n  a.txt\n");
    EXPECT_EQ(withoutEnd, 2);
}

} // namespace
} // namespace kartotex
