#pragma once
// The index of the record in memory: one entry per live row, in row order, and the text of its
// column "Popis". Its column "Cíl" is the item's path on the medium (ItemPathOnMedium).

#include "core/filetypes/FileTypeTable.h"
#include "core/store/ItemTable.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kartotex {

inline constexpr const char* kIndexFolderType = "Složka";

// The rows not deleted, in row order. `progress` hears the percent done now and then.
std::vector<std::uint32_t> IndexRows(const ItemTable& items,
                                     const std::function<void(int percent)>& progress = {});

// "Složka" for a folder; for a file the description of its file type, else "Neznámý".
std::string IndexTypeText(const ItemView& item, const FileTypeTable& types);

} // namespace kartotex
