#pragma once
// Columns of a list that show short values of known kinds (a size, a type) wide enough for their
// texts, and the list's window wide enough to show them.

#include <initializer_list>

class QTreeView;

namespace kartotex {

// Sizes `columns` of `view` to their texts (header included; Qt reads at most a thousand rows,
// so a long list costs no more than a short one) and widens the window, within its screen, until
// every column is seen whole. The last column may be stretched to the window's edge.
void FitColumns(QTreeView& view, std::initializer_list<int> columns);

} // namespace kartotex
