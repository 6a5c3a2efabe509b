#pragma once
// An update of a record from its medium: the user's own texts of the stored record carried over
// to the rows of a fresh scan, and what changed on the medium between the two scans.

#include "core/store/ItemTable.h"

#include <cstddef>
#include <vector>

namespace kartotex {

struct MovedItem {
    std::size_t storedRow = 0;
    std::size_t freshRow = 0;
};

struct RecordChanges {
    std::vector<std::size_t> added;   // rows of the fresh record, in row order
    std::vector<std::size_t> removed; // rows of the stored record, in row order
    std::vector<std::size_t> changed; // files of the fresh record whose size or date differ
    std::vector<MovedItem> moved;     // in the fresh record's row order

    bool Any() const {
        return !added.empty() || !removed.empty() || !changed.empty() || !moved.empty();
    }
};

// Gives every row of `fresh` the comment and display text of the row of `stored` at the same
// path under the record's root (a folder matching a folder, a file a file), or of the file it
// moved from: the one file that left of the same name, size and modification date, when exactly
// one such file left and one arrived. The roots (row 0) are left to the caller. Rows are found
// through hash maps, so the cost grows with the rows, never with their product.
RecordChanges CarryOverEdits(const ItemTable& stored, ItemTable& fresh);

} // namespace kartotex
