#pragma once
// The record in memory: its item rows and its tree, which a load or a scan builds together.

#include "core/store/ItemTable.h"
#include "core/store/ItemTree.h"

namespace kartotex {

struct Record {
    ItemTable items;
    ItemTree tree;

    // Appends the item and adds its node. An item without parent key and relationship is a
    // top-level node (the record root). Otherwise the node is placed relative to the row the
    // parent key names, as the relationship says. Returns false when the item could not be
    // placed as stated (its parent key names no node, or its relationship is neither 4 nor 0):
    // the node then goes last under the record root.
    bool AddItem(const CdItem& item);
    // The same for an item read from the data file (ItemTable::AppendDecoded).
    bool AddDecodedItem(const DecodedItem& item);
    // Adds the item only when a load would place it as stated and find it by its key: its key
    // is new and not empty, and it is top-level or its parent key names a row already added
    // with the relationship 4 or 0. A record built of such items loads again without damage.
    bool AddItemThatHangsTogether(const CdItem& item);

    void Clear();

  private:
    bool PlaceRow(std::size_t row);
};

} // namespace kartotex
