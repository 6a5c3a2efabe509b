/*
 * Case-insensitive comparison and number reading for UTF-8 text. LowerCase lowers ASCII byte by
 * byte and decodes other bytes into code points. It lowers only Latin-1, Latin Extended-A, Greek
 * and Cyrillic capitals, by fixed offsets, and copies bytes that do not decode unchanged. The
 * comparisons build on it. LeadingNumber reads a decimal number at the start of text, ignoring
 * blanks, and the whole-number helpers clamp doubles or check them against the int64 range.
 */
#include "core/base/TextRules.h"

#include "core/base/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace kartotex {
namespace {

// 2^63, the first double beyond INT64_MAX.
constexpr double kBeyondInt64 = 9223372036854775808.0;

// Maps one capital to its small letter by arithmetic over fixed ranges; any other code point is
// returned unchanged.
char32_t LowerCodePoint(char32_t cp) {
    if (cp >= 'A' && cp <= 'Z') {
        return cp + 32;
    }
    if (cp < 0xC0) {
        return cp;
    }
    // These capitals sit 32 below their small letters, skipping the multiplication sign 0xD7 and
    // the unassigned Greek 0x3A2; for example 0x41A lowers to 0x43A.
    if ((cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) || (cp >= 0x391 && cp <= 0x3AB && cp != 0x3A2) ||
        (cp >= 0x410 && cp <= 0x42F)) {
        return cp + 32;
    }
    if (cp >= 0x400 && cp <= 0x40F) {
        // These Cyrillic capitals sit 80 below their small letters: 0x401 lowers to 0x451.
        return cp + 80;
    }
    // Latin Extended-A pairs capitals and small letters; the pairs start on an even code point
    // except in the two runs 0x139-0x148 and 0x179-0x17E.
    if ((cp >= 0x100 && cp <= 0x137) || (cp >= 0x14A && cp <= 0x177)) {
        return cp % 2 == 0 ? cp + 1 : cp;
    }
    if ((cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E)) {
        // In these runs the capital is odd: 0x141 lowers to 0x142, and 0x142 stays.
        return cp % 2 == 1 ? cp + 1 : cp;
    }
    if (cp == 0x178) {
        // The one capital of these ranges whose small letter lies back in Latin-1.
        return 0xFF;
    }
    return cp;
}

} // namespace

std::string LowerCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80) {
            out.push_back(static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + 32 : byte));
            ++pos;
            continue;
        }
        const std::size_t start = pos;
        const char32_t cp = NextCodePoint(text, pos);
        if (cp == kInvalidCodePoint) {
            // Bytes that do not decode are copied as they are, so text in another encoding keeps
            // its bytes and still compares byte for byte.
            out.append(text.substr(start, pos - start));
        } else {
            AppendUtf8(out, LowerCodePoint(cp));
        }
    }
    return out;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // Both sides are lowered in full, so letters outside the listed ranges match only when
    // identical.
    return LowerCase(a) == LowerCase(b);
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view tail) {
    if (!IsAscii(tail)) {
        return std::string_view(LowerCase(text)).ends_with(LowerCase(tail));
    }
    // No letter outside ASCII lowers to an ASCII one, so an ASCII tail is matched on the last
    // bytes of the text alone, without lowering a copy of it for every file name.
    if (text.size() < tail.size()) {
        return false;
    }
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return std::equal(tail.begin(), tail.end(),
                      text.end() - static_cast<std::ptrdiff_t>(tail.size()),
                      [&](char a, char b) { return lower(a) == lower(b); });
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view head) {
    return std::string_view(LowerCase(text)).starts_with(LowerCase(head));
}

double LeadingNumber(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (const char c : text) {
        // Blanks are dropped everywhere, not just at the ends: "1 234" reads as 1234.
        if (c != ' ' && c != '\t' && c != '\n') {
            s.push_back(c);
        }
    }
    const auto isDigit = [&](std::size_t i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; };
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        ++i;
    }
    const std::size_t digitsStart = i;
    while (isDigit(i)) {
        ++i;
    }
    bool anyDigits = i > digitsStart;
    // A point counts only with a digit after it: "5." reads 5, and "-.5" reads -0.5.
    if (i < s.size() && s[i] == '.' && isDigit(i + 1)) {
        i += 1;
        while (isDigit(i)) {
            ++i;
        }
        anyDigits = true;
    }
    if (!anyDigits) {
        return 0;
    }
    std::string number = s.substr(0, i);
    // D marks an exponent like E and is rewritten as e for from_chars: "1.5D3" becomes "1.5e3",
    // 1500. An exponent without digits is left off, so "2E" reads 2.
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            ++j;
        }
        if (isDigit(j)) {
            while (isDigit(j)) {
                ++j;
            }
            number += 'e';
            number += s.substr(i + 1, j - i - 1);
        }
    }
    // from_chars reads the full stop whatever the C library's locale (strtod would stop at it
    // under a locale with a decimal comma); it takes no plus sign. Out of range reads as 0.
    const std::size_t start = number.front() == '+' ? 1 : 0;
    double value = 0;
    const std::from_chars_result read =
        std::from_chars(number.data() + start, number.data() + number.size(), value);
    return read.ec == std::errc() && std::isfinite(value) ? value : 0;
}

std::int64_t ClampedWholeNumber(double value) {
    // Negatives, zero, NaN and infinities give 0; from 2^63 up gives INT64_MAX; anything else is
    // floored, so 3.9 gives 3.
    if (!std::isfinite(value) || value <= 0) {
        return 0;
    }
    return value >= kBeyondInt64 ? INT64_MAX : static_cast<std::int64_t>(std::floor(value));
}

std::uint64_t SizeFieldValue(std::string_view field) {
    // Nearly every stored size is nothing but digits, too few to overflow: read in one pass.
    if (!field.empty() && field.size() < 20) {
        std::uint64_t value = 0;
        bool digitsOnly = true;
        for (const char digit : field) {
            digitsOnly = digitsOnly && digit >= '0' && digit <= '9';
            value = value * 10 + static_cast<unsigned char>(digit - '0');
        }
        if (digitsOnly) {
            return value;
        }
    }
    const std::size_t first = field.find_first_not_of(" \t");
    const std::size_t last = field.find_last_not_of(" \t");
    const std::string_view digits = first == std::string_view::npos
                                        ? field.substr(0, 0)
                                        : field.substr(first, last - first + 1);
    // Signs, points or inner blanks fall back to LeadingNumber: "12.7" gives 12, and "-5" gives 0.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return static_cast<std::uint64_t>(ClampedWholeNumber(LeadingNumber(field)));
    }
    std::uint64_t value = 0;
    for (const char digit : digits) {
        // Only runs of 20 or more digits reach here; a value beyond UINT64_MAX stops at it instead
        // of wrapping.
        if (__builtin_mul_overflow(value, 10u, &value) ||
            __builtin_add_overflow(value, static_cast<unsigned>(digit - '0'), &value)) {
            return UINT64_MAX;
        }
    }
    return value;
}

std::optional<std::int64_t> ExactWholeNumber(double value) {
    // The negated test also refuses NaN, since every comparison with NaN is false. 2.5 and -1 give
    // none; 42.0 gives 42.
    if (!(value >= 0 && value < kBeyondInt64) || value != std::floor(value)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(value);
}

std::string WholeNumberText(std::int64_t value) {
    // Negative values print as "0" as well.
    return value <= 0 ? "0" : std::to_string(value);
}

} // namespace kartotex
