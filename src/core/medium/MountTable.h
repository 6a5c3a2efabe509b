#pragma once
// The mounts the kernel lists in /proc/self/mountinfo, and the one that holds a given path.

#include <optional>
#include <string>
#include <string_view>

namespace kartotex {

struct Mount {
    std::string mountPoint;
    std::string device; // the mount source: "/dev/sdb1", or "tmpfs", "server:/share"...
    std::string fileSystem;
};

// One line of mountinfo, its octal escapes ("\040" for a space) decoded; nothing for a line of
// another form.
std::optional<Mount> ParseMountInfoLine(std::string_view line);

// The mount holding `realPath` (a path with its links resolved): the one with the longest mount
// point containing it, the last listed where mounts are stacked on one point, as that one is seen.
std::optional<Mount> FindMountHolding(std::string_view mountInfo, std::string_view realPath);

} // namespace kartotex
