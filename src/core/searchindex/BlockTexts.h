#pragma once
// Reading a block of the data file for the search index: its hash, and the indexed text of each
// of its items with the item's offset inside the block.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace kartotex {

// Told how many more bytes were read; false stops the reading.
using BytesRead = std::function<bool(std::uint64_t bytes)>;

// The ContentHash of `length` bytes at `offset`; none when a read fails or `onBytes` stopped it.
std::optional<std::int64_t> HashOfBytes(int fd, std::uint64_t offset, std::uint64_t length,
                                        const BytesRead& onBytes);

// Told an item's offset inside the block, its length (its terminator included) and its
// IndexedTextOf; false stops the reading.
using ItemText =
    std::function<bool(std::uint64_t offset, std::uint64_t length, std::string_view text)>;

// Splits the block (which ends with an item's terminator) into its items and tells the text of
// each that splits soundly into its fields and holds anything. `tooLong` is set when an item is
// longer than the search of the data file holds whole. False when a read fails or a callback
// stopped it.
bool ForEachBlockText(int fd, std::uint64_t offset, std::uint64_t length, const ItemText& onText,
                      const BytesRead& onBytes, bool& tooLong);

} // namespace kartotex
