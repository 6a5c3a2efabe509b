#pragma once
// The byte form of one item in the data file: 18 fields, each followed by 0xFF, the last by 0xFE.

#include "core/store/CdItem.h"

#include <cstddef>
#include <string>

namespace kartotex {

inline constexpr char kFieldSeparator = static_cast<char>(0xFF);
inline constexpr char kItemTerminator = static_cast<char>(0xFE);

// The number of bytes WriteCdItem appends for the item.
std::size_t ItemDataLength(const CdItem& item);

// Appends the item's bytes, in the code page of the catalogue, to `out`.
void WriteCdItem(std::string& out, const CdItem& item);

} // namespace kartotex
