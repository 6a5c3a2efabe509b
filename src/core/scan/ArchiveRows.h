#pragma once
// An archive read as a folder: the rows of its entries, made under the archive's own row as the
// walk makes a folder's, so that they are ordinary rows of the record. Each folder of the
// archive gets a row, and each file the filter keeps; their locations continue the archive's
// path ("…/archiv.zip/složka/").

#include "core/archive/ArchiveTree.h"
#include "core/scan/ScanRows.h"
#include "core/scan/Schemes.h"

#include <cstddef>
#include <string>
#include <vector>

namespace kartotex {

// Where the rows go and what the walk keeps of them.
struct ArchiveRowsTarget {
    ScanRowPipeline& rows;
    std::size_t& nextRow; // the row the next entry gets; moved past the rows made
    const ScanFilter& filter;
    bool ignoreEmpty; // note the archive's folders that keep no file, as the walk notes its own
    std::vector<std::string>& emptyFolderKeys;
};

// Adds the rows of `tree` (finished) below the archive's row. `archivePath` is the archive's
// location followed by its name.
void AddArchiveRows(const ArchiveTree& tree, std::size_t archiveRow, const std::string& archivePath,
                    const ArchiveRowsTarget& target);

} // namespace kartotex
