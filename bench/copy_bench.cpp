// Speed of send-to's copy job against `cp -r` on a folder of 10,000 small files (100 folders of
// 100 files of 1 KiB). Each iteration copies the folder both ways into fresh destinations, one
// after the other, so both meet the same machine; the ratio counter is the job's time over cp's.

#include "core/copy/CopyJob.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

// The process's environment, handed unchanged to the spawned `cp`.
extern char** environ;

namespace kartotex {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// mkdtemp replaces the X's of `pattern` in place, so returning `pattern` returns the folder it
// made. A failure aborts, since no figure could follow without the folder.
fs::path MakeScratch() {
    std::string pattern = (fs::temp_directory_path() / "kartotex-copy-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    return pattern;
}

// 100 folders of 100 files of 1024 bytes each: 10,000 files, 10,240,000 bytes in all.
void MakeSource(const fs::path& source) {
    const std::string bytes(1024, 'x');
    for (int folder = 0; folder < 100; ++folder) {
        const fs::path dir = source / ("folder" + std::to_string(folder));
        fs::create_directories(dir);
        for (int file = 0; file < 100; ++file) {
            std::ofstream(dir / ("file" + std::to_string(file) + ".txt"), std::ios::binary)
                << bytes;
        }
    }
}

// posix_spawnp takes non-const strings, hence the casts. Failing to start `cp`, failing to wait
// for it, or a nonzero exit status aborts the whole run rather than report a time.
void RunCp(const fs::path& source, const fs::path& destination) {
    const std::string from = source.string();
    const std::string to = destination.string();
    char* argv[] = {const_cast<char*>("cp"), const_cast<char*>("-r"),
                    const_cast<char*>(from.c_str()), const_cast<char*>(to.c_str()), nullptr};
    pid_t child = 0;
    int status = 0;
    if (::posix_spawnp(&child, "cp", nullptr, nullptr, argv, environ) != 0 ||
        ::waitpid(child, &status, 0) != child || status != 0) {
        std::abort();
    }
}

void BM_SendToTenThousandFilesAgainstCp(benchmark::State& state) {
    const fs::path scratch = MakeScratch();
    const fs::path source = scratch / "source";
    MakeSource(source);
    // Never set, so the job always runs to its end.
    const std::atomic_bool cancel{false};
    const CopyCallbacks callbacks{[](const std::string&) {},
                                  [](const std::string&) { return ReplaceAnswer::No; }};
    double jobSeconds = 0;
    double cpSeconds = 0;
    // The job runs first and `cp` right after it, so both copies in an iteration meet the machine
    // in the same state.
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const CopyResult result =
            CopyInto(source.string(), (scratch / "job").string(), cancel, callbacks);
        const Clock::time_point jobEnd = Clock::now();
        RunCp(source, scratch / "cp");
        const Clock::time_point cpEnd = Clock::now();
        // This is checked only after `cp` has run, so both destinations exist; a break leaves them
        // to the final removal of `scratch`.
        if (result.end != CopyEnd::Copied) {
            state.SkipWithError(result.message.c_str());
            break;
        }
        const double job = std::chrono::duration<double>(jobEnd - start).count();
        jobSeconds += job;
        cpSeconds += std::chrono::duration<double>(cpEnd - jobEnd).count();
        // With UseManualTime, this job-only time is what the benchmark reports; `cp`'s time goes
        // only into the counters.
        state.SetIterationTime(job);
        // Both destinations are removed each time. Otherwise `cp -r` would copy into an existing
        // `cp` folder as a subfolder of it.
        fs::remove_all(scratch / "job");
        fs::remove_all(scratch / "cp");
    }
    state.counters["cp_ms"] =
        benchmark::Counter(cpSeconds * 1000 / static_cast<double>(state.iterations()));
    // Guarded for when no iteration finished. For example, 1.2 s for the job over 1.0 s for `cp`
    // gives a ratio of 1.2.
    state.counters["ratio"] = cpSeconds > 0 ? jobSeconds / cpSeconds : 0;
    fs::remove_all(scratch);
}
BENCHMARK(BM_SendToTenThousandFilesAgainstCp)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

} // namespace
} // namespace kartotex

BENCHMARK_MAIN();
