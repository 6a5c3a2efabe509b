// Speed of removing items: the user deleting a folder of 100,000 items from a record of
// 1,000,000, and the pruning after a scan removing 10,000 empty folders from one as large.

#include "core/edit/DeleteItem.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace kartotex {
namespace {

class RecordMaker final {
  public:
    RecordMaker() {
        CdItem root;
        root.key = ItemKey(0);
        record_.AddItem(root);
    }
    std::size_t Add(std::size_t relativeRow, const char* relationship, bool isFile) {
        CdItem item;
        item.key = ItemKey(record_.items.ItemCount());
        item.parentKey = ItemKey(relativeRow);
        item.relationship = std::string(relationship);
        item.isFile = isFile;
        item.actualName = item.displayText = std::string(isFile ? "track.mp3" : "album");
        record_.AddItem(std::move(item));
        return record_.items.ItemCount() - 1;
    }
    // A folder as the walk leaves it: a first file, then `folders` sub-folders of `files` files.
    std::size_t FolderOfFolders(std::size_t parentRow, std::size_t folders, std::size_t files) {
        const std::size_t folder = Add(parentRow, kLastChild, false);
        const std::size_t first = Add(folder, kLastChild, true);
        for (std::size_t i = 0; i < folders; ++i) {
            const std::size_t sub = Add(first, kFirstSibling, false);
            for (std::size_t f = 0; f < files; ++f) {
                Add(sub, kLastChild, true);
            }
        }
        return folder;
    }
    Record Take() { return std::move(record_); }

  private:
    Record record_;
};

void BM_DeleteFolderOfAHundredThousandItems(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        RecordMaker maker;
        std::string target;
        for (int part = 0; part < 10; ++part) {
            const std::size_t folder = maker.FolderOfFolders(0, 1000, 99);
            if (part == 5) {
                target = ItemKey(folder);
            }
        }
        Record record = maker.Take();
        state.ResumeTiming();
        bool confirmed = false;
        DeleteItem(record, target, DeleteMode::User, confirmed, [] { return true; });
        benchmark::DoNotOptimize(record.items.LiveItemCount());
        state.PauseTiming();
        record = Record{}; // freeing a million rows is not the deletion's cost
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeleteFolderOfAHundredThousandItems)->Unit(benchmark::kMillisecond)->Iterations(3);

// `state.range(0)` empty folders under each of `10,000 / range` folders, as the walk notes them:
// the empty ones first, each holding folder after its contents.
void BM_PruneTenThousandEmptyFolders(benchmark::State& state) {
    const auto perFolder = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        RecordMaker maker;
        maker.FolderOfFolders(0, 9900, 99); // the rest of a record of a million items
        std::vector<std::string> candidates;
        for (std::size_t group = 0; group < 10000 / perFolder; ++group) {
            const std::size_t holder = maker.Add(0, kLastChild, false);
            std::size_t first = 0;
            for (std::size_t i = 0; i < perFolder; ++i) {
                const std::size_t empty = i == 0 ? maker.Add(holder, kLastChild, false)
                                                 : maker.Add(first, kFirstSibling, false);
                first = i == 0 ? empty : first;
                candidates.push_back(ItemKey(empty));
            }
            candidates.push_back(ItemKey(holder));
        }
        Record record = maker.Take();
        state.ResumeTiming();
        ItemRemover remover(record);
        bool confirmed = false;
        for (const std::string& key : candidates) {
            if (remover.IsEmptyFolder(key)) {
                remover.DeleteItem(key, DeleteMode::Pruning, confirmed);
            }
        }
        benchmark::DoNotOptimize(record.items.LiveItemCount());
        state.PauseTiming();
        record = Record{};
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PruneTenThousandEmptyFolders)
    ->Arg(10)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace
} // namespace kartotex

BENCHMARK_MAIN();
