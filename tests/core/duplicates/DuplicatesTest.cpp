/*
 * Tests DuplicateFinder, which takes named records and groups their files under a key chosen at
 * construction: name, name and size, or content fingerprint. Each group also reports its wasted
 * bytes. Described flattens each group into one string, so a whole result is checked in one
 * expectation. The sample records are built from CatalogueBuilder's items, and the content case
 * passes one optional fingerprint per row.
 */
#include "core/duplicates/Duplicates.h"
#include "support/CatalogueBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kartotex {
namespace {

// Adds the items in the given order, so row numbers follow the vector's indexes.
Record RecordOf(const std::vector<CdItem>& items) {
    Record record;
    for (const CdItem& item : items) {
        record.AddItem(item);
    }
    return record;
}

// Each group as "name [fingerprint] wasted: record path size; ...".
std::vector<std::string> Described(const std::vector<DuplicateGroup>& groups) {
    std::vector<std::string> lines;
    for (const DuplicateGroup& group : groups) {
        // The fingerprint shows only for groups formed by content.
        std::string line = group.name +
                           (group.content ? " " + FingerprintHex(*group.content) : "") + " " +
                           std::to_string(group.wastedBytes) + ":";
        for (const DuplicateMember& member : group.members) {
            line +=
                " " + member.record + " " + member.path + " " + std::to_string(member.size) + ";";
        }
        lines.push_back(line);
    }
    return lines;
}

class DuplicatesTest : public ::testing::Test {
  protected:
    // Hudba: /cd/ with A/song.mp3 (4096) and readme.txt (904), plus a second readme.txt in A
    // and a folder named like a file. Záloha: the same at /zaloha/, song.mp3 5000 bytes there.
    void AddSampleRecords(DuplicateFinder& finder) {
        std::vector<CdItem> music = SampleItems();
        // The added rows are a second readme.txt of 904 bytes and a row named song.mp3 with the
        // fourth argument false, described above as a folder named like a file.
        music.push_back(MakeItem(4, "readme.txt", "/cd/A/", true, "x 1", "4", 904));
        music.push_back(MakeItem(5, "song.mp3", "/cd/A/", false, "x 1", "4", 0));
        std::vector<CdItem> backup = SampleItems("/zaloha/");
        // Index 2 is song.mp3, per the comment above, so the two song.mp3 copies differ in size.
        backup[2].size = 5000;
        finder.AddRecord("Hudba", RecordOf(music));
        finder.AddRecord("Záloha", RecordOf(backup));
    }
};

TEST_F(DuplicatesTest, NameAndSizeGroupsTwiceInOneRecordAndAcrossRecords) {
    DuplicateFinder finder(DuplicateKey::NameAndSize);
    AddSampleRecords(finder);
    // Three readme.txt copies of 904 bytes; 1808 = 2 × 904 is the wasted figure. The song.mp3
    // copies differ in size, so they form no group here.
    EXPECT_EQ(Described(finder.Groups()),
              std::vector<std::string>({"readme.txt 1808: Hudba /cd/readme.txt 904; Hudba "
                                        "/cd/A/readme.txt 904; Záloha /zaloha/readme.txt 904;"}));
}

TEST_F(DuplicatesTest, NameAloneGroupsDifferentSizesAndOrdersByWastedBytes) {
    DuplicateFinder finder(DuplicateKey::Name);
    AddSampleRecords(finder);
    // song.mp3 with sizes 4096 and 5000 wastes 4096, more than readme's 1808, so it comes first.
    // The folder row named song.mp3 does not join the group.
    EXPECT_EQ(Described(finder.Groups()),
              std::vector<std::string>(
                  {"song.mp3 4096: Hudba /cd/A/song.mp3 4096; Záloha /zaloha/A/song.mp3 5000;",
                   "readme.txt 1808: Hudba /cd/readme.txt 904; Hudba /cd/A/readme.txt 904; "
                   "Záloha /zaloha/readme.txt 904;"}));
}

TEST_F(DuplicatesTest, EachCopyNamesTheKeyOfItsItem) {
    DuplicateFinder finder(DuplicateKey::NameAndSize);
    AddSampleRecords(finder);
    const std::vector<DuplicateGroup> groups = finder.Groups();
    ASSERT_EQ(groups.size(), 1u);
    std::vector<std::string> keys;
    for (const DuplicateMember& member : groups[0].members) {
        keys.push_back(member.record + " " + member.key);
    }
    EXPECT_EQ(keys, std::vector<std::string>({"Hudba x 3", "Hudba x 4", "Záloha x 3"}));
}

TEST_F(DuplicatesTest, DeletedRowsAndUniqueFilesMakeNoGroup) {
    Record record = RecordOf(SampleItems());
    record.AddItem(MakeItem(4, "readme.txt", "/cd/A/", true, "x 1", "4", 904));
    // Blanking row 4 removes the only second readme.txt, which leaves every name unique.
    record.items.BlankRow(4);
    DuplicateFinder finder(DuplicateKey::Name);
    finder.AddRecord("Hudba", record);
    EXPECT_TRUE(finder.Groups().empty());
}

// Rows 1 and 2 of each table have the same size; only equal fingerprints make a group, whatever
// the names, and a file without one is counted apart. A group is named by its first copy's name.
TEST_F(DuplicatesTest, ContentGroupsEqualFingerprintsOnlyAndCountsFilesWithoutOne) {
    const std::vector<CdItem> items{MakeItem(0, "/m/", "/m/", false, "", ""),
                                    MakeItem(1, "a.bin", "/m/", true, "x 0", "4", 100),
                                    MakeItem(2, "b.bin", "/m/", true, "x 0", "4", 100),
                                    MakeItem(3, "c.bin", "/m/", true, "x 0", "4", 100)};
    const ContentFingerprint one{1, 1};
    const ContentFingerprint other{1, 2};
    DuplicateFinder finder(DuplicateKey::Content);
    // In A, rows 1 and 2 carry one and other; in B, rows 1 and 3 carry other and one. Each
    // fingerprint therefore pairs a file from A with a file from B, and A's c.bin and B's b.bin
    // have none, which makes the count 2.
    finder.AddRecord("A", RecordOf(items), {std::nullopt, one, other, std::nullopt});
    finder.AddRecord("B", RecordOf(items), {std::nullopt, other, std::nullopt, one});
    EXPECT_EQ(Described(finder.Groups()),
              std::vector<std::string>(
                  {"a.bin " + FingerprintHex(one) + " 100: A /m/a.bin 100; B /m/c.bin 100;",
                   "b.bin " + FingerprintHex(other) + " 100: A /m/b.bin 100; B /m/a.bin 100;"}));
    EXPECT_EQ(finder.FilesWithoutFingerprint(), 2U);
}

} // namespace
} // namespace kartotex
