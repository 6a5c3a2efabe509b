#pragma once
// Where an item lies under its record's root, the same whichever place the medium was scanned
// from and whichever separator the record uses: folders joined by "/", no "/" at either end.

#include <string>
#include <string_view>

namespace kartotex {

// The folder a location names under the root's location; empty for the root's own folder.
std::string FolderUnderRoot(std::string_view location, std::string_view rootLocation);

// The item's path under the root: its folder there and its actual name.
std::string PathUnderRoot(std::string_view location, std::string_view actualName,
                          std::string_view rootLocation);

// Appends to `path` the path of an item of that folder under the root (FolderUnderRoot).
void AppendPathUnderRoot(std::string& path, std::string_view folder, std::string_view actualName);

} // namespace kartotex
