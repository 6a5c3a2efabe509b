// Speed of deleting and renaming stored records: deleting a record from a catalogue of about
// 200 MB against `cp` of its data file (and `cp` with the copy flushed to disk, as the delete
// flushes its copies), timed side by side; renaming a record in a list of 10,000 records, which
// must leave the data file untouched.

#include "BenchFolder.h"
#include "core/app/RecordDeleteRename.h"
#include "core/base/FileBytes.h"
#include "core/store/Catalogue.h"
#include "core/store/CdList.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace kartotex {
namespace {

double Seconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// `count` records of `blockBytes` each, named R0, R1...: the list file's bytes, and the data file
// written in place.
std::string WriteCatalogue(const CataloguePaths& paths, std::size_t count,
                           std::uint64_t blockBytes) {
    std::string list;
    std::ofstream data(paths.dataFile, std::ios::binary | std::ios::trunc);
    const std::string block(static_cast<std::size_t>(blockBytes), 'x');
    for (std::size_t i = 0; i < count; ++i) {
        list += "R" + std::to_string(i) + "\r\n";
        list += BlankedNumberLine(static_cast<std::int64_t>(i * blockBytes + 1));
        list += BlankedNumberLine(static_cast<std::int64_t>(blockBytes));
        list += BlankedNumberLine(100);
        data << block;
    }
    WriteBytes(paths.listFile, list);
    return list;
}

// Copies `from` to `to` as the user's `cp` does; with `flushed`, then flushes the copy to disk.
void Cp(const std::filesystem::path& from, const std::filesystem::path& to, bool flushed) {
    const std::string command = "cp '" + from.string() + "' '" + to.string() + "'";
    if (std::system(command.c_str()) != 0) {
        return;
    }
    if (flushed) {
        const FileDescriptor copy(::open(to.c_str(), O_WRONLY | O_CLOEXEC));
        ::fsync(copy.get());
    }
}

void BM_DeleteRecord(benchmark::State& state) {
    constexpr std::uint64_t kBlock = 10'000'000;
    BenchFolder folder;
    const CataloguePaths paths = folder.Catalogue();
    const std::string list = WriteCatalogue(paths, 20, kBlock);
    const std::filesystem::path pristine = paths.dataFolder / "pristine";
    const std::filesystem::path cpTarget = paths.dataFolder / "cp.copy";
    std::filesystem::copy_file(paths.dataFile, pristine);
    // Every run starts with nothing left to write back, so no run pays for an earlier one.
    ::sync();
    double cpSeconds = 0;
    double cpSyncSeconds = 0;
    double deleteSeconds = 0;
    for (auto _ : state) {
        const auto cpStart = std::chrono::steady_clock::now();
        Cp(paths.dataFile, cpTarget, false);
        const auto cpEnd = std::chrono::steady_clock::now();
        std::filesystem::remove(cpTarget);
        ::sync();
        const auto cpSyncStart = std::chrono::steady_clock::now();
        Cp(paths.dataFile, cpTarget, true);
        const auto cpSyncEnd = std::chrono::steady_clock::now();
        std::filesystem::remove(cpTarget);
        ::sync();

        const auto deleteStart = std::chrono::steady_clock::now();
        if (!DeleteRecord(paths, "R10").ok) {
            state.SkipWithError("delete failed");
        }
        const auto deleteEnd = std::chrono::steady_clock::now();
        cpSeconds += Seconds(cpEnd - cpStart);
        cpSyncSeconds += Seconds(cpSyncEnd - cpSyncStart);
        deleteSeconds += Seconds(deleteEnd - deleteStart);
        state.SetIterationTime(Seconds(deleteEnd - deleteStart));

        std::filesystem::copy_file(pristine, paths.dataFile,
                                   std::filesystem::copy_options::overwrite_existing);
        WriteBytes(paths.listFile, list);
        ::sync();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["catalogue_MB"] = static_cast<double>(20 * kBlock) / 1e6;
    state.counters["cp_ms"] = 1000 * cpSeconds / iterations;
    state.counters["cp_sync_ms"] = 1000 * cpSyncSeconds / iterations;
    state.counters["delete_to_cp"] = deleteSeconds / cpSeconds;
    state.counters["delete_to_cp_sync"] = deleteSeconds / cpSyncSeconds;
}
BENCHMARK(BM_DeleteRecord)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RenameRecord(benchmark::State& state) {
    BenchFolder folder;
    const CataloguePaths paths = folder.Catalogue();
    WriteCatalogue(paths, 10000, 100);
    struct stat before {};
    ::stat(paths.dataFile.c_str(), &before);
    bool renamed = false;
    for (auto _ : state) {
        const Outcome outcome = renamed ? RenameRecord(paths, "Nové jméno", "R5000")
                                        : RenameRecord(paths, "R5000", "Nové jméno");
        if (!outcome.ok) {
            state.SkipWithError("rename failed");
        }
        renamed = !renamed;
    }
    struct stat after {};
    ::stat(paths.dataFile.c_str(), &after);
    const bool untouched = after.st_ino == before.st_ino &&
                           after.st_mtim.tv_sec == before.st_mtim.tv_sec &&
                           after.st_mtim.tv_nsec == before.st_mtim.tv_nsec;
    state.counters["list_kB"] =
        static_cast<double>(std::filesystem::file_size(paths.listFile)) / 1e3;
    state.counters["data_file_untouched"] = untouched ? 1 : 0;
}
BENCHMARK(BM_RenameRecord)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kartotex

BENCHMARK_MAIN();
