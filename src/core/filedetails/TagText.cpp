/*
 * Turns tag field bytes into UTF-8 and numbers the way TagLib reads them, so that the program's
 * own ID3v2 and MP4 readers match TagLib. AppendDecoded handles the four ID3v2 encodings, with
 * UTF-16 going through AppendUtf16. ReadTagNumber reads the leading digits of a decoded text.
 * YearText and GenreName turn numbers into the texts a record keeps.
 */
#include "core/filedetails/TagText.h"

#include "core/base/Utf8.h"

#include <taglib/id3v1genres.h>

#include <array>

namespace kartotex {
namespace {

bool IsSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

bool AppendUtf16(std::string& out, std::string_view bytes, bool bigEndian) {
    // Integer division drops a last odd byte.
    const std::size_t units = bytes.size() / 2;
    for (std::size_t at = 0; at < units; ++at) {
        const auto byte = [&](std::size_t i) {
            return static_cast<char32_t>(static_cast<unsigned char>(bytes[i]));
        };
        const auto unitAt = [&](std::size_t i) {
            return bigEndian ? (byte(2 * i) << 8) | byte(2 * i + 1)
                             : (byte(2 * i + 1) << 8) | byte(2 * i);
        };
        const char32_t unit = unitAt(at);
        // A NUL unit ends the text; whatever follows is not checked.
        if (unit == 0) {
            break;
        }
        if (!IsSurrogate(unit)) {
            AppendUtf8(out, unit);
            continue;
        }
        // A low surrogate first, or a high surrogate in the last unit, is a lone surrogate.
        if (unit >= 0xDC00 || at + 1 >= units) {
            return false;
        }
        const char32_t low = unitAt(++at);
        if (low < 0xDC00 || low > 0xDFFF) {
            return false;
        }
        // For example, D83D followed by DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
        AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
    }
    return true;
}

// The characters C's wcstol skips before a number; the Unicode ones are there to be safe.
bool IsBlankBeforeNumber(char32_t c) {
    return c == ' ' || (c >= '\t' && c <= '\r') || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

} // namespace

bool AppendDecoded(std::string& out, std::string_view bytes, TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Latin1:
        // Each byte becomes the code point of the same value, so this case never fails; the text
        // stops at the first NUL.
        for (const char byte : bytes.substr(0, bytes.find('\0'))) {
            AppendUtf8(out, static_cast<unsigned char>(byte));
        }
        return true;
    case TextEncoding::Utf8:
        // Malformed anywhere, TagLib's text is empty; else it ends at its first NUL.
        if (!IsUtf8(bytes)) {
            return false;
        }
        out.append(bytes.substr(0, bytes.find('\0')));
        return true;
    case TextEncoding::Utf16BigEndian:
        return AppendUtf16(out, bytes, true);
    case TextEncoding::Utf16WithBom:
        // Fewer than two bytes leave no room for a byte order mark.
        if (bytes.size() < 2) {
            return false;
        }
        if (bytes.starts_with("\xFE\xFF")) {
            return AppendUtf16(out, bytes.substr(2), true);
        }
        if (bytes.starts_with("\xFF\xFE")) {
            return AppendUtf16(out, bytes.substr(2), false);
        }
        return false;
    }
    return false;
}

std::optional<TagNumber> ReadTagNumber(std::string_view utf8) {
    if (utf8.empty()) {
        return TagNumber{};
    }
    std::size_t at = 0;
    // The first code point is decoded whole, so multi-byte blanks such as U+00A0 are caught as
    // well as ASCII ones.
    const char32_t first = NextCodePoint(utf8, at);
    if (first == '+' || first == '-' || IsBlankBeforeNumber(first)) {
        return std::nullopt;
    }
    TagNumber number;
    std::size_t digits = 0;
    // Only ASCII digits from the start count. A tenth digit returns none, so 999999999 is the
    // largest value taken.
    while (digits < utf8.size() && utf8[digits] >= '0' && utf8[digits] <= '9') {
        if (digits == 9) {
            return std::nullopt;
        }
        number.value = number.value * 10 + (utf8[digits] - '0');
        ++digits;
    }
    // "2004" gives 2004 and whole; "2004-05-01" gives 2004, not whole; "abc" gives 0, not whole.
    number.whole = digits > 0 && digits == utf8.size();
    return number;
}

std::string YearText(long year) {
    // A value of 0, from no digits or from "0000", leaves the year empty.
    return year == 0 ? std::string() : std::to_string(year);
}

std::string GenreName(long number) {
    // Numbers outside 0 to 255 give an empty name without calling TagLib.
    return number < 0 || number > 255 ? std::string()
                                      : TagLib::ID3v1::genre(static_cast<int>(number)).to8Bit(true);
}

} // namespace kartotex
