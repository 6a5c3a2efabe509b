// Speed and memory of the catalogue store: saving and loading a record of 1,000,000 items,
// saving one in place inside a catalogue of about 200 MB, both saves against a plain copy of the
// data file, and sorting 10,000 and 100,000 stored records. What the companion database of the
// records' extras adds to a save in place and to start-up, timed side by side with a catalogue
// that has none.

#include "BenchFolder.h"
#include "PeakMemory.h"
#include "core/app/CatalogueStartup.h"
#include "core/app/RecordLoadSave.h"
#include "core/base/FileBytes.h"
#include "core/companion/CompanionStore.h"
#include "core/filetypes/FileTypeTable.h"
#include "core/store/CatalogueLock.h"
#include "core/store/CdList.h"
#include "core/store/LoadCd.h"
#include "core/store/SaveCd.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <ctime>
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

// The middle of the samples: a round that another process slowed down does not move it.
double Median(std::vector<double> samples) {
    if (samples.empty()) {
        return 0;
    }
    const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end());
    return *middle;
}

// The processor time (user plus system) of the whole process, every thread's, or of the thread
// that asks.
double ProcessorSeconds(clockid_t clock) {
    timespec now{};
    ::clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The times of rounds of the same work: on the clock, and of the processor, which another
// process's load on the disk or the processors does not blur: all of it, and the calling
// thread's, which no work on another thread overlaps.
struct RoundTimes {
    std::vector<double> wall;
    std::vector<double> processor;
    std::vector<double> callerProcessor;

    template <typename Work> void Time(const Work& work) {
        const double processorStart = ProcessorSeconds(CLOCK_PROCESS_CPUTIME_ID);
        const double callerStart = ProcessorSeconds(CLOCK_THREAD_CPUTIME_ID);
        const auto start = std::chrono::steady_clock::now();
        work();
        wall.push_back(Seconds(std::chrono::steady_clock::now() - start));
        callerProcessor.push_back(ProcessorSeconds(CLOCK_THREAD_CPUTIME_ID) - callerStart);
        processor.push_back(ProcessorSeconds(CLOCK_PROCESS_CPUTIME_ID) - processorStart);
    }
};

// What the companion adds, from rounds that each time the same work without a companion and then
// with one: the medians of both and of the rounds' differences, the last against the first; on
// the clock, of the processor (the "_cpu_" counters) and of the calling thread's ("_caller_cpu_").
void CountCompanionShare(benchmark::State& state, const RoundTimes& without,
                         const RoundTimes& with) {
    const auto count = [&state](const std::string& kind, const std::vector<double>& plain,
                                const std::vector<double>& extras) {
        std::vector<double> added;
        for (std::size_t i = 0; i < plain.size(); ++i) {
            added.push_back(extras[i] - plain[i]);
        }
        state.counters["without" + kind + "ms"] = 1000 * Median(plain);
        state.counters["with_extras" + kind + "ms"] = 1000 * Median(extras);
        state.counters["extras_add" + kind + "ms"] = 1000 * Median(added);
        state.counters["extras_add" + kind + "percent"] = 100 * Median(added) / Median(plain);
    };
    count("_", without.wall, with.wall);
    count("_cpu_", without.processor, with.processor);
    count("_caller_cpu_", without.callerProcessor, with.callerProcessor);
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

RecordExtras ExtrasOf(const std::string& name) {
    RecordExtras extras;
    extras.medium = {"HUDBA " + name, "1234-ABCD", "vfat",     "/dev/sdb1",
                     "/media/hudba",  32000000000, 1000000000, 1765000000};
    extras.scanChoices = ScanOptions{{"*.mp3", "*.ogg"}, true, true, false, true, false, ""};
    return extras;
}

// The same save in place of a record of `range(0)` items, in a catalogue without a companion
// database and in one whose every record has extras, one after the other in each iteration.
void BM_SaveInPlaceWithExtras(benchmark::State& state) {
    const auto itemCount = static_cast<std::size_t>(state.range(0));
    BenchFolder plainFolder;
    BenchFolder extrasFolder;
    const CataloguePaths plain = plainFolder.Catalogue();
    const CataloguePaths withExtras = extrasFolder.Catalogue();
    const ItemTable filler = GenerateRecord(1000);
    for (const CataloguePaths* paths : {&plain, &withExtras}) {
        const bool extras = paths == &withExtras;
        for (const char* name : {"Před", "Hudba", "Po"}) {
            const ItemTable items =
                std::string(name) == "Hudba" ? GenerateRecord(itemCount) : filler;
            if (!StoreRecordAs(*paths, name, items, {},
                               extras ? std::optional(ExtrasOf(name)) : std::nullopt)
                     .ok) {
                state.SkipWithError("store failed");
                return;
            }
        }
    }
    ItemTable record = GenerateRecord(itemCount);
    RoundTimes plainTimes;
    RoundTimes extrasTimes;
    for (auto _ : state) {
        record.SetComment(5, record[5].comment() == "-" ? "upraveno" : "-");
        const auto timedSave = [&](const CataloguePaths& paths, RoundTimes& times) {
            times.Time([&] {
                const Outcome saved = SaveRecordInPlace(paths, "Hudba", record);
                if (!saved.ok || !saved.message.empty()) {
                    state.SkipWithError("save failed");
                }
            });
        };
        // Each goes first in every other round: a save leaves work to the disk and a thread
        // (the old data file's blocks freed), which the save after it meets.
        if (plainTimes.wall.size() % 2 == 0) {
            timedSave(plain, plainTimes);
            timedSave(withExtras, extrasTimes);
        } else {
            timedSave(withExtras, extrasTimes);
            timedSave(plain, plainTimes);
        }
        state.SetIterationTime(extrasTimes.wall.back());
    }
    const std::optional<CdEntry> hudba = [&]() -> std::optional<CdEntry> {
        for (const CdEntry& entry : ReadRecordList(withExtras).entries) {
            if (entry.name == "Hudba") {
                return entry;
            }
        }
        return std::nullopt;
    }();
    if (!hudba || !ReadExtrasOf(withExtras, *hudba)) {
        state.SkipWithError("the extras did not follow the save");
    }
    CountCompanionShare(state, plainTimes, extrasTimes);
}
// A small save takes milliseconds, as long as a flush of the disk can vary: many rounds.
BENCHMARK(BM_SaveInPlaceWithExtras)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);
BENCHMARK(BM_SaveInPlaceWithExtras)
    ->Arg(kMillion)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Stores `records` records (the first, "Hudba", of `firstItems` items, the others small), each
// with extras when `withExtras`.
bool StoreRecords(const CataloguePaths& paths, int records, std::size_t firstItems,
                  bool withExtras) {
    const ItemTable small = GenerateRecord(20);
    {
        const CatalogueLock lock(paths);
        StoreNewRecord(lock, paths, "Hudba", GenerateRecord(firstItems));
        for (int i = 1; i < records; ++i) {
            StoreNewRecord(lock, paths, "Záznam " + std::to_string(i), small);
        }
    }
    if (!withExtras) {
        return true;
    }
    std::vector<ExtrasChange> changes;
    for (const CdEntry& entry : ReadRecordList(paths).entries) {
        changes.push_back({std::nullopt, entry.name, ExtrasOf(entry.name)});
    }
    const CatalogueLock lock(paths);
    return WritePendingExtras(lock, paths, changes).state == CompanionState::Sound &&
           SettlePendingExtras(lock, paths).state == CompanionState::Sound;
}

constexpr int kStartUpRecords = 10000;

// The start-up's work on the catalogue (PrepareCatalogue, then the record list read and the first
// record loaded with its extras, as the window shows it) with 10,000 stored records, without a
// companion database and with extras for every record.
void BM_StartUpWithExtras(benchmark::State& state) {
    BenchFolder plainFolder;
    BenchFolder extrasFolder;
    const CataloguePaths plain = plainFolder.Catalogue();
    const CataloguePaths withExtras = extrasFolder.Catalogue();
    const auto firstItems = static_cast<std::size_t>(state.range(0));
    if (!StoreRecords(plain, kStartUpRecords, firstItems, false) ||
        !StoreRecords(withExtras, kStartUpRecords, firstItems, true)) {
        state.SkipWithError("the extras were not stored");
        return;
    }
    const FileTypeTable types = Types();
    const auto startUp = [&](const CataloguePaths& paths) {
        const bool prepared = PrepareCatalogue(paths).message.empty();
        const RecordListRead list = ReadRecordList(paths);
        Record record;
        const bool loaded =
            !list.entries.empty() && LoadRecord(paths, list.entries.front(), types, record).ok;
        const bool extras = loaded && ReadExtrasOf(paths, list.entries.front()).has_value();
        if (!prepared || !loaded || extras != (&paths == &withExtras)) {
            state.SkipWithError("start-up failed");
        }
    };
    RoundTimes plainTimes;
    RoundTimes extrasTimes;
    for (auto _ : state) {
        // Each goes first in every other round, as in the save's benchmark.
        const bool plainFirst = plainTimes.wall.size() % 2 == 0;
        for (const CataloguePaths* paths :
             plainFirst ? std::array{&plain, &withExtras} : std::array{&withExtras, &plain}) {
            (paths == &plain ? plainTimes : extrasTimes).Time([&] { startUp(*paths); });
        }
        state.SetIterationTime(extrasTimes.wall.back());
    }
    CountCompanionShare(state, plainTimes, extrasTimes);
}
BENCHMARK(BM_StartUpWithExtras)
    ->Arg(1000)
    ->Arg(kMillion)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40);

// The companion's own part of a start-up with 10,000 records with extras: the check for what
// an interrupted change left pending, and the first record's extras read. It is processor work
// mostly, which a busy machine's disk does not blur.
void BM_CompanionAtStartUp(benchmark::State& state) {
    BenchFolder folder;
    const CataloguePaths paths = folder.Catalogue();
    if (!StoreRecords(paths, kStartUpRecords, 1000, true)) {
        state.SkipWithError("the extras were not stored");
        return;
    }
    const CdEntry first = ReadRecordList(paths).entries.front();
    for (auto _ : state) {
        const bool prepared =
            PrepareCompanion(CatalogueLock(paths), paths) == CompanionState::Sound;
        if (!prepared || !ReadExtrasOf(paths, first)) {
            state.SkipWithError("start-up failed");
        }
    }
}
// A fixed count of rounds: the library's own search for one would store the 10,000 records again
// for every trial.
BENCHMARK(BM_CompanionAtStartUp)->Unit(benchmark::kMicrosecond)->Iterations(500);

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
