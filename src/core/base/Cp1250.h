#pragma once
// The Windows-1250 code page of the catalogue files. Texts are UTF-8 in memory and one byte per
// character on disk; this is the only place where the two meet.

#include <cstddef>
#include <string>
#include <string_view>

namespace kartotex {

// Bytes of the code page to UTF-8. Every byte decodes; the five bytes the code page leaves
// undefined become the C1 control characters of the same value, so they survive a round trip.
std::string DecodeCp1250(std::string_view bytes);

// UTF-8 to bytes of the code page. A character the code page lacks becomes "?", and so do the
// two letters whose bytes separate the fields of the data file (U+0163 and U+02D9), so no text
// can break an item. Malformed UTF-8 bytes also become "?".
std::string EncodeCp1250(std::string_view utf8);

// EncodeCp1250 appending to `out`, for writers of large files.
void AppendCp1250(std::string& out, std::string_view utf8);

// The number of bytes EncodeCp1250 gives for the text, without building it.
std::size_t Cp1250Length(std::string_view utf8);

} // namespace kartotex
