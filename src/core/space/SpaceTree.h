#pragma once
// The bytes a record's folders hold: for each node of the tree, the sum of the sizes of the live
// files at any depth below it (a file: its own size). What the record holds is summed, not the
// size a folder's row states, which counts files a scan's filter left out too; so a treemap, the
// statistics and `du` agree with the files listed.

#include "core/store/Record.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kartotex {

class SpaceTree final {
  public:
    // One pass over the tree; the record must outlive the tree and stay as it is.
    explicit SpaceTree(const Record& record);

    const Record& record() const { return record_; }
    std::uint64_t BytesOf(std::size_t row) const { return bytes_[row]; }
    // The files at any depth below a folder (a file: 1).
    std::uint64_t FilesOf(std::size_t row) const { return files_[row]; }
    // The top-level nodes (the record's root), in order.
    const std::vector<std::uint32_t>& Roots() const;
    // The bytes of the whole record.
    std::uint64_t TotalBytes() const;

    // The live children of a folder, in the tree's order.
    std::vector<std::uint32_t> ChildrenOf(std::size_t row) const;

  private:
    const Record& record_;
    std::vector<std::uint64_t> bytes_;
    std::vector<std::uint64_t> files_;
};

} // namespace kartotex
