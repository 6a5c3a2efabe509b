#pragma once
// The values of the fields that compare numbers: sizes ("700M", ">=1,5G", "1G..4G"), dates
// ("2019", ">=1.1.2020", "2020-03..2020-06"), lengths (">1h", "90s..5m") and pixel counts
// (">12M"). A value names a range of numbers, both ends in it.

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace kartotex {

struct ValueRange {
    std::int64_t low = 0;
    std::int64_t high = std::numeric_limits<std::int64_t>::max();

    bool Holds(std::int64_t value) const { return low <= value && value <= high; }
};

struct RangeRead {
    std::optional<ValueRange> range; // none when the value cannot be read
    bool upsideDown = false;         // a range A..B whose A lies after its B
};

// A size in bytes with an optional unit, b, k(b), m(b), g(b) or t(b), counted in steps of 1024
// as sizes are shown; a whole or decimal number (a comma or a point).
RangeRead ReadSizeRange(std::string_view value);

// A year (2019), a month (2020-03), a day (2020-03-15 or 15.3.2020): the whole of it, in the
// numbers DateTextOrder gives.
RangeRead ReadDateRange(std::string_view value);

// A whole number, as for a tag's year.
RangeRead ReadNumberRange(std::string_view value);
// How long a video or a sound plays, in milliseconds: a number of seconds with an optional unit,
// ms, s, m (min) or h; a whole or decimal number.
RangeRead ReadDurationRange(std::string_view value);
// A count of pixels with an optional unit, k or m (mp), in steps of 1000 as megapixels are told.
RangeRead ReadPixelRange(std::string_view value);

// Whether the value compares (begins with <, >, =) or names a range (holds "..").
bool IsComparison(std::string_view value);

} // namespace kartotex
