/*
 * Exercises DeleteRecord, RenameRecord and PrepareCatalogue on a catalogue made of a list file and
 * a data file in a temporary folder. Each case writes both files afresh, runs one operation, then
 * checks the exact bytes of both files and that no list copy, data copy or list draft is left
 * behind. Deleting cuts a record's block out of the data file and lowers the positions of later
 * entries. Renaming touches only the list. A list that does not cover the data file block by block
 * from its start is refused, with nothing written.
 */
#include "core/app/RecordDeleteRename.h"
#include "core/app/CatalogueStartup.h"
#include "core/app/Messages.h"
#include "core/app/RecordLoadSave.h"
#include "support/CatalogueBuilder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kartotex {
namespace {

// Three records of 100, 200 and 300 bytes at positions 1, 101 and 301, their number lines in
// both forms, and two unused bytes behind the last block.
const std::string kEntryA = "A\r\n 1 \r\n 100 \r\n 3 \r\n";
const std::string kEntriesBC = "B\r\n101\r\n200\r\n5\r\n"
                               "C\r\n 301 \r\n 300 \r\n 7 \r\n";
// The data file is 602 bytes: the blocks cover bytes 1 to 600, and the last two bytes belong to no
// record.
const std::string kThreeList = kEntryA + kEntriesBC;
const std::string kThreeData =
    std::string(100, 'a') + std::string(200, 'b') + std::string(300, 'c') + "zz";

class RecordDeleteRename : public ::testing::Test {
  protected:
    test::TempFolder home;
    CataloguePaths paths = CataloguePathsIn(home.path());

    // Besides the bytes, every check requires the copy and draft files to be gone, so a finished
    // or refused operation leaves only the two catalogue files.
    void ExpectCatalogue(const std::string& list, const std::string& data,
                         const std::string& what) const {
        EXPECT_EQ(test::FileBytes(paths.listFile), list) << what;
        EXPECT_EQ(test::FileBytes(paths.dataFile), data) << what;
        EXPECT_FALSE(std::filesystem::exists(paths.listCopy)) << what;
        EXPECT_FALSE(std::filesystem::exists(paths.dataCopy)) << what;
        EXPECT_FALSE(std::filesystem::exists(paths.listDraft)) << what;
    }
};

// Deleting A removes 100 bytes, so B goes from 101 to 1 and C from 301 to 201. Deleting B removes
// 200 bytes and moves only C, from 301 to 101. A rewritten position line gets a space on each
// side, as B's becomes " 1 ", while B's length and count lines keep their unpadded form.
TEST_F(RecordDeleteRename, ADeleteDropsTheBlockAndLowersTheLaterPositions) {
    const struct {
        const char* name;
        std::string list;
        std::string data;
    } cases[] = {
        {"A", "B\r\n 1 \r\n200\r\n5\r\nC\r\n 201 \r\n 300 \r\n 7 \r\n",
         std::string(200, 'b') + std::string(300, 'c') + "zz"},
        {"B", "A\r\n 1 \r\n 100 \r\n 3 \r\nC\r\n 101 \r\n 300 \r\n 7 \r\n",
         std::string(100, 'a') + std::string(300, 'c') + "zz"},
        // The last block goes with the unused bytes behind it.
        {"C", "A\r\n 1 \r\n 100 \r\n 3 \r\nB\r\n101\r\n200\r\n5\r\n",
         std::string(100, 'a') + std::string(200, 'b')},
    };
    for (const auto& c : cases) {
        // Each case starts from the same three-record files, because the previous delete changed
        // them.
        WriteCatalogueFiles(home.path(), kThreeList, kThreeData);
        const Outcome deleted = DeleteRecord(paths, c.name);
        EXPECT_TRUE(deleted.ok) << c.name;
        EXPECT_EQ(deleted.message, "") << c.name;
        ExpectCatalogue(c.list, c.data, c.name);
    }
}

TEST_F(RecordDeleteRename, DeletingTheOnlyRecordLeavesBothFilesEmpty) {
    // The entry is followed by an empty line, and its one block spans the whole 4-byte data file,
    // so nothing of either file remains.
    WriteCatalogueFiles(home.path(), "Jedin\xFD\r\n 1 \r\n 4 \r\n 1 \r\n\r\n", "abcd");
    EXPECT_TRUE(DeleteRecord(paths, "Jediný").ok);
    ExpectCatalogue("", "", "the only record");
    EXPECT_TRUE(ReadRecordList(paths).entries.empty());
}

TEST_F(RecordDeleteRename, ARecordIsFoundExactlyFirstThenIgnoringCase) {
    const std::string list = "Hudba\r\n 1 \r\n 1 \r\n 1 \r\nhudba\r\n 2 \r\n 1 \r\n 1 \r\n";
    const struct {
        const char* name;
        const char* kept;
    } cases[] = {{"hudba", "Hudba"}, {"Hudba", "hudba"}, {"HUDBA", "hudba"}};
    // An exact match wins over a match that differs only in case. "hudba" deletes the second entry
    // and "Hudba" the first. "HUDBA" matches neither exactly, so the first case-insensitive match,
    // "Hudba", goes.
    for (const auto& c : cases) {
        WriteCatalogueFiles(home.path(), list, "xy");
        ASSERT_TRUE(DeleteRecord(paths, c.name).ok) << c.name;
        const RecordListRead left = ReadRecordList(paths);
        ASSERT_EQ(left.entries.size(), 1u) << c.name;
        EXPECT_EQ(left.entries[0].name, c.kept) << c.name;
    }

    WriteCatalogueFiles(home.path(), list, "xy");
    // An unknown name fails both operations with the same message and leaves the files as written.
    const Outcome unknown = DeleteRecord(paths, "Filmy");
    EXPECT_FALSE(unknown.ok);
    EXPECT_EQ(unknown.message, messages::RecordNotFound("Filmy"));
    const Outcome unknownRename = RenameRecord(paths, "Filmy", "Video");
    EXPECT_EQ(unknownRename.message, messages::RecordNotFound("Filmy"));
    ExpectCatalogue(list, "xy", "an unknown name");
}

TEST_F(RecordDeleteRename, NothingIsWrittenOnAListThatDoesNotDescribeTheDataFileEndToEnd) {
    const std::string data = kThreeData;
    const struct {
        const char* what;
        std::string list;
    } cases[] = {
        {"ends inside an entry", kThreeList + "D\r\n 601 \r\n"},
        {"a number line holds no number", "A\r\n 1 \r\n sto \r\n 3 \r\n"},
        {"a gap between blocks", "A\r\n 1 \r\n 100 \r\n 3 \r\nB\r\n 102 \r\n 200 \r\n 5 \r\n"},
        {"blocks out of list order", "B\r\n 101 \r\n 200 \r\n 5 \r\nA\r\n 1 \r\n 100 \r\n 3 \r\n"},
        {"the first block not at the start", "B\r\n 101 \r\n 200 \r\n 5 \r\n"},
        {"a block past the data file's end", "A\r\n 1 \r\n 1000 \r\n 3 \r\n"},
        {"a position that is no whole number", "A\r\n 1.5 \r\n 100 \r\n 3 \r\n"},
    };
    // The damage check comes before the name lookup. In the case that lists only B, asking for A
    // still gets kChangeCatalogueDamaged rather than RecordNotFound.
    for (const auto& c : cases) {
        WriteCatalogueFiles(home.path(), c.list, data);
        const Outcome deleted = DeleteRecord(paths, "A");
        EXPECT_FALSE(deleted.ok) << c.what;
        EXPECT_EQ(deleted.message, messages::kChangeCatalogueDamaged) << c.what;
        const Outcome renamed = RenameRecord(paths, "A", "Nové");
        EXPECT_FALSE(renamed.ok) << c.what;
        EXPECT_EQ(renamed.message, messages::kChangeCatalogueDamaged) << c.what;
        ExpectCatalogue(c.list, data, c.what);
    }

    std::filesystem::remove(paths.listFile);
    // A directory in place of the list file cannot be read, and it is reported the same way as a
    // damaged list.
    std::filesystem::create_directory(paths.listFile);
    EXPECT_EQ(DeleteRecord(paths, "A").message, messages::kChangeCatalogueDamaged);
}

TEST_F(RecordDeleteRename, ANewNameChangesTheRecordsOwnNameLineOnly) {
    // Two names equal ignoring case: only the one asked for exactly changes.
    const std::string list = "Hudba\r\n 1 \r\n 100 \r\n 3 \r\n"
                             "HUDBA\r\n101\r\n200\r\n5\r\n"
                             "C\r\n 301 \r\n 300 \r\n 7 \r\n";
    WriteCatalogueFiles(home.path(), list, kThreeData);
    // The inode and modification time are taken before the rename and compared after, so the
    // rename must leave the data file itself alone, not merely write back equal bytes.
    struct stat before {};
    ASSERT_EQ(::stat(paths.dataFile.c_str(), &before), 0);

    const Outcome renamed = RenameRecord(paths, "HUDBA", "Žluťoučký kůň");
    EXPECT_TRUE(renamed.ok);
    EXPECT_EQ(renamed.message, "");
    // Only the name line of the exactly matched second entry changes, to the new name as
    // single-byte code-page bytes; its number lines and the other entries are unchanged.
    ExpectCatalogue("Hudba\r\n 1 \r\n 100 \r\n 3 \r\n"
                    "\x8E"
                    "lu\x9D"
                    "ou\xE8"
                    "k\xFD"
                    " k\xF9\xF2"
                    "\r\n101\r\n200\r\n5\r\n"
                    "C\r\n 301 \r\n 300 \r\n 7 \r\n",
                    kThreeData, "renamed");
    struct stat after {};
    ASSERT_EQ(::stat(paths.dataFile.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
}

TEST_F(RecordDeleteRename, ANewNameIsRefusedWithTheFilesUnchanged) {
    const struct {
        const char* newName;
        const char* message;
        Severity severity;
    } cases[] = {
        {"a", messages::kRenameSameName, Severity::Information},
        {"A", messages::kRenameSameName, Severity::Information},
        {"c", messages::kRenameNameInUse, Severity::Information},
        {"Nové\r\njméno", messages::kNameHasLineBreak, Severity::Warning},
        {"Nové\njméno", messages::kNameHasLineBreak, Severity::Warning},
        {"", messages::kNameEmpty, Severity::Warning},
        {"日本", messages::kNameNotStorable, Severity::Warning},
    };
    // "a" and "A" equal the current name ignoring case, and "c" equals C's name, so those are
    // informational. Line breaks, an empty name and characters the code page lacks are warnings.
    // In every case the files stay as written.
    for (const auto& c : cases) {
        WriteCatalogueFiles(home.path(), kThreeList, kThreeData);
        const Outcome renamed = RenameRecord(paths, "A", c.newName);
        EXPECT_FALSE(renamed.ok) << c.newName;
        EXPECT_EQ(renamed.message, c.message) << c.newName;
        EXPECT_EQ(renamed.severity, c.severity) << c.newName;
        ExpectCatalogue(kThreeList, kThreeData, c.newName);
    }
}

// PrepareCatalogue discards the draft and reports it, leaving the list untouched. A list copy that
// renames A is then installed as the list file, reported as finished, and removed.
TEST_F(RecordDeleteRename, AListDraftIsNeverTakenButAListCopyAloneIsFinished) {
    // A draft cut off after the first entry reads as a complete list of one record.
    const std::string cutOff = "A\r\n 1 \r\n 100 \r\n 3 \r\n";
    WriteCatalogueFiles(home.path(), kThreeList, kThreeData);
    test::WriteFile(paths.listDraft, cutOff);
    const Outcome discarded = PrepareCatalogue(paths);
    EXPECT_EQ(discarded.message, messages::kInterruptedSaveDiscarded);
    ExpectCatalogue(kThreeList, kThreeData, "a draft");

    const std::string renamed = "Nov\xE9\r\n 1 \r\n 100 \r\n 3 \r\n" + kEntriesBC;
    test::WriteFile(paths.listCopy, renamed);
    EXPECT_EQ(PrepareCatalogue(paths).message, messages::kInterruptedSaveFinished);
    ExpectCatalogue(renamed, kThreeData, "a list copy");
}

} // namespace
} // namespace kartotex
