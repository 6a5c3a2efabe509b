#pragma once
// A text read from inside a file as a record keeps it.

#include <string>

namespace kartotex {

// A text longer than this is cut: a crafted file may hold megabytes in one field.
inline constexpr std::size_t kLongestDetailText = 1024;

// `utf8` cut at a character's start when too long, control characters as blanks, no trailing
// blanks.
std::string DetailText(std::string utf8);

// The same, passed through the code page of the catalogue as every stored text is, so that a
// character the code page lacks reads as "?" wherever the text is shown.
std::string StoredDetailText(std::string utf8);

} // namespace kartotex
