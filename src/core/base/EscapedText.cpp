#include "core/base/EscapedText.h"

#include "core/base/Utf8.h"

#include <array>

namespace kartotex {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

bool IsControl(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

// Room for the longest escape, "\u009f".
using EscapeBuffer = std::array<char, 8>;

// `lead` followed by the code point in `digits` lower-case hex digits.
std::string_view HexEscape(EscapeBuffer& buffer, std::string_view lead, char32_t cp,
                           std::size_t digits) {
    static constexpr char kHexDigits[] = "0123456789abcdef";
    lead.copy(buffer.data(), lead.size());
    for (std::size_t i = 0; i < digits; ++i) {
        buffer[lead.size() + digits - 1 - i] = kHexDigits[(cp >> (4 * i)) & 0xF];
    }
    return {buffer.data(), lead.size() + digits};
}

std::string_view PrintedEscape(char32_t cp, EscapeBuffer& buffer) {
    switch (cp) {
    case '\\':
        return "\\\\";
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    case 0x1B:
        return "\\e";
    default:
        return IsControl(cp) ? HexEscape(buffer, "\\x", cp, 2) : std::string_view();
    }
}

std::string_view JsonEscape(char32_t cp, EscapeBuffer& buffer) {
    switch (cp) {
    case '"':
        return "\\\"";
    case '\\':
        return "\\\\";
    case '\n':
        return "\\n";
    case '\r':
        return "\\r";
    case '\t':
        return "\\t";
    case '\b':
        return "\\b";
    case '\f':
        return "\\f";
    default:
        return IsControl(cp) ? HexEscape(buffer, "\\u", cp, 4) : std::string_view();
    }
}

// Walks the text: plain runs are appended as they are, every code point `escape` names is
// replaced by its escape.
template <typename Escape>
void AppendEscaped(std::string& out, std::string_view utf8, Escape escape) {
    EscapeBuffer buffer;
    std::size_t plainFrom = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::size_t start = pos;
        const auto byte = static_cast<unsigned char>(utf8[pos]);
        // Printable ASCII but the two characters some escape names: plain in both forms.
        if (byte >= 0x20 && byte < 0x7F && byte != '\\' && byte != '"') {
            ++pos;
            continue;
        }
        // A well-formed pair from U+00A0 on (every Czech letter): no control, plain in both.
        if (byte >= 0xC2 && byte <= 0xDF && pos + 1 < utf8.size() &&
            (static_cast<unsigned char>(utf8[pos + 1]) & 0xC0) == 0x80 &&
            (byte > 0xC2 || static_cast<unsigned char>(utf8[pos + 1]) >= 0xA0)) {
            pos += 2;
            continue;
        }
        char32_t cp = byte;
        if (byte < 0x80) {
            ++pos;
        } else {
            cp = NextCodePoint(utf8, pos);
        }
        const std::string_view replacement =
            cp == kInvalidCodePoint ? kReplacementCharacter : escape(cp, buffer);
        if (!replacement.empty()) {
            out.append(utf8.substr(plainFrom, start - plainFrom));
            out.append(replacement);
            plainFrom = pos;
        }
    }
    out.append(utf8.substr(plainFrom));
}

} // namespace

void AppendPrintedText(std::string& out, std::string_view utf8) {
    AppendEscaped(out, utf8, PrintedEscape);
}

void AppendJsonString(std::string& out, std::string_view utf8) {
    out += '"';
    AppendEscaped(out, utf8, JsonEscape);
    out += '"';
}

} // namespace kartotex
