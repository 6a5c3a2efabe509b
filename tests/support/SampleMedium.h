#pragma once
// A medium with every detail read, as a vfat stick mounted by a desktop gives them.

#include "core/medium/MediumIdentity.h"

#include <string>

namespace kartotex::test {

inline MediumIdentity SampleMedium(const std::string& label) {
    MediumIdentity medium;
    medium.label = label;
    medium.uuid = "1234-ABCD";
    medium.fileSystem = "vfat";
    medium.device = "/dev/sdb1";
    medium.mountPoint = "/media/eva/FOTKY";
    medium.totalBytes = 5500000;
    medium.freeBytes = 1024;
    medium.scanMoment = 1700000000; // 14.11.2023 22:13:20 UTC
    return medium;
}

} // namespace kartotex::test
