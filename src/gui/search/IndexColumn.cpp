/*
 * Picks the text one index-window column shows for an item, passing each column to its own
 * formatter.
 */
#include "gui/search/IndexColumn.h"

#include "core/browse/FormatSize.h"
#include "core/browse/IndexEntry.h"
#include "core/browse/ItemPath.h"

namespace kartotex {

std::string IndexColumnText(const ItemView& item, IndexColumn column,
                            const FileTypeTable& fileTypes) {
    switch (column) {
    case IndexColumn::Name:
        return std::string(item.displayText());
    case IndexColumn::Target:
        return ItemPathOnMedium(item);
    case IndexColumn::Size:
        return FormatSize(item.size());
    case IndexColumn::Type:
        return IndexTypeText(item, fileTypes);
    }
    // A value outside the four enumerators gives an empty text.
    return {};
}

} // namespace kartotex
