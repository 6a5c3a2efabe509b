/*
 * Climbs the parent chain from the item's row and returns the first file it meets, which is the
 * nearest archive when archives nest. An unknown row, or a chain that reaches the top, gives none.
 */
#include "core/browse/EnclosingArchive.h"

namespace kartotex {

std::optional<std::size_t> EnclosingArchive(const Record& record, std::size_t row) {
    if (!record.tree.HasNode(row)) {
        return std::nullopt;
    }
    for (std::size_t above = record.tree.Parent(row); above != ItemTree::kNone;
         above = record.tree.Parent(above)) {
        if (record.items[above].isFile()) {
            return above;
        }
    }
    return std::nullopt;
}

} // namespace kartotex
