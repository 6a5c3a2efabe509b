#pragma once
// For every key, the rows placed relative to it: its last children (relationship "4", in row
// order) and the rows put first beside it (relationship "0"). Deleting and emptiness tests walk
// these lists instead of every row of the record. An entry stays in its list after its row
// changes; every read checks the row as it is now, so deleted and moved rows drop out.

#include "core/store/ItemTable.h"

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kartotex {

class ItemLinks final {
  public:
    explicit ItemLinks(const ItemTable& items);

    // The first row numbered `from` or above whose parent key is `key` and whose relationship
    // is "4".
    std::optional<std::size_t> NextLastChild(const ItemTable& items, std::string_view key,
                                             std::size_t from) const;

    // Rows whose parent key is `key` and whose relationship is "0", in row order.
    std::vector<std::size_t> FirstSiblings(const ItemTable& items, std::string_view key) const;

    // Gives every row placed with "0" beside `key` the parent key `newParentKey` and the
    // relationship "4".
    void Reattach(ItemTable& items, std::string_view key, const std::string& newParentKey);

  private:
    struct Links {
        std::vector<std::size_t> lastChildren; // "4" when the index was built, row order
        std::set<std::size_t> reattached;      // became "4" later
        std::vector<std::size_t> firstSiblings;
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const {
            return std::hash<std::string_view>{}(key);
        }
    };
    using LinkMap = std::unordered_map<std::string, Links, KeyHash, std::equal_to<>>;

    Links& LinksOf(std::string_view key);
    const Links* Find(std::string_view key) const;

    LinkMap byParentKey_;
};

} // namespace kartotex
