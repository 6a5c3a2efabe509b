// A power cut keeps of the companion database only what its last flush put on the disk: its log
// cut back to that length. The catalogue's own files are flushed before every replacement. After
// the cut and the start-up, every record has its own extras or none.

#include "core/app/CatalogueStartup.h"
#include "core/app/RecordLoadSave.h"
#include "core/base/FileChanges.h"
#include "support/CatalogueBuilder.h"
#include "support/CompanionExtras.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

namespace kartotex {
namespace {

using test::ExtrasByName;
using test::Labelled;

std::filesystem::path LogOf(const CataloguePaths& paths) {
    return paths.companion.string() + "-wal";
}

// The length of the log the companion's flushes left on the disk. A change flushes its files on
// its own thread and the companion's log on another.
struct FlushedLog {
    static inline std::filesystem::path log;
    static inline std::thread::id changeThread;
    static inline std::atomic<std::uintmax_t> length = 0;

    static bool Seen(filechanges::Call call) {
        if (call == filechanges::Call::Sync && std::this_thread::get_id() != changeThread) {
            length = std::filesystem::file_size(log);
        }
        return true;
    }
};

// What the disk holds after the cut: the log up to its last flush, no index of it in memory.
void CutPower(const CataloguePaths& paths) {
    std::filesystem::resize_file(LogOf(paths), FlushedLog::length);
    std::filesystem::remove(paths.companion.string() + "-shm");
}

// A new record's change whose files were never replaced leaves its extras pending, flushed, and
// their settling drops them without a flush. A later change that gives the companion nothing to
// write stores a record of the same name: were the settling lost, the start-up would settle the
// old pending rows against that record and give it extras of a state it never had.
TEST(CompanionPowerCut, ASettlingTheDiskLostIsNeverMadeAgainstALaterList) {
    test::TempFolder home;
    const CataloguePaths paths = CataloguePathsIn(home.path());
    CatalogueBuilder().Add("A", SampleItems("/a/")).WriteTo(home.path());
    test::AttachExtras(home.path(), "A", Labelled("a"));
    {
        const CatalogueLock lock(paths);
        ASSERT_EQ(WritePendingExtras(lock, paths, {{std::nullopt, "X", Labelled("x")}}).state,
                  CompanionState::Sound);
        FlushedLog::length = std::filesystem::file_size(LogOf(paths));
        ASSERT_EQ(SettlePendingExtras(lock, paths).state, CompanionState::Sound);
        ASSERT_GT(std::filesystem::file_size(LogOf(paths)), FlushedLog::length);
    }
    FlushedLog::log = LogOf(paths);
    FlushedLog::changeThread = std::this_thread::get_id();
    filechanges::SetInterceptor(&FlushedLog::Seen);
    const Outcome stored = StoreRecordAs(paths, "X", TableOf(SampleItems("/x/")));
    filechanges::SetInterceptor(nullptr);
    ASSERT_TRUE(stored.ok);
    ASSERT_EQ(stored.message, "");

    CutPower(paths);
    ASSERT_EQ(PrepareCatalogue(paths).message, "");
    EXPECT_EQ(test::ExtrasOfListed(paths), (ExtrasByName{{"A", "a"}, {"X", ""}}));
}

// The connection of one change is kept for the next, and the settling of the first turned the
// flush of its commits off. Were the second change's pending rows not flushed, the cut would
// take them and the first change's settling with them: the start-up would then settle the first
// change's rows against the second one's list and give X the extras of its first state.
TEST(CompanionPowerCut, AChangeOnTheConnectionKeptFromTheChangeBeforeFlushesItsRows) {
    test::TempFolder home;
    const CataloguePaths paths = CataloguePathsIn(home.path());
    CatalogueBuilder().Add("A", SampleItems("/a/")).WriteTo(home.path());
    test::AttachExtras(home.path(), "A", Labelled("a"));
    FlushedLog::log = LogOf(paths);
    FlushedLog::changeThread = std::this_thread::get_id();
    FlushedLog::length = std::filesystem::file_size(LogOf(paths));
    filechanges::SetInterceptor(&FlushedLog::Seen);
    const Outcome stored =
        StoreRecordAs(paths, "X", TableOf(SampleItems("/x/")), {}, Labelled("x1"));
    const Outcome saved =
        SaveRecordInPlace(paths, "X", TableOf(SampleItems("/x2/")), {}, Labelled("x2"));
    filechanges::SetInterceptor(nullptr);
    ASSERT_TRUE(stored.ok && saved.ok);
    ASSERT_EQ(stored.message + saved.message, "");

    CutPower(paths);
    ASSERT_EQ(PrepareCatalogue(paths).message, "");
    EXPECT_EQ(test::ExtrasOfListed(paths), (ExtrasByName{{"A", "a"}, {"X", "x2"}}));
}

} // namespace
} // namespace kartotex
