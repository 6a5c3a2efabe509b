#pragma once
// The details of a photo read through exiv2 from the head of the file's bytes: the EXIF date
// taken, the camera's maker and model, and the pixel size.

#include "core/filedetails/MediaDetails.h"

#include <cstddef>
#include <string_view>

namespace kartotex {

// How much of a photo's head is read: EXIF lies in the first segments of a JPEG (at most 64 KiB)
// and in the first directories of a TIFF-like raw file.
inline constexpr std::size_t kPhotoHeadBytes = 1024 * 1024;

bool IsPhotoFileName(std::string_view name);

// The details found in `head`, the first bytes of a photo (`headOnly`: the file goes on);
// Unreadable when exiv2 does not know the format or finds it broken, with what it read before.
// A file that goes on past the head is not broken for pointing there when something was read.
DetailsReadResult PhotoDetailsOf(std::string_view head, bool headOnly = false);

// EXIF's "YYYY:MM:DD hh:mm:ss" as "YYYY-MM-DD hh:mm:ss"; empty when it is not a date.
std::string TakenText(std::string_view exifDate);

} // namespace kartotex
