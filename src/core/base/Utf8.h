#pragma once
// Walking UTF-8 text code point by code point.

#include <cstddef>
#include <string>
#include <string_view>

namespace kartotex {

inline constexpr char32_t kInvalidCodePoint = 0xFFFFFFFF;

// Decodes the code point at `pos` and moves `pos` past it. A malformed sequence yields
// kInvalidCodePoint and moves one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& pos);

void AppendUtf8(std::string& out, char32_t codePoint);

// Whether the text is sound UTF-8 throughout.
bool IsUtf8(std::string_view text);

} // namespace kartotex
