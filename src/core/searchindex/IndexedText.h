#pragma once
// What the search index holds of an item, and how a search asks it: the item's name and comment
// lowered with the program's own rule, and the literals of a query split into the three-character
// pieces the index keeps.

#include "core/store/CdItemFormat.h"

#include <string>
#include <string_view>
#include <vector>

namespace kartotex {

// The item's name and comment (bytes of the code page) lowered as a search lowers them, in
// UTF-8, one line each. Every lowered literal a hit holds in its name or comment is in it.
std::string IndexedTextOf(const StoredItem& item);

// The full-text query that finds every row holding each literal (lowered UTF-8): each
// three-character piece of each literal as a quoted term, all of them required. Literals of
// fewer than three characters narrow nothing and are left out; empty when none is left.
std::string TrigramQueryOf(const std::vector<std::string>& literals);

} // namespace kartotex
