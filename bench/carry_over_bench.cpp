// Speed of the carry-over of an update: the user's texts of a stored record of 1,000,000 items
// matched to a fresh scan of the same medium, unchanged and with a tenth of the files moved.

#include "core/edit/CarryOver.h"
#include "core/store/Record.h"

#include <benchmark/benchmark.h>

#include <string>

namespace kartotex {
namespace {

constexpr std::size_t kFolders = 10'000;
constexpr std::size_t kFilesPerFolder = 99;

// A record shaped as a scan leaves it: folders of two levels under the root, each followed by
// its files, with long Czech names and dates that differ. With `moveTenth`, every tenth file
// lies in the next folder instead.
Record ScannedRecord(const std::string& root, bool moveTenth) {
    Record record;
    CdItem top;
    top.key = ItemKey(0);
    top.location = top.actualName = root;
    record.items.Reserve(kFolders * (kFilesPerFolder + 1) + 1);
    record.AddItem(top);
    CdItem item;
    for (std::size_t folder = 0; folder < kFolders; ++folder) {
        const std::string upper = root + "/Archiv " + std::to_string(folder / 100);
        item.key = ItemKey(record.items.ItemCount());
        item.parentKey = ItemKey(0);
        item.relationship = kLastChild;
        item.isFile = false;
        item.location = upper;
        item.actualName = item.displayText = "Fotografie z dovolené " + std::to_string(folder);
        item.comment = "-";
        record.AddItem(item);
        for (std::size_t file = 0; file < kFilesPerFolder; ++file) {
            const std::size_t home = moveTenth && file % 10 == 0 ? (folder + 1) % kFolders : folder;
            item.key = ItemKey(record.items.ItemCount());
            item.isFile = true;
            item.location = root + "/Archiv " + std::to_string(home / 100) +
                            "/Fotografie z dovolené " + std::to_string(home);
            item.actualName = item.displayText =
                "Snímek " + std::to_string(folder) + "_" + std::to_string(file) + ".jpg";
            item.size = folder * 1000 + file;
            item.modified = std::to_string(1 + file % 28) +
                            ".7.2019 14:" + std::to_string(10 + folder % 50) + ":00";
            record.AddItem(item);
        }
    }
    return record;
}

void BM_CarryOverEdits(benchmark::State& state) {
    const bool moveTenth = state.range(0) != 0;
    const Record stored = ScannedRecord("/media/petr/ZALOHA", false);
    for (auto _ : state) {
        state.PauseTiming();
        Record fresh = ScannedRecord("/media/petr/ZALOHA1", moveTenth);
        state.ResumeTiming();
        const RecordChanges changes = CarryOverEdits(stored.items, fresh.items);
        benchmark::DoNotOptimize(changes.moved.size());
    }
    state.SetLabel(moveTenth ? "a tenth of the files moved" : "unchanged");
}
BENCHMARK(BM_CarryOverEdits)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace kartotex

BENCHMARK_MAIN();
