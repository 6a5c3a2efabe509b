/*
 * Tests how the catalogue's files are found and kept consistent: the paths under the data folder,
 * EnsureDataFiles creating what is missing, FinishInterruptedReplacement settling a save that was
 * cut off, and the checks of block bounds against the data file. Each test works in a fresh
 * TempFolder. In the list files used here, each entry is a name followed by three numbers, each on
 * its own CRLF-ended line. Recovery decides from the "$$$" copies and from whether the list's
 * blocks fit the current data file.
 */
#include "core/store/Catalogue.h"
#include "core/store/CatalogueLock.h"
#include "core/store/StoreTestSupport.h"

#include <gtest/gtest.h>

namespace kartotex {
namespace {

TEST(Catalogue, PathsLieInTheDataFolder) {
    // All files sit in a "data" subfolder, and each "$$$" copy sits beside the file it replaces.
    const CataloguePaths paths = CataloguePathsIn("/home/u/.local/share/kartotex/");
    EXPECT_EQ(paths.dataFolder, "/home/u/.local/share/kartotex/data");
    EXPECT_EQ(paths.listFile, "/home/u/.local/share/kartotex/data/cdlist.idx");
    EXPECT_EQ(paths.dataFile, "/home/u/.local/share/kartotex/data/cddata.idx");
    EXPECT_EQ(paths.listCopy, "/home/u/.local/share/kartotex/data/cdlist.$$$");
    EXPECT_EQ(paths.dataCopy, "/home/u/.local/share/kartotex/data/cddata.$$$");
    EXPECT_EQ(paths.lockFile, "/home/u/.local/share/kartotex/data/kartotex.lock");
}

TEST(Catalogue, EnsureDataFilesCreatesOnlyWhatIsMissing) {
    test::TempFolder folder;
    const CataloguePaths paths = CataloguePathsIn(folder.path());
    // Files that are missing are created empty.
    ASSERT_EQ(EnsureDataFiles(paths), DataFilesCreation::Ready);
    EXPECT_EQ(test::FileBytes(paths.listFile), "");
    EXPECT_EQ(test::FileBytes(paths.dataFile), "");

    // An existing list file is left untouched while the missing data file is created.
    test::WriteFile(paths.listFile, "A\r\n 1 \r\n 3 \r\n 1 \r\n");
    std::filesystem::remove(paths.dataFile);
    ASSERT_EQ(EnsureDataFiles(paths), DataFilesCreation::Ready);
    EXPECT_EQ(test::FileBytes(paths.listFile), "A\r\n 1 \r\n 3 \r\n 1 \r\n");
    EXPECT_EQ(test::FileBytes(paths.dataFile), "");

    // A file where the folder should be; a folder where a catalogue file should be.
    std::filesystem::create_directory(folder.path() / "file");
    // "file/data" is a regular file, so the data folder cannot be made there.
    test::WriteFile(folder.path() / "file" / "data", "x");
    EXPECT_EQ(EnsureDataFiles(CataloguePathsIn(folder.path() / "file")),
              DataFilesCreation::FolderFailed);
    // A directory named cdlist.idx stands where the list file should be created.
    std::filesystem::create_directories(folder.path() / "blocked" / "data" / "cdlist.idx");
    EXPECT_EQ(EnsureDataFiles(CataloguePathsIn(folder.path() / "blocked")),
              DataFilesCreation::FilesFailed);
}

TEST(Catalogue, FinishInterruptedReplacement) {
    // The old list's blocks A at 1 for 4 and B at 5 for 3 end at byte 7, the length of oldData.
    // The new list moves B to 5 for 6, ending at 10, the length of newData.
    const std::string oldList = "A\r\n 1 \r\n 4 \r\n 1 \r\nB\r\n 5 \r\n 3 \r\n 1 \r\n";
    const std::string newList = "A\r\n 1 \r\n 4 \r\n 1 \r\nB\r\n5\r\n6\r\n2\r\n";
    const std::string newData = "aaaabbbbbb";
    const std::string oldData = "aaaabbb";
    const struct {
        const char* what;
        std::string data;
        std::optional<std::string> dataCopy;
        std::optional<std::string> listCopy;
        std::string listAfter;
        ReplacementRecovery recovery;
    } cases[] = {
        {"nothing left", oldData, std::nullopt, std::nullopt, oldList,
         ReplacementRecovery::NothingLeft},
        {"data copy only", oldData, newData, std::nullopt, oldList, ReplacementRecovery::Discarded},
        {"both copies", oldData, newData, newList, oldList, ReplacementRecovery::Discarded},
        {"data file replaced, list copy complete", newData, std::nullopt, newList, newList,
         ReplacementRecovery::Finished},
        {"list copy of a renamed record", oldData, std::nullopt,
         "Z\r\n 1 \r\n 4 \r\n 1 \r\nB\r\n 5 \r\n 3 \r\n 1 \r\n",
         "Z\r\n 1 \r\n 4 \r\n 1 \r\nB\r\n 5 \r\n 3 \r\n 1 \r\n", ReplacementRecovery::Finished},
        {"list copy of another data file", oldData, std::nullopt, newList, oldList,
         ReplacementRecovery::Discarded},
        {"list copy cut short inside a line", newData, std::nullopt,
         newList.substr(0, newList.size() - 3), oldList, ReplacementRecovery::Discarded},
        {"list copy cut short inside an entry", newData, std::nullopt,
         newList.substr(0, newList.size() - 3) + "\r\n", oldList, ReplacementRecovery::Discarded},
        {"empty list copy for an empty data file", "", std::nullopt, "", "",
         ReplacementRecovery::Finished},
        {"list copy complete, unused bytes after its last block", newData + "uuu", std::nullopt,
         newList, newList, ReplacementRecovery::Finished},
    };
    for (const auto& c : cases) {
        test::TempFolder folder;
        const CataloguePaths paths = CataloguePathsIn(folder.path());
        ASSERT_EQ(EnsureDataFiles(paths), DataFilesCreation::Ready);
        test::WriteFile(paths.listFile, oldList);
        test::WriteFile(paths.dataFile, c.data);
        if (c.dataCopy) {
            test::WriteFile(paths.dataCopy, *c.dataCopy);
        }
        if (c.listCopy) {
            test::WriteFile(paths.listCopy, *c.listCopy);
        }
        // The lock is held during recovery, as FinishInterruptedReplacement takes it as an
        // argument.
        const CatalogueLock lock(paths);
        EXPECT_EQ(FinishInterruptedReplacement(lock, paths), c.recovery) << c.what;
        EXPECT_EQ(test::FileBytes(paths.listFile), c.listAfter) << c.what;
        // Recovery never rewrites the data file, and every case leaves neither copy behind.
        EXPECT_EQ(test::FileBytes(paths.dataFile), c.data) << c.what;
        EXPECT_FALSE(std::filesystem::exists(paths.dataCopy)) << c.what;
        EXPECT_FALSE(std::filesystem::exists(paths.listCopy)) << c.what;
    }
}

TEST(Catalogue, ACompleteListCopyThatCannotBePutInPlaceIsKept) {
    test::TempFolder folder;
    const CataloguePaths paths = CataloguePathsIn(folder.path());
    ASSERT_EQ(EnsureDataFiles(paths), DataFilesCreation::Ready);
    test::WriteFile(paths.dataFile, "aaaa");
    test::WriteFile(paths.listCopy, "A\r\n1\r\n4\r\n1\r\n");
    // A folder that is not empty cannot be renamed over.
    std::filesystem::remove(paths.listFile);
    // The list file's place is taken by a folder that holds an entry, so the complete copy cannot
    // be renamed over it.
    std::filesystem::create_directories(paths.listFile / "x");
    const CatalogueLock lock(paths);
    EXPECT_EQ(FinishInterruptedReplacement(lock, paths), ReplacementRecovery::Failed);
    // A recovery that fails keeps the copy unchanged, so the saved list is not lost.
    EXPECT_EQ(test::FileBytes(paths.listCopy), "A\r\n1\r\n4\r\n1\r\n");
}

TEST(Catalogue, ALinkedListFileIsRecoveredAtItsTarget) {
    test::TempFolder folder;
    const CataloguePaths paths = CataloguePathsIn(folder.path() / "home");
    ASSERT_EQ(EnsureDataFiles(paths), DataFilesCreation::Ready);
    const std::filesystem::path target = folder.path() / "elsewhere.idx";
    test::WriteFile(target, "A\r\n 1 \r\n 2 \r\n 1 \r\n");
    std::filesystem::remove(paths.listFile);
    // The list file is a symbolic link to a file outside the data folder.
    std::filesystem::create_symlink(target, paths.listFile);
    test::WriteFile(paths.dataFile, "aaaa");
    // The save left the list copy beside the target; one in "data" is not the catalogue's.
    test::WriteFile(folder.path() / "elsewhere.$$$", "A\r\n1\r\n4\r\n1\r\n");
    // PendingListCopy looks beside the link's target, not in the data folder.
    EXPECT_EQ(PendingListCopy(paths), "A\r\n1\r\n4\r\n1\r\n");
    const CatalogueLock lock(paths);
    EXPECT_EQ(FinishInterruptedReplacement(lock, paths), ReplacementRecovery::Finished);
    // Recovery writes through to the target and keeps the link.
    EXPECT_TRUE(std::filesystem::is_symlink(paths.listFile));
    EXPECT_EQ(test::FileBytes(target), "A\r\n1\r\n4\r\n1\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "elsewhere.$$$"));
}

TEST(Catalogue, BlocksAreCheckedAgainstTheDataFile) {
    const std::vector<CdEntry> entries = {
        {"A", 1, 4, 1}, {"B", 5, 3, 1}, {"X", kNotWholeNumber, 100, 1}};
    // The last block ends at 5 + 3 − 1 = 7. Entry X, whose position is kNotWholeNumber, is left
    // out despite its length of 100.
    EXPECT_EQ(EndOfLastBlock(entries), 7u);
    EXPECT_TRUE(BlocksLieWithin(entries, 7));
    // A data file longer than the blocks is accepted; a shorter one is not.
    EXPECT_TRUE(BlocksLieWithin(entries, 9));
    EXPECT_FALSE(BlocksLieWithin(entries, 6));
    EXPECT_FALSE(BlocksLieWithin({{"Z", 0, 1, 1}}, 10)); // positions start at 1
    EXPECT_EQ(EndOfLastBlock({}), 0u);
}

} // namespace
} // namespace kartotex
