/*
 * Turns a stored location into a folder under the record root, then joins it with an item's name,
 * using one "/" only when the folder is not empty.
 */
#include "core/store/PathUnderRoot.h"

#include <algorithm>

namespace kartotex {

std::string FolderUnderRoot(std::string_view location, std::string_view rootLocation) {
    // A location not starting with the root's text is kept whole. Example: "D:\music\a\" under
    // root "D:\music" leaves "\a\", then "/a/", then "a".
    if (location.substr(0, rootLocation.size()) == rootLocation) {
        location.remove_prefix(rootLocation.size());
    }
    std::string folder(location);
    std::replace(folder.begin(), folder.end(), '\\', '/');
    const std::size_t first = folder.find_first_not_of('/');
    const std::size_t last = folder.find_last_not_of('/');
    // A location of slashes alone, or empty, gives the root's own folder.
    return first == std::string::npos ? std::string() : folder.substr(first, last - first + 1);
}

std::string PathUnderRoot(std::string_view location, std::string_view actualName,
                          std::string_view rootLocation) {
    const std::string folder = FolderUnderRoot(location, rootLocation);
    std::string path;
    path.reserve(folder.size() + 1 + actualName.size());
    AppendPathUnderRoot(path, folder, actualName);
    return path;
}

void AppendPathUnderRoot(std::string& path, std::string_view folder, std::string_view actualName) {
    path += folder;
    path += folder.empty() ? "" : "/";
    path += actualName;
}

} // namespace kartotex
