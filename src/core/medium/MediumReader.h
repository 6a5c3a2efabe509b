#pragma once
// The identity and space of the volume holding a scanned place. The mount comes from mountinfo
// and the space from statvfs; the label and UUID from the device's superblock where the device
// can be read, else from udev's links to it. Whatever cannot be read stays empty: a folder in a
// container or on a network share still scans.

#include "core/medium/MediumIdentity.h"

#include <cstdint>
#include <filesystem>

namespace kartotex {

// Where the reader looks; tests point these at files of their own.
struct MediumSources {
    std::filesystem::path mountInfo = "/proc/self/mountinfo";
    std::filesystem::path diskLinks = "/dev/disk"; // holding by-uuid/ and by-label/
};

MediumIdentity ReadMediumIdentity(const std::filesystem::path& place, std::int64_t scanMoment,
                                  const MediumSources& sources = {});

} // namespace kartotex
