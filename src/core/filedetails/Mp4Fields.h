#pragma once
// The six fields of an MP4/M4A file's iTunes-style atoms (moov/udta/meta/ilst: ©nam, ©ART, ©alb,
// ©day, ©cmt, ©gen and gnre), read by the program itself through a window of its own, wherever
// the moov atom lies. Every atom's header is walked as TagLib walks it, so a file TagLib calls
// broken is declined and left to TagLib, as is one with several values of a field.

#include "core/filedetails/AudioTags.h"

#include <optional>

namespace kartotex {

class FileWindow;

// None when the reader declines the file.
std::optional<AudioTags> ReadMp4Fields(FileWindow& file);

} // namespace kartotex
