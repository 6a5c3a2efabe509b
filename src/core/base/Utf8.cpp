/*
 * Decodes, checks and encodes UTF-8 one code point at a time. NextCodePoint reads a sequence by
 * its lead byte and rejects truncated, overlong, surrogate and out-of-range forms. On such a form
 * it returns kInvalidCodePoint after moving a single byte, so a caller can step past bad bytes and
 * go on. IsUtf8 walks a whole text with it, and AppendUtf8 writes the reverse encoding.
 */
#include "core/base/Utf8.h"

namespace kartotex {

// The caller must keep pos below text.size(), because the lead byte is read without a check.
char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t length = 0;
    char32_t value = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
    } else {
        ++pos;
        return kInvalidCodePoint;
    }
    // A sequence cut off by the end of the text counts as malformed, like a missing continuation
    // byte.
    if (pos + length > text.size()) {
        ++pos;
        return kInvalidCodePoint;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(pos + i) & 0xC0) != 0x80) {
            ++pos;
            return kInvalidCodePoint;
        }
        value = (value << 6) | (byte(pos + i) & 0x3F);
    }
    // The table is indexed by length and holds the least value each length may carry. So C0 80,
    // which decodes to 0, is rejected as overlong, while C3 A9 gives 0xE9 and passes.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++pos;
        return kInvalidCodePoint;
    }
    pos += length;
    return value;
}

bool IsUtf8(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            ++pos;
        } else if (NextCodePoint(text, pos) == kInvalidCodePoint) {
            return false;
        }
    }
    return true;
}

// The shortest form is chosen by range, so 0xE9 becomes the two bytes C3 A9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace kartotex
