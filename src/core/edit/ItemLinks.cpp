/*
 * Indexes rows by the key they are placed relative to, so finding a key's last children or first
 * siblings walks short lists instead of every row of the table. The constructor fills
 * `lastChildren` and `firstSiblings` in one pass in row order. `Reattach` later moves a key's
 * first siblings under another key and notes them in that key's `reattached` set. Entries are
 * never removed: every read checks each listed row against the table as it is now, so the table
 * passed to reads must hold those rows at the same numbers.
 */
#include "core/edit/ItemLinks.h"

#include <algorithm>

namespace kartotex {
namespace {

// True only when the row has both this parent key and this relationship right now; the check that
// lets stale entries stay in the lists harmlessly.
bool IsPlaced(const ItemView& item, std::string_view parentKey, std::string_view relationship) {
    return item.relationship() == relationship && item.parentKey() == parentKey;
}

} // namespace

ItemLinks::ItemLinks(const ItemTable& items) {
    // Rows are visited in ascending order, so every list comes out sorted; `NextLastChild` relies
    // on that for `lower_bound`.
    for (std::size_t row = 0; row < items.ItemCount(); ++row) {
        const ItemView item = items[row];
        if (item.relationship() == kLastChild) {
            LinksOf(item.parentKey()).lastChildren.push_back(row);
        } else if (item.relationship() == kFirstSibling) {
            LinksOf(item.parentKey()).firstSiblings.push_back(row);
        }
    }
}

// The transparent lookup finds an existing entry without building a `std::string`; only a key not
// yet present is copied, by `operator[]`.
ItemLinks::Links& ItemLinks::LinksOf(std::string_view key) {
    const auto found = byParentKey_.find(key);
    return found != byParentKey_.end() ? found->second : byParentKey_[std::string(key)];
}

const ItemLinks::Links* ItemLinks::Find(std::string_view key) const {
    const auto found = byParentKey_.find(key);
    return found == byParentKey_.end() ? nullptr : &found->second;
}

// Merges two sorted sources: the first still-placed entry at or after `from` in `lastChildren`,
// then any still-placed `reattached` row that comes before it. Example: `lastChildren` {3, 8},
// `reattached` {5}, `from` 4 gives 8 from the first loop, then 5 from the second if row 5 is still
// placed.
std::optional<std::size_t> ItemLinks::NextLastChild(const ItemTable& items, std::string_view key,
                                                    std::size_t from) const {
    const Links* links = Find(key);
    if (links == nullptr) {
        return std::nullopt;
    }
    std::optional<std::size_t> next;
    for (auto it = std::lower_bound(links->lastChildren.begin(), links->lastChildren.end(), from);
         it != links->lastChildren.end(); ++it) {
        if (IsPlaced(items[*it], key, kLastChild)) {
            next = *it;
            break;
        }
    }
    // The scan stops as soon as an entry can no longer beat the candidate, so a large set costs
    // little once one is found.
    for (auto it = links->reattached.lower_bound(from);
         it != links->reattached.end() && (!next || *it < *next); ++it) {
        if (IsPlaced(items[*it], key, kLastChild)) {
            next = *it;
            break;
        }
    }
    return next;
}

std::vector<std::size_t> ItemLinks::FirstSiblings(const ItemTable& items,
                                                  std::string_view key) const {
    std::vector<std::size_t> rows;
    // The list is in row order from the constructor, so the result is too; after `Reattach` for
    // this key it is empty.
    if (const Links* links = Find(key)) {
        for (const std::size_t row : links->firstSiblings) {
            if (IsPlaced(items[row], key, kFirstSibling)) {
                rows.push_back(row);
            }
        }
    }
    return rows;
}

void ItemLinks::Reattach(ItemTable& items, std::string_view key, const std::string& newParentKey) {
    const auto found = byParentKey_.find(key);
    // Returning before `operator[]` keeps a key with nothing to move from creating an empty entry
    // for `newParentKey`.
    if (found == byParentKey_.end() || found->second.firstSiblings.empty()) {
        return;
    }
    // Every row that still names `key` with "0" moves now, so the list is done with.
    const std::vector<std::size_t> siblings = std::move(found->second.firstSiblings);
    // A moved-from vector is valid but of unspecified contents, so it is cleared to be certain it
    // is empty.
    found->second.firstSiblings.clear();
    Links& target = byParentKey_[newParentKey]; // may rehash: `found` is not used below
    for (const std::size_t row : siblings) {
        if (IsPlaced(items[row], key, kFirstSibling)) {
            // The row now belongs to `newParentKey`, whose `lastChildren` was built before the
            // move; adding it to `reattached` is what lets `NextLastChild` find it.
            items.Relink(row, newParentKey, kLastChild);
            target.reattached.insert(row);
        }
    }
}

} // namespace kartotex
