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

// DecodeCp1250 written to `out`, which has room for 3 bytes per byte of the input; returns the
// number of bytes written.
std::size_t DecodeCp1250Into(std::string_view bytes, char* out);

// UTF-8 to bytes of the code page. A character the code page lacks becomes "?", and so do
// malformed UTF-8 bytes.
std::string EncodeCp1250(std::string_view utf8);

// A field of the data file appended to `out`: EncodeCp1250, except that the two letters whose
// bytes separate the fields (U+0163 and U+02D9) become "?" too, so no text can break an item.
void AppendCp1250Field(std::string& out, std::string_view utf8);

// The same written at `out`, which has room for utf8.size() bytes (never more are written);
// returns the end of what was written. For writers of large blocks, which make no string.
char* WriteCp1250Field(char* out, std::string_view utf8);

// The number of bytes EncodeCp1250 gives for the text, without building it.
std::size_t Cp1250Length(std::string_view utf8);

// Whether the text is well-formed UTF-8 that the code page holds character for character, so
// that it reads back exactly as it was written.
bool Cp1250HoldsExactly(std::string_view utf8);

// The same for a field of the data file, which cannot hold the two separator letters either.
bool Cp1250FieldHoldsExactly(std::string_view utf8);

// Bytes that are not UTF-8 taken as bytes of the code page; UTF-8 as it is. Names made on
// systems that wrote them in the code page read as their authors wrote them.
std::string Utf8OrCp1250(std::string_view bytes);

} // namespace kartotex
