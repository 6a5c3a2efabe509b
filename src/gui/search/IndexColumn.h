#pragma once
// The columns of the index window, in their order, and the text each shows of an item.

#include "core/filetypes/FileTypeTable.h"
#include "core/store/ItemTable.h"

#include <string>

namespace kartotex {

enum class IndexColumn : int { Name = 0, Target = 1, Size = 2, Type = 3 };

inline constexpr int kIndexColumnCount = 4;

// "Jméno" the display text, "Cíl" the path on the medium, "Velikost" the size as FormatSize
// writes it, "Popis" the type.
std::string IndexColumnText(const ItemView& item, IndexColumn column,
                            const FileTypeTable& fileTypes);

} // namespace kartotex
