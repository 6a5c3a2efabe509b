#pragma once
// The order in time of the date texts an item holds, for sorting and for searches by date.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kartotex {

// A number that orders date texts by the time they name: the day, month and year and the hours,
// minutes and seconds, read in that order from the runs of digits of the text (a missing clock is
// midnight). None when the text holds no whole date, or a number too large for its place.
std::optional<std::int64_t> DateTextOrder(std::string_view text);

} // namespace kartotex
