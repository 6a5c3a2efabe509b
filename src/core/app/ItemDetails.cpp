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

DetailsByRow StoredDetailsOfRecord(const CataloguePaths& paths, const CdEntry& entry,
                                   const ItemTable& items) {
    DetailsByRow details;
    if (entry.name.empty() || items.ItemCount() == 0) {
        return details;
    }
    ItemExtrasByPath read = ReadItemExtras(paths, entry);
    std::erase_if(read, [](const auto& row) { return !row.second.details; });
    if (read.empty()) {
        return details;
    }
    const std::string_view rootLocation = items[0].location();
    for (std::size_t row = 1; row < items.ItemCount(); ++row) {
        const ItemView item = items[row];
        if (item.key().empty() || !item.isFile()) {
            continue;
        }
        const auto found = read.find(ItemExtrasPath(item, rootLocation));
        if (found != read.end() && ExtrasFitItem(found->second, item)) {
            details.emplace(row, std::move(*found->second.details));
        }
    }
    return details;
}

} // namespace kartotex
