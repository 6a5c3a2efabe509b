#pragma once
// Items inside an archive. A scan that reads archives as folders puts an archive's entries below
// the archive's own row, a file's; nothing else puts a row below a file. So a row with a file
// above it in the tree lies inside that file, and the catalogue's bytes need no mark of it.

#include "core/store/Record.h"

#include <cstddef>
#include <optional>

namespace kartotex {

// The row of the archive holding the item at `row`, none when the item lies on the medium itself.
std::optional<std::size_t> EnclosingArchive(const Record& record, std::size_t row);

} // namespace kartotex
