#pragma once
// The byte form of one item in the data file: 18 fields, each followed by 0xFF, the last by 0xFE.

#include "core/store/CdItem.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kartotex {

inline constexpr char kFieldSeparator = static_cast<char>(0xFF);
inline constexpr char kItemTerminator = static_cast<char>(0xFE);

// Far longer than the 18 texts of any item a scan or an edit makes; a longer run of bytes
// without a terminator is damage, which a reader skips rather than holds.
inline constexpr std::size_t kLongestItem = std::size_t{1} << 20;

// The number of bytes WriteCdItem appends for the item.
std::size_t ItemDataLength(const CdItem& item);

// The most bytes WriteCdItem can make for the item, told without converting its texts.
std::size_t ItemDataBound(const CdItem& item);

// Writes the item's bytes, in the code page of the catalogue, at `out`, which has room for
// ItemDataBound bytes, and returns their end. Every writer of items makes them here.
char* WriteCdItem(char* out, const CdItem& item);

// Appends the item's bytes to `out`.
void WriteCdItem(std::string& out, const CdItem& item);

// Reads one item from its bytes in the data file, the final 0xFE left off, into `item` (whose
// pictures are left as they are). The is-file flag is the first byte being "1", the size the
// SizeFieldValue of its field. False when the bytes do not hold exactly 18 fields: missing fields
// are then empty, and separators beyond the 17th belong to the Year.
bool ParseCdItem(std::string_view bytes, CdItem& item);

} // namespace kartotex
