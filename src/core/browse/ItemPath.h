#pragma once
// Where a catalogued item lies on its medium, exactly as the scan stored it: no drive or mount
// point is mapped, so a record made elsewhere names paths that are simply not there.

#include "core/store/ItemTable.h"

#include <string>
#include <string_view>

namespace kartotex {

// The separator of a record's locations: "\\" in a record made on Windows, else "/".
char PathSeparatorOf(std::string_view location);

// The item's location followed by its actual name (a separator put between them when the
// location lacks one). The record root has no name of its own: its path is its location alone.
std::string ItemPathOnMedium(const ItemView& item);
std::string ItemPathOnMedium(std::string_view location, std::string_view actualName, bool isRoot);

// Something is there to be opened at `path` (a link counts when what it points to is there).
bool PathExists(const std::string& path);

// The archive on the disk that holds `path`, as a scan that read archives as folders stored it:
// the longest leading part of the path, ending before a "/", that is a regular file. Empty when
// none is (nor when the medium is not there). For a path whose record is not at hand; with the
// record, EnclosingArchive tells it from the tree.
std::string ArchiveFileHolding(const std::string& path);

// Send-to's look for a file: it is there (a link counts as itself) and not hidden, its name not
// beginning with ".".
bool SendToFindsFile(const std::string& path);

} // namespace kartotex
