#pragma once
// The six fields of the Vorbis comments of FLAC (its VORBIS_COMMENT block), Ogg Vorbis and Opus
// (the comment packet, across as many Ogg pages as it spans), read by the program itself through a
// window of its own. They are what TagLib gives for the same file; a file TagLib would read
// otherwise (an ID3 tag beside the comments, a broken stream that TagLib calls unreadable, several
// values of one field) is declined and left to TagLib.

#include "core/filedetails/AudioTags.h"

#include <optional>

namespace kartotex {

class FileWindow;

enum class OggCodec { Vorbis, Opus };

// None when the reader declines the file.
std::optional<AudioTags> ReadFlacFields(FileWindow& file);
std::optional<AudioTags> ReadOggFields(FileWindow& file, OggCodec codec);

} // namespace kartotex
