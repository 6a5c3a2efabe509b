/*
 * Scans the table's rows in order from the given row and returns the first live row that the
 * matcher accepts.
 */
#include "core/search/RecordSearch.h"

#include "core/search/FindQuery.h"
#include "core/store/ItemTable.h"

namespace kartotex {

std::optional<std::size_t> FindNextHit(const ItemTable& items, const ItemMatcher& matcher,
                                       std::size_t fromRow) {
    for (std::size_t row = fromRow; row < items.ItemCount(); ++row) {
        const ItemView item = items[row];
        // An empty key marks a deleted row.
        if (!item.key().empty() && matcher.Matches(item)) {
            return row;
        }
    }
    return std::nullopt;
}

} // namespace kartotex
