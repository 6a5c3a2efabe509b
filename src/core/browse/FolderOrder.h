#pragma once
// The orders a click on a column header of the folder list gives its entries.

#include "core/browse/FolderNavigation.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace kartotex {

enum class FolderColumn { Name, Size, Created, Accessed, Modified };

// A date text as the scan writes it ("3.1.2026 01:02:03", or "3.1.2026" at midnight) as a
// number that orders like the moment it names; -1 for an empty or unreadable text.
std::int64_t DateOrderValue(std::string_view text);

// Whether the name at position `a` of the entries sorts before the one at `b`. Names follow
// the user's language, which the caller's collation knows.
using NameLess = std::function<bool(std::size_t a, std::size_t b)>;

// The positions of `entries` in their new order: ".." first, then the folders, then the files,
// each group by the column (equal values by name, then as they stood). Descending reverses the
// order within the groups only, so folders stay above files.
std::vector<std::size_t> FolderListOrder(const std::vector<FolderEntry>& entries,
                                         FolderColumn column, bool descending,
                                         const NameLess& nameLess);

} // namespace kartotex
