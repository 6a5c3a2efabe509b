#pragma once
// Texts and numbers of tag fields read as TagLib reads them, for the program's own readers of the
// common formats, so that a field holds the same text whichever reader found it. Where TagLib's
// answer is not plain (malformed text, a number after blanks or a sign) the answer is none and the
// reader leaves the file to TagLib.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kartotex {

// The encodings an ID3v2 text names by its first byte, 0 to 3.
enum class TextEncoding { Latin1, Utf16WithBom, Utf16BigEndian, Utf8 };

// Appends the text of `bytes` as UTF-8, up to its first NUL as TagLib's texts end there; false
// when the bytes are malformed in the encoding (a UTF-16 text without its byte order mark, a lone
// surrogate, a bad UTF-8 sequence). A UTF-16 text of an odd length loses its last byte.
bool AppendDecoded(std::string& out, std::string_view bytes, TextEncoding encoding);

struct TagNumber {
    long value = 0;     // the digits the text begins with; 0 without any
    bool whole = false; // the text is those digits and nothing else
};

// The number a UTF-8 text begins with; none when a blank or a sign comes first (which TagLib
// skips or takes), or more than 9 digits (which TagLib's int cannot hold).
std::optional<TagNumber> ReadTagNumber(std::string_view utf8);

// The year as a record keeps it: empty for 0.
std::string YearText(long year);

// The name of an ID3v1 genre number as TagLib names it; empty for an unknown number.
std::string GenreName(long number);

} // namespace kartotex
