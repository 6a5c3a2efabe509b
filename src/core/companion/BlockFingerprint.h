#pragma once
// What ties a row of the companion database to a record of the list: the record's name beside
// this fingerprint of its block. Cheap to take (two reads of a few kilobytes), and it changes
// when the block is replaced by other bytes, as a rescan or an edit near its ends does.

#include "core/store/CdList.h"

#include <cstdint>
#include <optional>

namespace kartotex {

struct BlockFingerprint {
    std::int64_t length = 0;
    std::int64_t itemCount = 0;
    std::uint64_t hash = 0; // of the block's first and last 4 KiB (all of a smaller block)

    bool operator==(const BlockFingerprint&) const = default;
};

// The fingerprint of the entry's block in the open data file of `dataSize` bytes; none when the
// entry names no block inside the file or it cannot be read.
std::optional<BlockFingerprint> FingerprintOf(int dataFd, std::uint64_t dataSize,
                                              const CdEntry& entry);

} // namespace kartotex
