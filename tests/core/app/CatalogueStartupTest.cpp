/*
 * Tests PrepareCatalogue, the step run at start-up. A first start creates an empty list and data
 * file and says nothing. Each broken folder, interrupted save or damaged companion database gets
 * its own ok flag and message: a file in place of the data folder stops the start, and every other
 * case lets it go on with a message.
 */
#include "core/app/CatalogueStartup.h"
#include "core/app/Messages.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace kartotex {
namespace {

TEST(PrepareCatalogue, AFirstStartCreatesTheEmptyCatalogueQuietly) {
    test::TempFolder home;
    const CataloguePaths paths = CataloguePathsIn(home.path());
    const Outcome prepared = PrepareCatalogue(paths);
    EXPECT_TRUE(prepared.ok);
    EXPECT_EQ(prepared.message, "");
    EXPECT_EQ(test::FileBytes(paths.listFile), "");
    EXPECT_EQ(test::FileBytes(paths.dataFile), "");
}

TEST(PrepareCatalogue, EveryFailureAndRecoveryIsTold) {
    // One record A at 1-based offset 1, 4 bytes long, with 1 item.
    const std::string list = "A\r\n 1 \r\n 4 \r\n 1 \r\n";
    const struct {
        const char* what;
        std::function<void(const CataloguePaths&)> arrange;
        bool ok;
        std::string message;
    } cases[] = {
        {"a file stands where the folder should",
         [](const CataloguePaths& p) { test::WriteFile(p.dataFolder, "x"); }, false,
         messages::kDataFolderFailed},
        {"a folder stands where the list file should",
         [](const CataloguePaths& p) { std::filesystem::create_directories(p.listFile); }, true,
         messages::kDataFilesFailed},
        {"a save was cut off before the data file was replaced",
         [&](const CataloguePaths& p) {
             std::filesystem::create_directories(p.dataFolder);
             test::WriteFile(p.listFile, list);
             test::WriteFile(p.dataFile, "aaaa");
             test::WriteFile(p.dataCopy, "aaaaaa");
         },
         true, messages::kInterruptedSaveDiscarded},
        {"a save was cut off before the list file was replaced",
         [&](const CataloguePaths& p) {
             std::filesystem::create_directories(p.dataFolder);
             test::WriteFile(p.listFile, list);
             test::WriteFile(p.dataFile, "aaaaaa");
             test::WriteFile(p.listCopy, "A\r\n1\r\n6\r\n1\r\n");
         },
         true, messages::kInterruptedSaveFinished},
        {"the companion database is no database",
         [](const CataloguePaths& p) {
             std::filesystem::create_directories(p.dataFolder);
             test::WriteFile(p.companion, "Toto není databáze.");
         },
         true, messages::kCompanionDamaged},
        {"a folder stands where the companion database should",
         [](const CataloguePaths& p) { std::filesystem::create_directories(p.companion); }, true,
         messages::kCompanionUnreadable},
    };
    // A fresh home per case keeps one case's files from affecting the next.
    for (const auto& c : cases) {
        test::TempFolder home;
        const CataloguePaths paths = CataloguePathsIn(home.path());
        c.arrange(paths);
        const Outcome prepared = PrepareCatalogue(paths);
        EXPECT_EQ(prepared.ok, c.ok) << c.what;
        EXPECT_EQ(prepared.message, c.message) << c.what;
    }
}

} // namespace
} // namespace kartotex
