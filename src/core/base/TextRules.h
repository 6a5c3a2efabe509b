#pragma once
// Comparisons and number reading shared by the whole program. Searches, file-type look-ups and
// duplicate checks of names ignore letter case by turning both sides to lower case.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kartotex {

// Lower case of the letters of Latin, Greek and Cyrillic scripts; everything else unchanged.
std::string LowerCase(std::string_view text);

bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// Whether every byte of the text is below 0x80.
bool IsAscii(std::string_view text);

// True when `text` has at least as many characters as `tail` and ends with it, ignoring case.
bool EndsWithIgnoringCase(std::string_view text, std::string_view tail);

// True when `text` begins with `head`, ignoring case.
bool StartsWithIgnoringCase(std::string_view text, std::string_view head);

// The number a text begins with once every blank, tab and line feed is removed: an optional
// sign, digits, an optional decimal point with digits and an optional exponent (E or D).
// 0 when the text does not begin with a number. "12 Songs" gives 12, "1 2 3" gives 123.
double LeadingNumber(std::string_view text);

// The whole part of a number read from a file, held within 0..INT64_MAX: a negative number gives
// 0, a larger one INT64_MAX, NaN and the infinities 0.
std::int64_t ClampedWholeNumber(double value);

// The byte count a size field of the data file holds. Decimal digits alone (blanks around them
// ignored) are read exactly, stopping at UINT64_MAX; any other form is read as LeadingNumber
// reads it and kept within 0..INT64_MAX.
std::uint64_t SizeFieldValue(std::string_view field);

// The number itself when it is a whole number from 0 to INT64_MAX; none when it is negative,
// has a fraction or is too large.
std::optional<std::int64_t> ExactWholeNumber(double value);

// A whole number as decimal digits, as the catalogue files store sizes and positions; a negative
// number gives "0".
std::string WholeNumberText(std::int64_t value);

} // namespace kartotex
