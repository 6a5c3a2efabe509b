#pragma once
// Records whose list entry was lost: whole records in bytes of the data file that no listed block
// covers (after the last block, or between blocks), as an interrupted save or a damaged list file
// leaves them.

#include "core/store/CdList.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kartotex {

struct UnlistedRecord {
    std::string name;         // the root's display text
    std::uint64_t offset = 0; // where its block begins, 0-based
    std::uint64_t length = 0;
    std::size_t itemCount = 0;
};

// The whole records in the bytes of the open data file that the entries' blocks leave uncovered,
// in the file's order. A whole record is a top-level root "x 0" whose display text can be a
// record name (not empty, no line break), its bytes exactly as the writer writes them, then items
// that each hang together with those before (Record::AddItemThatHangsTogether), up to the next
// top-level item or the end of the uncovered bytes; such a block loads without damage. Bytes that
// form no whole record are passed over.
std::vector<UnlistedRecord> FindUnlistedRecords(int dataFd, std::uint64_t dataSize,
                                                const std::vector<CdEntry>& entries);

} // namespace kartotex
