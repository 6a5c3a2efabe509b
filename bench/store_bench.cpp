// Speed and memory of the catalogue store: saving and loading a record of 1,000,000 items,
// saving one in place inside a catalogue of about 200 MB, both saves against a plain copy of the
// data file, and sorting 10,000 and 100,000 stored records.

#include "PeakMemory.h"
#include "core/base/FileBytes.h"
#include "core/filetypes/FileTypeTable.h"
#include "core/store/CatalogueLock.h"
#include "core/store/CdList.h"
#include "core/store/LoadCd.h"
#include "core/store/SaveCd.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace kartotex {
namespace {

constexpr std::size_t kMillion = 1000000;

// A folder of its own under the temporary folder, removed with everything in it afterwards.
class BenchFolder final {
  public:
    BenchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "kartotex-bench-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~BenchFolder() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    CataloguePaths Catalogue() const {
        const CataloguePaths paths = CataloguePathsIn(path_);
        EnsureDataFiles(paths);
        return paths;
    }

  private:
    std::filesystem::path path_;
};

// A record as a scan of a large music disc leaves it: the root, folders of 1,000 MP3 files each
// with dates and tags.
ItemTable GenerateRecord(std::size_t itemCount) {
    ItemTable items;
    CdItem root;
    root.key = ItemKey(0);
    root.actualName = root.location = root.displayText = "/media/hudba/";
    root.comment = "Záznam vytvořen 1.2.2003";
    items.Append(root);
    std::size_t folderRow = 0;
    std::string folderPath;
    for (std::size_t row = 1; row < itemCount; ++row) {
        CdItem item;
        item.key = ItemKey(row);
        item.relationship = kLastChild;
        item.comment = "-";
        item.created = "01.02.2003 10:20:30";
        item.modified = "01.02.2003 10:20:30";
        item.accessed = "05.02.2003";
        if ((row - 1) % 1001 == 0) {
            folderRow = row;
            item.parentKey = ItemKey(0);
            item.actualName = "Album " + std::to_string(row / 1001);
            item.location = "/media/hudba/";
            folderPath = item.location + item.actualName + "/";
        } else {
            item.parentKey = ItemKey(folderRow);
            item.isFile = true;
            item.size = 3000000 + static_cast<std::int64_t>(row);
            item.actualName = "Skladba č. " + std::to_string(row) + ".mp3";
            item.location = folderPath;
            item.mp3.Title = "Píseň " + std::to_string(row);
            item.mp3.Artist = "Žlutý kůň";
            item.mp3.Album = "Album";
            item.mp3.Year = "2003";
            item.mp3.Genre = "Rock";
        }
        item.displayText = item.actualName;
        items.Append(std::move(item));
    }
    return items;
}

FileTypeTable Types() {
    FileTypeTable types;
    types.rows = DefaultFileTypes();
    return types;
}

double Seconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// Copies a file the way cp does (coreutils copies inside the kernel, with copy_file_range), and
// flushes it to disk as a save does with its copies.
void PlainCopy(const std::filesystem::path& from, const std::filesystem::path& to) {
    const FileDescriptor in(::open(from.c_str(), O_RDONLY));
    const FileDescriptor out(::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
    while (::copy_file_range(in.get(), nullptr, out.get(), nullptr, std::size_t{1} << 30, 0) > 0) {
    }
    ::fsync(out.get());
}

// Saving a new record, against a plain copy (with its fsync) of the data file the save wrote.
void BM_StoreNewRecord(benchmark::State& state) {
    const ItemTable items = GenerateRecord(static_cast<std::size_t>(state.range(0)));
    double copySeconds = 0;
    double saveSeconds = 0;
    double blockBytes = 0;
    for (auto _ : state) {
        BenchFolder folder;
        const CataloguePaths paths = folder.Catalogue();
        const auto saveStart = std::chrono::steady_clock::now();
        {
            const CatalogueLock lock(paths);
            if (StoreNewRecord(lock, paths, "Hudba", items) != SaveOutcome::Saved) {
                state.SkipWithError("save failed");
            }
        }
        const auto saveEnd = std::chrono::steady_clock::now();
        PlainCopy(paths.dataFile, paths.dataFolder / "plain.copy");
        const auto copyEnd = std::chrono::steady_clock::now();
        saveSeconds += Seconds(saveEnd - saveStart);
        copySeconds += Seconds(copyEnd - saveEnd);
        blockBytes = static_cast<double>(std::filesystem::file_size(paths.dataFile));
        state.SetIterationTime(Seconds(saveEnd - saveStart));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["block_MB"] = blockBytes / 1e6;
    state.counters["plain_copy_ms"] = 1000 * copySeconds / static_cast<double>(state.iterations());
    state.counters["save_to_copy_ratio"] = saveSeconds / copySeconds;
}
BENCHMARK(BM_StoreNewRecord)
    ->Arg(kMillion)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_LoadCd(benchmark::State& state) {
    BenchFolder folder;
    const CataloguePaths paths = folder.Catalogue();
    {
        const ItemTable items = GenerateRecord(static_cast<std::size_t>(state.range(0)));
        StoreNewRecord(CatalogueLock(paths), paths, "Hudba", items);
    }
    const CdEntry entry = ReadCdList(paths.listFile).entries.at(0);
    const FileTypeTable types = Types();
    double bytesPerItem = 0;
    double freeSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ResetPeakMemory();
        const long before = StatusKilobytes("VmRSS:");
        auto record = std::make_unique<Record>();
        state.ResumeTiming();
        const LoadCdResult result = LoadCd(paths.dataFile, entry, types, *record);
        state.PauseTiming();
        if (result.damaged ||
            static_cast<std::int64_t>(record->items.ItemCount()) != entry.itemCount) {
            state.SkipWithError("load failed");
        }
        bytesPerItem = 1024.0 * static_cast<double>(StatusKilobytes("VmHWM:") - before) /
                       static_cast<double>(entry.itemCount);
        const auto freeStart = std::chrono::steady_clock::now();
        record.reset();
        freeSeconds += Seconds(std::chrono::steady_clock::now() - freeStart);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["peak_bytes_per_item"] = bytesPerItem;
    state.counters["free_ms"] = 1000 * freeSeconds / static_cast<double>(state.iterations());
    state.counters["block_MB"] = static_cast<double>(entry.length) / 1e6;
}
BENCHMARK(BM_LoadCd)->Arg(kMillion)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SaveInPlace(benchmark::State& state) {
    BenchFolder folder;
    const CataloguePaths paths = folder.Catalogue();
    const CatalogueLock lock(paths);
    const ItemTable filler = GenerateRecord(26000);
    StoreNewRecord(lock, paths, "Před", filler);
    StoreNewRecord(lock, paths, "Hudba", GenerateRecord(kMillion));
    StoreNewRecord(lock, paths, "Po", filler);
    const double catalogueBytes = static_cast<double>(std::filesystem::file_size(paths.dataFile));
    // As a user saves: the record loaded, a comment changed, saved, changed again, saved...
    const std::vector<CdEntry> entries = ReadCdList(paths.listFile).entries;
    const auto hudba = std::find_if(entries.begin(), entries.end(),
                                    [](const CdEntry& entry) { return entry.name == "Hudba"; });
    Record loaded;
    if (hudba == entries.end() || LoadCd(paths.dataFile, *hudba, Types(), loaded).damaged) {
        state.SkipWithError("the stored record did not load");
        return;
    }
    ItemTable& record = loaded.items;
    double copySeconds = 0;
    double saveSeconds = 0;
    for (auto _ : state) {
        record.SetComment(5, record[5].comment() == "-" ? "upraveno" : "-");
        const auto copyStart = std::chrono::steady_clock::now();
        PlainCopy(paths.dataFile, paths.dataFolder / "plain.copy");
        const auto copyEnd = std::chrono::steady_clock::now();
        std::optional<StoredBlock> written;
        if (SaveInPlace(lock, paths, "Hudba", record, {}, &written) != SaveOutcome::Saved) {
            state.SkipWithError("save failed");
        }
        if (written) {
            record.AnchorToBlock(*written);
        }
        const auto saveEnd = std::chrono::steady_clock::now();
        std::filesystem::remove(paths.dataFolder / "plain.copy");
        copySeconds += Seconds(copyEnd - copyStart);
        saveSeconds += Seconds(saveEnd - copyEnd);
        state.SetIterationTime(Seconds(saveEnd - copyEnd));
    }
    state.counters["catalogue_MB"] = catalogueBytes / 1e6;
    state.counters["plain_copy_ms"] = 1000 * copySeconds / static_cast<double>(state.iterations());
    state.counters["save_to_copy_ratio"] = saveSeconds / copySeconds;
}
BENCHMARK(BM_SaveInPlace)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// `count` record names as users give them; with `awkward`, some begin with a character below
// the digits, so that the names reading as 0 and the positive ones swap in both orders.
std::vector<CdEntry> RecordNames(int count, bool awkward) {
    std::mt19937 random(42);
    const std::vector<std::string> words = {"Hudba", "Filmy", "Záloha", "CD", "Fotky", "Čtení"};
    std::vector<CdEntry> entries;
    for (int i = 0; i < count; ++i) {
        std::string name = random() % 3 == 0 ? std::to_string(random() % 500 + 1) + " "
                                             : words[random() % words.size()] + " ";
        name += std::to_string(random() % 1000);
        if (awkward && i % 1000 == 0) {
            name = "(" + name + ")";
        }
        entries.push_back({name, i, 0, 0});
    }
    return entries;
}

// Numbered names ("0nnnnnnn") and names reading as 0 ("0annnnnnn") in turn, then "9 last": every
// name reading as 0 sorts by code points between numbered ones, the list the order finds
// hardest.
std::vector<CdEntry> AlternatingNames(int count) {
    std::vector<CdEntry> entries;
    for (int i = 0; i < count; ++i) {
        const std::string digits = std::to_string(10000000 + (i * 7919) % 10000000).substr(1);
        entries.push_back({(i % 2 == 0 ? "0" : "0a") + digits, i, 0, 0});
    }
    entries.push_back({"9 last", count, 0, 0});
    return entries;
}

void BM_SortCdListAlternating(benchmark::State& state) {
    const std::vector<CdEntry> entries = AlternatingNames(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<CdEntry> sorted = entries;
        SortCdList(sorted);
        benchmark::DoNotOptimize(sorted.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(entries.size()));
}
BENCHMARK(BM_SortCdListAlternating)
    ->ArgName("names")
    ->Arg(10000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond);

void BM_SortCdList(benchmark::State& state) {
    const std::vector<CdEntry> entries =
        RecordNames(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        std::vector<CdEntry> sorted = entries;
        SortCdList(sorted);
        benchmark::DoNotOptimize(sorted.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(entries.size()));
}
BENCHMARK(BM_SortCdList)
    ->ArgNames({"names", "awkward"})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kartotex

BENCHMARK_MAIN();
