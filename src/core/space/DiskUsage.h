#pragma once
// The folders of a record with the bytes of the files below them, as `du` lists a disk's: each
// folder after the folders it holds, down to a depth below the folder asked for.

#include "core/space/SpaceTree.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartotex {

// The folder at `path` inside the record: its names below the root, separated by "/" or the
// record's own separator; the root's own path on the medium may lead it. An empty path (or the
// root's path alone) names the root. None when no folder is there.
std::optional<std::size_t> FindFolder(const SpaceTree& space, std::string_view path);

struct FolderUsage {
    std::size_t row = 0;
    std::size_t depth = 0; // below the folder asked for
    std::uint64_t bytes = 0;
};

// The folders from `start` down to `maxDepth` levels below it (every level when none), each after
// those it holds, in the tree's order.
std::vector<FolderUsage> FolderUsages(const SpaceTree& space, std::size_t start,
                                      std::optional<std::size_t> maxDepth);

} // namespace kartotex
