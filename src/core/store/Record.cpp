#include "core/store/Record.h"

#include "core/base/TextRules.h"

#include <string_view>

namespace kartotex {
namespace {

enum class Placement { TopLevel, LastChild, FirstSibling, Unknown };

// Where a node goes by its stated parent key and relationship, the node it is placed against
// not yet looked up.
Placement StatedPlacement(std::string_view parentKey, std::string_view relationship) {
    if (parentKey.empty() && relationship.empty()) {
        return Placement::TopLevel;
    }
    // The two a scan writes are told apart without reading a number.
    const double number = relationship == kLastChild      ? 4
                          : relationship == kFirstSibling ? 0
                                                          : LeadingNumber(relationship);
    if (number == 4) {
        return Placement::LastChild;
    }
    if (number == 0 && relationship.find('0') != std::string_view::npos) {
        return Placement::FirstSibling;
    }
    return Placement::Unknown;
}

} // namespace

bool Record::AddItem(const CdItem& item) {
    return PlaceRow(items.Append(item));
}

bool Record::AddDecodedItem(const DecodedItem& item) {
    return PlaceRow(items.AppendDecoded(item));
}

bool Record::AddItemThatHangsTogether(const CdItem& item) {
    if (item.key.empty() || items.FindItemRow(item.key)) {
        return false;
    }
    const Placement placement = StatedPlacement(item.parentKey, item.relationship);
    // Every row added has its node, so a parent key found among the rows names a node.
    if (placement == Placement::Unknown ||
        (placement != Placement::TopLevel && !items.FindItemRow(item.parentKey))) {
        return false;
    }
    return AddItem(item);
}

bool Record::PlaceRow(std::size_t row) {
    const ItemView item = items[row];
    const Placement placement = StatedPlacement(item.parentKey(), item.relationship());
    if (placement == Placement::TopLevel) {
        tree.AddRoot(row);
        return true;
    }
    // A plain row number (kNone when unknown) rather than an optional: GCC 12 warns wrongly
    // about the optional in optimised builds. A parent key naming the row itself finds no node,
    // since the row has none yet.
    const std::size_t relative = items.FindItemRow(item.parentKey()).value_or(ItemTree::kNone);
    if (tree.HasNode(relative)) {
        if (placement == Placement::LastChild) {
            tree.AddLastChild(row, relative);
            return true;
        }
        if (placement == Placement::FirstSibling) {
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
