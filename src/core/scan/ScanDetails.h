#pragma once
// The details of the photos, videos and sounds of a scanned record (MediaDetails), read once the
// walk and its pruning are done, so each is told by the row it keeps in the record.

#include "core/filedetails/MediaDetails.h"
#include "core/store/ItemTable.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kartotex {

struct RowDetails {
    std::uint32_t row = 0;
    MediaDetails details;
};

struct DetailsRunResult {
    std::vector<RowDetails> read; // the files with details, in row order
    std::size_t unreadable = 0;   // files of a kind read whose details could not be read
    bool cancelled = false;
};

// Reads the details of the live files of `items` whose names HasMediaDetails accepts, each found
// under `place` by its path under the record's root. A folder that is no folder on the disk (the
// entries of an archive) is passed by; a file that cannot be read is counted.
DetailsRunResult ReadDetailsOfFiles(const ItemTable& items, const std::string& place,
                                    const std::atomic_bool* cancel = nullptr);

} // namespace kartotex
