// Two writers at once into one data home: the lock lets one at a time change the catalogue, so
// every save that reports success is stored and readable, and a name is never stored twice.

#include "core/app/CatalogueStartup.h"
#include "core/app/Messages.h"
#include "core/app/RecordLoadSave.h"
#include "core/filetypes/FileTypeTable.h"
#include "core/store/CatalogueLock.h"
#include "support/CatalogueBuilder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/wait.h>
#include <unistd.h>

namespace kartotex {
namespace {

// A record big enough that two saves overlap in time when nothing keeps them apart.
ItemTable RecordAt(const std::string& place) {
    std::vector<CdItem> items{MakeItem(0, place, place, false, "", "")};
    for (std::size_t row = 1; row <= 300; ++row) {
        items.push_back(
            MakeItem(row, "soubor " + std::to_string(row), place, true, "x 0", "4", 1000));
    }
    return TableOf(items);
}

// Starts a writer in a child that waits until the pipe `start` is closed, then runs `write`.
pid_t StartWriter(const int (&start)[2], const std::function<bool()>& write) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(start[1]);
        char byte = 0;
        (void)::read(start[0], &byte, 1);
        ::_exit(write() ? 0 : 1);
    }
    return child;
}

bool Succeeded(pid_t child) {
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(CatalogueConcurrency, TwoWritersAtOnceLoseNothing) {
    constexpr int kRounds = 15;
    for (int round = 0; round < kRounds; ++round) {
        test::TempFolder home;
        const CataloguePaths paths = CataloguePathsIn(home.path());
        ASSERT_TRUE(PrepareCatalogue(paths).ok);
        ASSERT_TRUE(StoreRecordAs(paths, "Základ", RecordAt("/z/")).ok);
        // Even rounds: names that differ in case only; odd: a new record beside a save in place.
        const std::string first = "Hudba";
        const std::string second = round % 2 == 0 ? "HUDBA" : "Filmy";
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t a =
            StartWriter(pipeEnds, [&] { return StoreRecordAs(paths, first, RecordAt("/a/")).ok; });
        const pid_t b = StartWriter(pipeEnds, [&] {
            ItemTable changed = RecordAt("/zz/");
            return StoreRecordAs(paths, second, RecordAt("/b/")).ok &&
                   (round % 2 == 0 || SaveRecordInPlace(paths, "Základ", changed).ok);
        });
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]); // both start now
        const bool aStored = Succeeded(a);
        const bool bStored = Succeeded(b);

        const RecordListRead list = ReadRecordList(paths);
        ASSERT_EQ(list.state, StoredFileState::Sound) << "round " << round;
        const auto count = [&](const std::string& name) {
            return std::count_if(list.entries.begin(), list.entries.end(),
                                 [&](const CdEntry& e) { return e.name == name; });
        };
        EXPECT_EQ(count(first), aStored ? 1 : 0) << "round " << round;
        EXPECT_EQ(count(second), bStored ? 1 : 0) << "round " << round;
        if (round % 2 == 0) {
            EXPECT_NE(aStored, bStored) << "round " << round << ": one name, case aside";
        } else {
            EXPECT_TRUE(aStored && bStored) << "round " << round;
        }
        for (const CdEntry& entry : list.entries) {
            Record record;
            EXPECT_EQ(LoadRecord(paths, entry, FileTypeTable{}, record).message, "")
                << "round " << round << ": " << entry.name;
            EXPECT_EQ(record.items.ItemCount(), 301u) << "round " << round << ": " << entry.name;
        }
    }
}

TEST(CatalogueConcurrency, ASecondWriterGivesUpWithoutWriting) {
    test::TempFolder home;
    CataloguePaths paths = CataloguePathsIn(home.path());
    ASSERT_TRUE(PrepareCatalogue(paths).ok);
    ASSERT_TRUE(StoreRecordAs(paths, "Základ", RecordAt("/z/")).ok);
    const std::string list = test::FileBytes(paths.listFile);
    const std::string data = test::FileBytes(paths.dataFile);

    const CatalogueLock other(paths); // another run of the program, writing
    ASSERT_TRUE(other.held());
    paths.lockWait = std::chrono::milliseconds(30);
    ItemTable changed = RecordAt("/y/");
    for (const Outcome& refused : {StoreRecordAs(paths, "Nový", RecordAt("/n/")),
                                   SaveRecordInPlace(paths, "Základ", changed)}) {
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.message, messages::kCatalogueBusy);
    }
    // The recovery leaves alone the copies of a save that is still running.
    test::WriteFile(paths.dataCopy, "rozepsáno");
    EXPECT_TRUE(PrepareCatalogue(paths).ok);
    EXPECT_TRUE(std::filesystem::exists(paths.dataCopy));
    EXPECT_EQ(test::FileBytes(paths.listFile), list);
    EXPECT_EQ(test::FileBytes(paths.dataFile), data);
}

} // namespace
} // namespace kartotex
