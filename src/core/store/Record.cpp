#include "core/store/Record.h"

#include "core/base/TextRules.h"

#include <string_view>

namespace kartotex {

bool Record::AddItem(const CdItem& item) {
    return PlaceRow(items.Append(item));
}

bool Record::AddDecodedItem(const DecodedItem& item) {
    return PlaceRow(items.AppendDecoded(item));
}

bool Record::PlaceRow(std::size_t row) {
    const ItemView item = items[row];
    const bool topLevel = item.parentKey().empty() && item.relationship().empty();
    // A plain row number (kNone when unknown) rather than an optional: GCC 12 warns wrongly
    // about the optional in optimised builds. A parent key naming the row itself finds no node,
    // since the row has none yet.
    const std::size_t relative =
        topLevel ? ItemTree::kNone : items.FindItemRow(item.parentKey()).value_or(ItemTree::kNone);
    if (topLevel) {
        tree.AddRoot(row);
        return true;
    }
    if (tree.HasNode(relative)) {
        // The two a scan writes are told apart without reading a number.
        const std::string_view stated = item.relationship();
        const double relationship = stated == kLastChild      ? 4
                                    : stated == kFirstSibling ? 0
                                                              : LeadingNumber(stated);
        if (relationship == 4) {
            tree.AddLastChild(row, relative);
            return true;
        }
        if (relationship == 0 && stated.find('0') != std::string_view::npos) {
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
