#pragma once
// The label, UUID and type a volume's superblock gives, read with libblkid from a block device
// or from an image file, without mounting it.

#include <filesystem>
#include <optional>
#include <string>

namespace kartotex {

struct ProbedVolume {
    std::string label; // bytes as stored, trailing blanks dropped; empty when it has none
    std::string uuid;
    std::string fileSystem;
};

// Nothing when the path is neither a block device nor a regular file, cannot be opened (a disk
// that only root may read) or holds no file system libblkid knows.
std::optional<ProbedVolume> ProbeVolume(const std::filesystem::path& deviceOrImage);

} // namespace kartotex
