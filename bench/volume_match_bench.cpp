// Speed of telling which records a mounted volume is the medium of, against 10,000 stored records
// that all have extras: the rule alone over the records' media in memory, and the whole look-up
// the window and `which` run (the list read, every record's extras read from the companion
// database with its block's fingerprint, the rule). Target: under 50 ms.

#include "BenchFolder.h"
#include "core/app/VolumeRecords.h"
#include "core/companion/CompanionStore.h"
#include "core/store/Catalogue.h"
#include "core/store/CatalogueLock.h"
#include "core/store/CdList.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace kartotex {
namespace {

constexpr std::size_t kRecords = 10'000;
constexpr std::size_t kBlockBytes = 2'000;

MediumIdentity MediumOf(std::size_t i) {
    MediumIdentity medium;
    medium.uuid = "UUID-" + std::to_string(i % (kRecords - 10)); // ten clones
    medium.label = "DISK " + std::to_string(i);
    medium.totalBytes = 1'000'000'000 + i;
    return medium;
}

class StoredCatalogue final {
  public:
    StoredCatalogue() : paths_(folder_.Catalogue()) {
        std::vector<ExtrasChange> changes;
        for (std::size_t i = 0; i < kRecords; ++i) {
            RecordExtras extras;
            extras.medium = MediumOf(i);
            changes.push_back({std::nullopt, "R" + std::to_string(i), extras});
        }
        const CatalogueLock lock(paths_);
        WritePendingExtras(lock, paths_, changes);
        WriteFiles();
        SettlePendingExtras(lock, paths_);
    }
    StoredCatalogue(const StoredCatalogue&) = delete;
    StoredCatalogue& operator=(const StoredCatalogue&) = delete;

    const CataloguePaths& Paths() const { return paths_; }

  private:
    // Blocks of distinct bytes, so each has a fingerprint of its own.
    void WriteFiles() const {
        std::string list;
        std::ofstream data(paths_.dataFile, std::ios::binary | std::ios::trunc);
        for (std::size_t i = 0; i < kRecords; ++i) {
            list += "R" + std::to_string(i) + "\r\n";
            list += BlankedNumberLine(static_cast<std::int64_t>(i * kBlockBytes + 1));
            list += BlankedNumberLine(static_cast<std::int64_t>(kBlockBytes));
            list += BlankedNumberLine(10);
            std::string block = std::to_string(i);
            block.resize(kBlockBytes, 'x');
            data << block;
        }
        std::ofstream(paths_.listFile, std::ios::binary | std::ios::trunc) << list;
    }

    BenchFolder folder_;
    CataloguePaths paths_;
};

void BM_MatchVolumeInMemory(benchmark::State& state) {
    std::vector<std::optional<RecordExtras>> media(kRecords);
    for (std::size_t i = 0; i < kRecords; ++i) {
        media[i] = RecordExtras{MediumOf(i), std::nullopt};
    }
    const MediumIdentity volume = MediumOf(kRecords - 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(MatchVolume(volume, media));
    }
}
BENCHMARK(BM_MatchVolumeInMemory)->Unit(benchmark::kMillisecond);

void BM_FindRecordsOfVolume(benchmark::State& state) {
    const StoredCatalogue catalogue;
    const MediumIdentity volume = MediumOf(kRecords - 1);
    std::size_t found = 0;
    for (auto _ : state) {
        found = FindRecordsOfVolume(catalogue.Paths(), volume).records.size();
    }
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_FindRecordsOfVolume)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kartotex

BENCHMARK_MAIN();
