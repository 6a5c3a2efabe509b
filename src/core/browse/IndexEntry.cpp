/*
 * Builds the index list's rows and type texts. A row's type is looked up by its actual name in the
 * file-type table.
 */
#include "core/browse/IndexEntry.h"

#include "core/filetypes/ItemTypeText.h"

#include <algorithm>

namespace kartotex {

std::vector<std::uint32_t> IndexRows(const ItemTable& items,
                                     const std::function<void(int percent)>& progress) {
    const std::size_t count = items.ItemCount();
    std::vector<std::uint32_t> rows;
    rows.reserve(items.LiveItemCount());
    // About a hundred reports however large the record.
    const std::size_t step = std::max<std::size_t>(count / 100, 1);
    for (std::size_t row = 0; row < count; ++row) {
        if (!items[row].isDeleted()) {
            rows.push_back(static_cast<std::uint32_t>(row));
        }
        if (progress && row % step == 0) {
            progress(static_cast<int>(row * 100 / count));
        }
    }
    return rows;
}

std::string IndexTypeText(const ItemView& item, const FileTypeTable& types) {
    if (!item.isFile()) {
        return kIndexFolderType;
    }
    return FileTypeDescription(types, item.actualName()).value_or(kUnknownTypeText);
}

} // namespace kartotex
