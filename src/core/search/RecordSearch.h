#pragma once
// The search of the record in memory: the next hit in row order.

#include <cstddef>
#include <optional>

namespace kartotex {

class ItemMatcher;
class ItemTable;

// The first row from `fromRow` on that is a hit, deleted rows passed over; none when no row is.
std::optional<std::size_t> FindNextHit(const ItemTable& items, const ItemMatcher& matcher,
                                       std::size_t fromRow);

} // namespace kartotex
