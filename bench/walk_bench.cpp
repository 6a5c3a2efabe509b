// Speed of the scan's walk over a tree of 200,000 entries, against find(1) printing the size and
// the modification time of every entry of the same tree, in the same run.

#include "BenchFolder.h"
#include "core/base/FileBytes.h"
#include "core/scan/ScanFolder.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

extern char** environ;

namespace kartotex {
namespace {

// 100 folders of 100 folders of 19 files: 10,100 folders and 190,000 files.
constexpr int kTopFolders = 100;
constexpr int kSubFolders = 100;
constexpr int kFilesPerFolder = 19;

class BenchTree final {
  public:
    BenchTree() : path_(folder_.path().string()) {
        for (int top = 0; top < kTopFolders; ++top) {
            const std::string topPath = path_ + "/folder " + std::to_string(top);
            ::mkdir(topPath.c_str(), 0755);
            for (int sub = 0; sub < kSubFolders; ++sub) {
                const std::string subPath = topPath + "/album " + std::to_string(sub);
                ::mkdir(subPath.c_str(), 0755);
                for (int file = 0; file < kFilesPerFolder; ++file) {
                    const std::string filePath =
                        subPath + "/track " + std::to_string(file) + (file % 2 ? ".mp3" : ".txt");
                    const FileDescriptor fd(
                        ::open(filePath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
                    if (fd.valid()) {
                        (void)!::ftruncate(fd.get(), 1000 + file); // sparse: sizes without writing
                    }
                }
            }
        }
    }
    BenchTree(const BenchTree&) = delete;
    BenchTree& operator=(const BenchTree&) = delete;

    const std::string& Path() const { return path_; }

  private:
    BenchFolder folder_;
    std::string path_;
};

const BenchTree& Tree() {
    static const BenchTree tree;
    return tree;
}

double SecondsOf(auto&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The record is handed back: freeing it is not the walk's cost. Without `keepFiles` the filter
// keeps no file ("/" ends no name): the same walk and the same look at every entry, with rows
// for the folders only.
Record Walk(bool keepFiles) {
    static const FileTypeTable fileTypes{DefaultFileTypes()};
    WalkOptions options;
    options.filter = {keepFiles ? "*" : "/"};
    options.mp3 = false;
    Record record;
    CdItem root;
    root.key = ItemKey(0);
    record.AddItem(root);
    const ScanFolderResult result = ScanFolder(record, Tree().Path(), options, fileTypes);
    benchmark::DoNotOptimize(result.totalSize);
    return record;
}

void Find() {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string path = Tree().Path();
    char find[] = "find";
    char format[] = "-printf";
    char pattern[] = "%s %T@\n";
    char* argv[] = {find, path.data(), format, pattern, nullptr};
    pid_t child = 0;
    if (::posix_spawnp(&child, "find", &actions, nullptr, argv, environ) == 0) {
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
}

void BM_ScanFolderAgainstFind(benchmark::State& state) {
    Find(); // the tree's folders and inodes in the cache for both
    double walkSeconds = 0;
    double findSeconds = 0;
    std::size_t rows = 0;
    for (auto _ : state) {
        const double findTime = SecondsOf(Find);
        Record record;
        const double walkTime = SecondsOf([&] { record = Walk(state.range(0) != 0); });
        rows = record.items.ItemCount();
        findSeconds += findTime;
        walkSeconds += walkTime;
        state.SetIterationTime(walkTime);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["find_ms"] = 1000 * findSeconds / iterations;
    state.counters["walk_ms"] = 1000 * walkSeconds / iterations;
    state.counters["walk_over_find"] = walkSeconds / findSeconds;
}
BENCHMARK(BM_ScanFolderAgainstFind)
    ->ArgName("keepFiles")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3);

} // namespace
} // namespace kartotex

BENCHMARK_MAIN();
