#pragma once
// The order of the index window's entries by one of its columns: "Velikost" by the byte count,
// "Jméno" and "Popis" in Czech alphabetical order, "Cíl" name by name from the medium's root
// (each folder before what it holds). Entries that compare equal keep their order.

#include "core/filetypes/FileTypeTable.h"
#include "core/store/ItemTable.h"
#include "gui/search/IndexColumn.h"

#include <Qt>

#include <cstdint>
#include <vector>

namespace kartotex {

// `rows` (rows of `items`) in the order the column gives. Touches no widget, so it may run on a
// worker thread while the table stays unchanged.
std::vector<std::uint32_t> SortedIndexRows(const std::vector<std::uint32_t>& rows,
                                           const ItemTable& items, const FileTypeTable& fileTypes,
                                           IndexColumn column, Qt::SortOrder order);

} // namespace kartotex
