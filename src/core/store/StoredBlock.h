#pragma once
// A record's block in the data file, tied to the data file as it was when the block was read or
// written: a save in place copies the bytes of rows unchanged since then from that block instead
// of writing them anew, but only while the data file is still that very file.

#include "core/base/FileBytes.h"

#include <cstdint>
#include <optional>

namespace kartotex {

struct StoredBlock {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t fileSize = 0;
    std::int64_t modifiedNanoseconds = 0;
    std::uint64_t offset = 0; // of the block's first byte in the file
    std::uint64_t length = 0;

    bool operator==(const StoredBlock&) const = default;
};

// The block at `offset` of `length` bytes in the open file, as the file is now; none when the
// file cannot be told.
std::optional<StoredBlock> BlockInFile(const FileDescriptor& file, std::uint64_t offset,
                                       std::uint64_t length);

} // namespace kartotex
