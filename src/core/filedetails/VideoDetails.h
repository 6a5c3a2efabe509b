#pragma once
// The details of a video read through libmediainfo: how long it plays and its pixel size. The
// library reads the container's headers from bytes the program feeds it from a descriptor of its
// own, so it never opens a path itself.

#include "core/filedetails/MediaDetails.h"

#include <cstdint>
#include <string_view>

namespace kartotex {

// A crafted container can send the reader back and forth; these bound what one file costs.
inline constexpr std::uint64_t kVideoBytesRead = 8 * 1024 * 1024;
inline constexpr int kVideoJumps = 32;
// A reader stuck longer than this on one file is stopped (VideoReader).
inline constexpr int kVideoSecondsAllowed = 5;

bool IsVideoFileName(std::string_view name);

// The details of the open regular file `fd` (left open), read in this process; Unreadable when the
// format is unknown or broken. Only VideoReader's child calls it, since the library can loop for
// ever on a crafted container.
DetailsReadResult ParseVideoDetails(int fd);

} // namespace kartotex
