/*
 * Builds paths from what the record stores and asks the disk about them, through stat, which
 * follows links, or lstat, which does not.
 */
#include "core/browse/ItemPath.h"

#include <sys/stat.h>

namespace kartotex {

char PathSeparatorOf(std::string_view location) {
    // "C:\Music" gives a backslash. A location with any "/", or with neither separator, gives "/".
    const bool windows = location.find('\\') != std::string_view::npos &&
                         location.find('/') == std::string_view::npos;
    return windows ? '\\' : '/';
}

std::string ItemPathOnMedium(const ItemView& item) {
    return ItemPathOnMedium(item.location(), item.actualName(), item.key() == ItemKey(0));
}

// For the location "/mnt/cd" and the name "a.mp3", the path is "/mnt/cd/a.mp3".
std::string ItemPathOnMedium(std::string_view location, std::string_view actualName, bool isRoot) {
    std::string path(location);
    if (isRoot) {
        return path;
    }
    const char separator = PathSeparatorOf(path);
    if (!path.empty() && path.back() != separator) {
        path += separator;
    }
    path += actualName;
    return path;
}

bool PathExists(const std::string& path) {
    struct stat status {};
    return !path.empty() && ::stat(path.c_str(), &status) == 0;
}

std::string ArchiveFileHolding(const std::string& path) {
    // Tries ever shorter leading parts. For "/media/a.zip/dir/x.txt" it stats "/media/a.zip/dir",
    // which is missing, then "/media/a.zip", a regular file, and returns that. The empty part
    // before a leading "/" is never tried.
    for (std::size_t slash = path.find_last_of('/'); slash != std::string::npos && slash > 0;
         slash = path.find_last_of('/', slash - 1)) {
        const std::string above = path.substr(0, slash);
        struct stat status {};
        if (::stat(above.c_str(), &status) == 0) {
            // A folder on the disk holds whatever lies below it: no archive is further up.
            return S_ISREG(status.st_mode) ? above : std::string();
        }
    }
    return {};
}

bool SendToFindsFile(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string::npos
                                      ? std::string_view(path)
                                      : std::string_view(path).substr(slash + 1);
    struct stat status {};
    // Because lstat is used, a link whose target is gone still counts as found.
    return !name.empty() && !name.starts_with('.') && ::lstat(path.c_str(), &status) == 0;
}

} // namespace kartotex
