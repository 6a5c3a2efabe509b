/*
 * Runs `duplicates` over a catalogue of two records and over an empty one, checking the groups it
 * prints, the effect of --by and the refusal of bad usage.
 */
#include "support/CatalogueBuilder.h"
#include "support/CommandFixture.h"

#include <gtest/gtest.h>

namespace kartotex {
namespace {

using DuplicatesCommandTest = CommandFixture;

TEST_F(DuplicatesCommandTest, PrintsEachGroupWithItsCopiesAcrossRecords) {
    std::vector<CdItem> backup = SampleItems("/zaloha/");
    // Only the backup's song changes size, so without --by only readme.txt, whose copies also
    // match in size, forms a group, while --by name also groups the songs of 4096 and 5000 bytes.
    backup[2].size = 5000;
    CatalogueBuilder catalogue;
    catalogue.Add("Hudba", SampleItems()).Add("Záloha", backup);
    catalogue.WriteTo(home.path().toStdString());

    EXPECT_EQ(Run({"duplicates"}), 0);
    EXPECT_EQ(out, "904\treadme.txt\n"
                   "  Hudba\t/cd/readme.txt\t904\n"
                   "  Záloha\t/zaloha/readme.txt\t904\n");
    EXPECT_EQ(err, "");

    EXPECT_EQ(Run({"duplicates", "--by", "name"}), 0);
    EXPECT_EQ(out, "4096\tsong.mp3\n"
                   "  Hudba\t/cd/A/song.mp3\t4096\n"
                   "  Záloha\t/zaloha/A/song.mp3\t5000\n"
                   "904\treadme.txt\n"
                   "  Hudba\t/cd/readme.txt\t904\n"
                   "  Záloha\t/zaloha/readme.txt\t904\n");
}

TEST_F(DuplicatesCommandTest, AnEmptyCatalogueHasNoneAndBadUsesAreRefused) {
    EXPECT_EQ(Run({"duplicates", "--by", "name+size"}), 0);
    EXPECT_EQ(out, "");
    // size alone is not an accepted --by value, --by needs a value, and the command takes no
    // record name.
    const QStringList badUses[] = {
        {"duplicates", "--by"}, {"duplicates", "--by", "size"}, {"duplicates", "Hudba"}};
    for (const QStringList& words : badUses) {
        EXPECT_EQ(Run(words), 2) << words.join(' ').toStdString();
        EXPECT_TRUE(err.startsWith("Použití:"));
    }
}

} // namespace
} // namespace kartotex
