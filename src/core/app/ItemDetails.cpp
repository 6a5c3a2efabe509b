#include "core/app/ItemDetails.h"

#include "core/companion/CompanionStore.h"
#include "core/companion/ItemExtras.h"

namespace kartotex {

std::optional<MediaDetails> StoredItemDetails(const CataloguePaths& paths, const CdEntry& entry,
                                              const ItemTable& items, std::size_t row) {
    if (entry.name.empty() || row >= items.ItemCount() || items.ItemCount() == 0) {
        return std::nullopt;
    }
    const ItemView item = items[row];
    const std::string path = ItemExtrasPath(item, items[0].location());
    const ItemExtrasByPath read = ReadItemExtras(paths, entry, path);
    const auto found = read.find(path);
    if (found == read.end() || !ExtrasFitItem(found->second, item)) {
        return std::nullopt;
    }
    return found->second.details;
}

} // namespace kartotex
