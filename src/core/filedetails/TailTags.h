#pragma once
// The tags TagLib also looks for at the end of a file (ID3v1, APE), found where it looks for them,
// so that the program's own readers leave a file holding one of them to TagLib, which reads them
// after the file's main tag.

#include <optional>

namespace kartotex {

class FileWindow;

// Whether an ID3v1 tag ends the file; none for a file too short to tell.
std::optional<bool> EndsWithId3v1(FileWindow& file);

// Whether an APE tag ends the file, or comes just before its ID3v1 tag; none when unsure.
std::optional<bool> EndsWithApeTag(FileWindow& file);

} // namespace kartotex
