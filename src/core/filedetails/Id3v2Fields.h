#pragma once
// The six fields of an MP3 file's ID3v2 tag (versions 2.2, 2.3 and 2.4), read by the program
// itself: it looks only at the frames of the six fields and reads through a window of its own,
// where TagLib makes an object of every frame. It gives the fields TagLib gives for the same tag;
// a tag it cannot be sure of (compressed or encrypted frames, several values in one frame, an APE
// tag at the end that TagLib would also read...) is declined and left to TagLib.

#include "core/filedetails/AudioTags.h"

#include <optional>

namespace kartotex {

class FileWindow;

// None when the reader declines the file.
std::optional<AudioTags> ReadId3v2Fields(FileWindow& file);

} // namespace kartotex
