#pragma once
// The names udev gives a volume: links in /dev/disk/by-uuid and /dev/disk/by-label that point at
// its device. Anyone may read them, also where the device itself is readable by root alone.

#include <filesystem>
#include <string>
#include <string_view>

namespace kartotex {

// A link's name with udev's escapes ("\x20" for a blank, "\x2f" for "/") turned back into bytes.
std::string DecodeUdevName(std::string_view name);

// The decoded name of the first link in `folder` that leads to the same file as `device`; empty
// when none does or the folder cannot be read.
std::string NameOfLinkTo(const std::filesystem::path& folder, const std::filesystem::path& device);

} // namespace kartotex
