// Speed of what reads the fingerprints of files' contents: the comparison of two stored records
// of 1,000,000 items each with their fingerprints (both read from the catalogue and the
// companion database, then compared), and the duplicates by content among 1,000,000 and
// 10,000,000 files, whose time must grow as n log n. With KARTOTEX_PROGRAM naming the program,
// `kartotex compare A B` is timed on the same two records too (command_s, command_cpu_s).

#include "BenchFolder.h"
#include "core/app/CompareSources.h"
#include "core/app/RecordLoadSave.h"
#include "core/duplicates/Duplicates.h"
#include "core/store/Record.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>

namespace kartotex {
namespace {

constexpr std::size_t kFolders = 10'000;
constexpr std::size_t kFilesPerFolder = 99;

// A record shaped as a scan leaves it: folders of two levels under the root, each followed by
// its files, with long Czech names and dates that differ.
Record ScannedRecord(const std::string& root) {
    Record record;
    CdItem top;
    top.key = ItemKey(0);
    top.location = top.actualName = top.displayText = root;
    record.items.Reserve(kFolders * (kFilesPerFolder + 1) + 1);
    record.AddItem(top);
    CdItem item;
    for (std::size_t folder = 0; folder < kFolders; ++folder) {
        const std::string upper = root + "/Archiv " + std::to_string(folder / 100);
        const std::string folderKey = ItemKey(record.items.ItemCount());
        item.key = folderKey;
        item.parentKey = ItemKey(0);
        item.relationship = kLastChild;
        item.isFile = false;
        item.location = upper;
        item.actualName = item.displayText = "Fotografie z dovolené " + std::to_string(folder);
        record.AddItem(item);
        for (std::size_t file = 0; file < kFilesPerFolder; ++file) {
            item.key = ItemKey(record.items.ItemCount());
            item.parentKey = folderKey;
            item.isFile = true;
            item.location = upper + "/" + "Fotografie z dovolené " + std::to_string(folder);
            item.actualName = item.displayText =
                "Snímek " + std::to_string(folder) + "_" + std::to_string(file) + ".jpg";
            item.size = 1'000'000 + folder * 100 + file;
            item.modified = std::to_string(1 + file % 28) +
                            ".7.2019 14:" + std::to_string(10 + folder % 50) + ":00";
            record.AddItem(item);
        }
    }
    return record;
}

// The fingerprint of each file row: its own, `salt` making another one for every hundredth.
std::vector<RowFingerprint> Fingerprints(const ItemTable& items, std::uint64_t salt) {
    std::vector<RowFingerprint> fingerprints;
    for (const std::uint32_t row : FileRows(items)) {
        const std::uint64_t other = row % 100 == 0 ? salt : 0;
        fingerprints.push_back({row, {row * 0x9e3779b97f4a7c15ULL + other, row + other}});
    }
    return fingerprints;
}

void BM_CompareTwoRecordsOf1M(benchmark::State& state) {
    const BenchFolder home;
    const CataloguePaths paths = home.Catalogue();
    for (const auto& [name, salt] : {std::pair("A", 0), std::pair("B", 7)}) {
        const Record record = ScannedRecord("/media/petr/ZALOHA");
        const Outcome stored = StoreRecordAs(paths, name, record.items, {}, RecordExtras{},
                                             Fingerprints(record.items, salt));
        if (!stored.ok) {
            state.SkipWithError(stored.message.c_str());
            return;
        }
    }
    std::size_t onlyInA = 0;
    for (auto _ : state) {
        const std::array<CompareSide, 2> sides = ReadCompareSides(
            paths, {CompareOperand{"A", "/nonexistent/A"}, CompareOperand{"B", "/nonexistent/B"}});
        const Comparison comparison = CompareFiles(sides[0].files, sides[1].files);
        onlyInA = comparison.onlyInA.size() + comparison.different.size();
        benchmark::DoNotOptimize(onlyInA);
    }
    state.SetLabel("files of A not in B: " + std::to_string(onlyInA));
    // The command that a user runs, on the same records: KARTOTEX_PROGRAM names it.
    if (const char* program = std::getenv("KARTOTEX_PROGRAM")) {
        const std::string command =
            std::string(program) + " --home '" + home.path().string() + "' compare A B >/dev/null";
        const auto start = std::chrono::steady_clock::now();
        const int status = std::system(command.c_str());
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        struct rusage children {};
        ::getrusage(RUSAGE_CHILDREN, &children);
        state.counters["command_s"] = took.count();
        state.counters["command_cpu_s"] =
            static_cast<double>(children.ru_utime.tv_sec + children.ru_stime.tv_sec) +
            static_cast<double>(children.ru_utime.tv_usec + children.ru_stime.tv_usec) / 1e6;
        state.counters["command_exit"] = WEXITSTATUS(status);
    }
}
BENCHMARK(BM_CompareTwoRecordsOf1M)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->MeasureProcessCPUTime();

void BM_DuplicatesByContent(benchmark::State& state) {
    const auto copies = static_cast<std::size_t>(state.range(0));
    const Record record = ScannedRecord("/media/petr/ZALOHA");
    std::vector<std::vector<std::optional<ContentFingerprint>>> contents(copies);
    for (std::size_t copy = 0; copy < copies; ++copy) {
        contents[copy].resize(record.items.ItemCount());
        // Every record shares a hundredth of its contents with the first; the rest are its own.
        for (const RowFingerprint& taken : Fingerprints(record.items, copy + 1)) {
            contents[copy][taken.row] =
                taken.row % 100 == 0
                    ? ContentFingerprint{taken.row, 1}
                    : ContentFingerprint{taken.content.high, taken.content.low + copy};
        }
    }
    std::size_t groups = 0;
    for (auto _ : state) {
        DuplicateFinder finder(DuplicateKey::Content);
        for (std::size_t copy = 0; copy < copies; ++copy) {
            finder.AddRecord("R" + std::to_string(copy), record, contents[copy]);
        }
        groups = finder.Groups().size();
        benchmark::DoNotOptimize(groups);
    }
    state.SetLabel(std::to_string(copies * kFolders * kFilesPerFolder) + " files, " +
                   std::to_string(groups) + " groups");
}
BENCHMARK(BM_DuplicatesByContent)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace kartotex

BENCHMARK_MAIN();
