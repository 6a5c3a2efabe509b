#pragma once
// Writing a record's rows as the data file holds them, formatted in batches on other threads
// while the batches before them are written, so formatting a large record costs little more
// than writing its bytes.

#include "core/store/ItemTable.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace kartotex {

// Writes every row with a key at the file's position, in row order; `afterRow` is called on the
// caller's thread with each row number, written or not, once the row's batch is written.
// Returns the bytes written, or none on a write failure.
std::optional<std::uint64_t>
WriteRowsInBatches(int fd, const ItemTable& items,
                   const std::function<void(std::size_t row)>& afterRow);

} // namespace kartotex
