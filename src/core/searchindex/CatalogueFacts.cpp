/*
 * Opens a catalogue's list file and data file, under CatalogueLock when asked, and records each
 * file's size, modification time in nanoseconds and inode. The lock is held only while both files
 * are opened; the list is then read whole and hashed. The read flag is set only when every step
 * succeeds, and a missing file counts as empty.
 */
#include "core/searchindex/CatalogueFacts.h"

#include "core/base/Files.h"
#include "core/store/CatalogueLock.h"

#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <xxhash.h>

namespace kartotex {
namespace {

bool FactsOfOpenFile(int fd, FileFacts& facts) {
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        return false;
    }
    facts.size = status.st_size;
    facts.modifiedNs =
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    facts.inode = static_cast<std::int64_t>(status.st_ino);
    return true;
}

// The open file and its facts; a missing file is no failure.
bool OpenWithFacts(const std::filesystem::path& path, FileDescriptor& file, FileFacts& facts) {
    file = OpenRegularFile(path);
    if (!file.valid()) {
        // Only a missing file passes; its descriptor stays invalid and its facts are not filled.
        return errno == ENOENT;
    }
    return FactsOfOpenFile(file.get(), facts);
}

} // namespace

OpenedCatalogue OpenCatalogueFiles(const CataloguePaths& paths, bool lock) {
    OpenedCatalogue opened;
    FileDescriptor list;
    {
        std::optional<CatalogueLock> held;
        if (lock) {
            held.emplace(paths);
            // Another holder has the lock, so nothing is opened and read stays false.
            if (held->state() == CatalogueLock::State::Busy) {
                return opened;
            }
        }
        if (!OpenWithFacts(paths.listFile, list, opened.facts.list) ||
            !OpenWithFacts(paths.dataFile, opened.data, opened.facts.data)) {
            return opened;
        }
    }
    if (list.valid()) {
        opened.listBytes.resize(static_cast<std::size_t>(opened.facts.list.size));
        if (!ReadBytesAt(list.get(), opened.listBytes.data(), opened.listBytes.size(), 0)) {
            return opened;
        }
    }
    // A missing list leaves listBytes empty, and a missing data file gives dataSize 0.
    opened.dataSize = opened.data.valid() ? static_cast<std::uint64_t>(opened.facts.data.size) : 0;
    opened.facts.listHash = ContentHash(opened.listBytes);
    opened.read = true;
    return opened;
}

std::int64_t ContentHash(std::string_view bytes) {
    return static_cast<std::int64_t>(XXH3_64bits(bytes.data(), bytes.size()));
}

} // namespace kartotex
