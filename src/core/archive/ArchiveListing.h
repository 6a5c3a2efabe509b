#pragma once
// The entries of an archive file as libarchive lists them: names, kinds, sizes and times read
// from its headers, the contents skipped and never extracted. This is the program's one door to
// libarchive.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace kartotex {

// One entry as its header tells it. `path` is as stored: UTF-8 where the archive says so, else
// its own bytes; it lives until the next entry is read.
struct ArchiveEntry {
    std::string_view path;
    bool isFolder = false;
    std::uint64_t size = 0; // the unpacked size the header tells; 0 for a folder or when untold
    std::optional<std::int64_t> created, accessed, modified; // seconds since the epoch
};

enum class ArchiveListingEnd {
    Complete,  // every entry was told
    Broken,    // a damaged, encrypted or unknown part stopped the listing; what came before stays
    Cancelled, // the cancel flag was raised
};

// Told each entry in the archive's order; false stops the listing, which then counts as complete.
using ArchiveEntryCallback = std::function<bool(const ArchiveEntry&)>;

// Whether a file of this name is listed as an archive: zip, 7z, rar, cab, iso and tar, plain or
// compressed with gzip, bzip2, xz or zstd (".tar.gz" or ".tgz" and so on), in any letter case.
bool IsArchiveName(std::string_view name);

// Lists the archive open at `fd` (read from its start; the caller keeps the descriptor), or held
// in `bytes`. Only the formats and compressions IsArchiveName names are tried, each by the
// library's own code, never by running a program. `cancel` is read between entries.
ArchiveListingEnd ListArchiveFile(int fd, const ArchiveEntryCallback& onEntry,
                                  const std::atomic_bool* cancel = nullptr);
ArchiveListingEnd ListArchiveBytes(std::span<const std::byte> bytes,
                                   const ArchiveEntryCallback& onEntry,
                                   const std::atomic_bool* cancel = nullptr);

} // namespace kartotex
