#pragma once
// What a scan learns of the medium it walked: which volume it is and how full it was. Every field
// may be empty, as a folder in a container or on a network share tells little of its volume.

#include <cstdint>
#include <optional>
#include <string>

namespace kartotex {

struct MediumIdentity {
    std::string label;      // bytes as read: may be non-UTF-8 or hold control characters
    std::string uuid;       // as the file system gives it, e.g. "1234-ABCD" for vfat
    std::string fileSystem; // "ext4", "vfat", "iso9660"...
    std::string device;     // "/dev/sdb1"
    std::string mountPoint; // "/media/x/DISK"
    std::optional<std::uint64_t> totalBytes;
    std::optional<std::uint64_t> freeBytes;
    std::int64_t scanMoment = 0; // seconds since the epoch, UTC
};

} // namespace kartotex
