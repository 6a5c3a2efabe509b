#include "core/store/Record.h"

#include "core/base/TextRules.h"

namespace kartotex {

bool Record::AddItem(CdItem item) {
    const bool topLevel = item.parentKey.empty() && item.relationship.empty();
    // A plain row number (kNone when unknown) rather than an optional: GCC 12 warns wrongly
    // about the optional in optimised builds.
    const std::size_t relative =
        topLevel ? ItemTree::kNone : items.FindItemRow(item.parentKey).value_or(ItemTree::kNone);
    const double relationship = LeadingNumber(item.relationship);
    const std::size_t row = items.Append(std::move(item));
    if (topLevel) {
        tree.AddRoot(row);
        return true;
    }
    if (tree.HasNode(relative)) {
        if (relationship == 4) {
            tree.AddLastChild(row, relative);
            return true;
        }
        if (relationship == 0 && items[row].relationship.find('0') != std::string::npos) {
            tree.AddFirstSibling(row, relative);
            return true;
        }
    }
    if (tree.HasNode(0) && row != 0) {
        tree.AddLastChild(row, 0);
    } else {
        tree.AddRoot(row);
    }
    return false;
}

void Record::Clear() {
    items.Clear();
    tree.Clear();
}

} // namespace kartotex
