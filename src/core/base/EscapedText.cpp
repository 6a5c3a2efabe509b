#include "core/base/EscapedText.h"

#include "core/base/Utf8.h"

#include <array>
#include <optional>

namespace kartotex {
namespace {

constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

bool IsControl(char32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

// Room for the longest escape, "\u009f" or "\302\237".
using EscapeBuffer = std::array<char, 8>;

// What a code point becomes in one form of a text: itself (an empty escape), an escape, or
// nothing, when the form cannot hold it and the text takes another form.
using Escaped = std::optional<std::string_view>;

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

// Each UTF-8 byte of a control character as three octal digits, which no character after it
// can lengthen (as it could a hex escape).
std::string_view OctalEscape(EscapeBuffer& buffer, char32_t control) {
    std::size_t length = 0;
    const auto appendByte = [&](unsigned value) {
        buffer[length++] = '\\';
        buffer[length++] = static_cast<char>('0' + (value >> 6));
        buffer[length++] = static_cast<char>('0' + ((value >> 3) & 7));
        buffer[length++] = static_cast<char>('0' + (value & 7));
    };
    if (control < 0x80) {
        appendByte(control);
    } else { // a C1 control, two bytes
        appendByte(0xC0 | (control >> 6));
        appendByte(0x80 | (control & 0x3F));
    }
    return {buffer.data(), length};
}

// A text as it is stored, as long as it holds no control character.
Escaped PlainForm(char32_t cp, EscapeBuffer&) {
    return IsControl(cp) ? Escaped() : Escaped(std::string_view());
}

// A text between double quotes with the escapes of a C string.
Escaped QuotedForm(char32_t cp, EscapeBuffer& buffer) {
    switch (cp) {
    case '"':
        return "\\\"";
    case '\\':
        return "\\\\";
    case '\a':
        return "\\a";
    case '\b':
        return "\\b";
    case '\t':
        return "\\t";
    case '\n':
        return "\\n";
    case '\v':
        return "\\v";
    case '\f':
        return "\\f";
    case '\r':
        return "\\r";
    default:
        return IsControl(cp) ? OctalEscape(buffer, cp) : std::string_view();
    }
}

Escaped JsonForm(char32_t cp, EscapeBuffer& buffer) {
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

// Walks the text: plain runs are appended as they are, every code point `form` escapes is
// replaced by its escape. False, with part of the text appended, at the first code point the
// form cannot hold.
template <typename Form> bool AppendInForm(std::string& out, std::string_view utf8, Form form) {
    EscapeBuffer buffer;
    std::size_t plainFrom = 0;
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const std::size_t start = pos;
        const auto byte = static_cast<unsigned char>(utf8[pos]);
        // Printable ASCII but the two characters some form escapes: plain in every form.
        if (byte >= 0x20 && byte < 0x7F && byte != '\\' && byte != '"') {
            ++pos;
            continue;
        }
        // A well-formed pair from U+00A0 on (every Czech letter): no control, plain in every form.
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
        const Escaped replacement =
            cp == kInvalidCodePoint ? Escaped(kReplacementCharacter) : form(cp, buffer);
        if (!replacement) {
            return false;
        }
        if (!replacement->empty()) {
            out.append(utf8.substr(plainFrom, start - plainFrom));
            out.append(*replacement);
            plainFrom = pos;
        }
    }
    out.append(utf8.substr(plainFrom));
    return true;
}

} // namespace

void AppendPrintedText(std::string& out, std::string_view utf8) {
    const std::size_t start = out.size();
    if (!utf8.starts_with('"') && AppendInForm(out, utf8, PlainForm)) {
        return;
    }
    out.resize(start);
    out += '"';
    AppendInForm(out, utf8, QuotedForm);
    out += '"';
}

std::string PrintedForm(std::string_view utf8) {
    std::string printed;
    AppendPrintedText(printed, utf8);
    return printed;
}

void AppendJsonString(std::string& out, std::string_view utf8) {
    out += '"';
    AppendInForm(out, utf8, JsonForm);
    out += '"';
}

} // namespace kartotex
