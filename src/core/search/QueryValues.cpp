/*
 * Turns a field's value text into a ValueRange. ReadRange handles the two forms a value may take:
 * A..B with either side left open, or one value with an optional leading comparison. It leaves the
 * reading of each single value to a PointReader: ScaledPoint with a unit table for sizes, lengths
 * and pixel counts, DatePoint for dates, and WholeNumber for plain numbers. A point is itself a
 * range, so a date such as 2020 covers the whole year.
 */
#include "core/search/QueryValues.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

namespace kartotex {
namespace {

constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();

// The range one point of a value covers: a size or a number is itself, a date all its seconds.
using PointReader = std::optional<ValueRange> (*)(std::string_view text);

std::optional<std::int64_t> WholeNumber(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars takes a leading minus for a signed type, so it is refused here; only an unsigned
    // run of digits is left.
    if (error != std::errc() || end != text.data() + text.size() || text.empty() ||
        text.front() == '-') {
        return std::nullopt;
    }
    return value;
}

// A unit's name (lower case) and how many of the counted things one is.
using Unit = std::pair<const char*, double>;

// A whole or decimal number (a comma or a point) followed by one of the units.
template <std::size_t count>
std::optional<ValueRange> ScaledPoint(std::string_view text, const std::array<Unit, count>& units) {
    // The number is the leading run of digits, points and commas, and everything after it is the
    // unit. A value such as -5 leaves the number empty and is refused.
    std::size_t digits = 0;
    while (digits < text.size() && (std::isdigit(static_cast<unsigned char>(text[digits])) != 0 ||
                                    text[digits] == '.' || text[digits] == ',')) {
        ++digits;
    }
    std::string number(text.substr(0, digits));
    for (char& c : number) {
        c = c == ',' ? '.' : c;
    }
    if (number.empty() || number.front() == '.' || number.back() == '.') {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size()) {
        return std::nullopt;
    }
    std::string unit(text.substr(digits));
    for (char& c : unit) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    double factor = 0;
    // A unit missing from the table leaves the factor at 0, which is refused below. The empty name
    // makes the unit optional.
    for (const auto& [name, size] : units) {
        if (unit == name) {
            factor = size;
        }
    }
    // For 1,5G, 1.5 times 1024 cubed is 1610612736. The bound keeps the cast within the signed
    // 64-bit range.
    const double scaled = std::round(value * factor);
    if (factor == 0 || !(scaled < 9.2e18)) {
        return std::nullopt;
    }
    const auto exact = static_cast<std::int64_t>(scaled);
    return ValueRange{exact, exact};
}

std::optional<ValueRange> SizePoint(std::string_view text) {
    constexpr double kKilo = 1024.0;
    constexpr std::array<Unit, 10> kUnits{{
        {"", 1.0},
        {"b", 1.0},
        {"k", kKilo},
        {"kb", kKilo},
        {"m", kKilo * kKilo},
        {"mb", kKilo * kKilo},
        {"g", kKilo * kKilo * kKilo},
        {"gb", kKilo * kKilo * kKilo},
        {"t", kKilo * kKilo * kKilo * kKilo},
        {"tb", kKilo * kKilo * kKilo * kKilo},
    }};
    return ScaledPoint(text, kUnits);
}

// In milliseconds.
std::optional<ValueRange> DurationPoint(std::string_view text) {
    // With no unit a length is in seconds, and m here means minutes, so 90s is 90000 and 1,5h is
    // 5400000.
    constexpr std::array<Unit, 6> kUnits{{
        {"", 1000.0},
        {"ms", 1.0},
        {"s", 1000.0},
        {"m", 60'000.0},
        {"min", 60'000.0},
        {"h", 3'600'000.0},
    }};
    return ScaledPoint(text, kUnits);
}

std::optional<ValueRange> PixelPoint(std::string_view text) {
    constexpr std::array<Unit, 4> kUnits{{
        {"", 1.0},
        {"k", 1e3},
        {"m", 1e6},
        {"mp", 1e6},
    }};
    return ScaledPoint(text, kUnits);
}

// The order number of a moment as DateTextOrder makes it.
std::int64_t DateOrder(std::int64_t year, std::int64_t month, std::int64_t day,
                       std::int64_t seconds) {
    // For 15 March 2020 at the first second this is 20200315000000. The seconds are written as
    // hhmmss, so the day's last moment is 235959.
    return ((year * 100 + month) * 100 + day) * 1000000 + seconds;
}

std::optional<ValueRange> DatePoint(std::string_view text) {
    // The runs of digits and what separates them.
    std::array<std::int64_t, 3> parts{};
    std::array<std::size_t, 3> lengths{};
    std::size_t count = 0;
    char separator = 0;
    // Splits the text into at most three runs of up to four digits, all joined by one kind of
    // separator, - or the point. An empty run, as in -2020 or 2020--03, is refused, and so is a
    // trailing separator.
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = at;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])) != 0) {
            ++end;
        }
        const std::optional<std::int64_t> part = WholeNumber(text.substr(at, end - at));
        if (!part || count == parts.size() || end - at > 4) {
            return std::nullopt;
        }
        parts[count] = *part;
        lengths[count++] = end - at;
        if (end < text.size()) {
            if ((separator != 0 && text[end] != separator) ||
                (text[end] != '-' && text[end] != '.') || end + 1 == text.size()) {
                return std::nullopt;
            }
            separator = text[end];
            ++end;
        }
        at = end;
    }
    std::int64_t year = 0;
    std::int64_t month = 0;
    std::int64_t day = 0;
    // A lone four-digit run is a year. With -, a four-digit first run gives year-month or
    // year-month-day. With the point, the text must be day.month.year with a four-digit year.
    if (count == 1 && lengths[0] == 4) {
        year = parts[0];
    } else if (separator == '-' && lengths[0] == 4) {
        year = parts[0];
        month = parts[1];
        day = count == 3 ? parts[2] : 0;
    } else if (separator == '.' && count == 3 && lengths[2] == 4) {
        day = parts[0];
        month = parts[1];
        year = parts[2];
    } else {
        return std::nullopt;
    }
    // A month or a day left out is 0 here; only then may it be 0.
    if (month > 12 || day > 31 || (count >= 2 && month == 0) || (count == 3 && day == 0)) {
        return std::nullopt;
    }
    constexpr std::int64_t kLastSecond = 235959;
    // Parts left out widen the range: 2020-03 covers 20200301000000 to 20200331235959.
    return ValueRange{DateOrder(year, month == 0 ? 1 : month, day == 0 ? 1 : day, 0),
                      DateOrder(year, month == 0 ? 12 : month, day == 0 ? 31 : day, kLastSecond)};
}

std::optional<ValueRange> NumberPoint(std::string_view text) {
    const std::optional<std::int64_t> value = WholeNumber(text);
    return value ? std::optional<ValueRange>(ValueRange{*value, *value}) : std::nullopt;
}

RangeRead ReadRange(std::string_view value, PointReader point) {
    RangeRead read;
    if (const std::size_t dots = value.find(".."); dots != std::string_view::npos) {
        const std::string_view first = value.substr(0, dots);
        const std::string_view last = value.substr(dots + 2);
        // An empty side stays open: ..5G reaches from 0, and 1G.. reaches to kLargest. A value of
        // only .. is refused.
        const std::optional<ValueRange> from = first.empty() ? ValueRange{} : point(first);
        const std::optional<ValueRange> to = last.empty() ? ValueRange{} : point(last);
        if (!from || !to || (first.empty() && last.empty())) {
            return read;
        }
        // Taking the first point's low and the last point's high makes 2020-03..2020-06 cover both
        // months whole. A reversed range is still returned, only flagged.
        read.range = ValueRange{from->low, to->high};
        read.upsideDown = from->low > to->high;
        return read;
    }
    std::string_view comparison;
    for (const std::string_view sign : {">=", "<=", ">", "<", "="}) {
        if (value.starts_with(sign)) {
            comparison = sign;
            break;
        }
    }
    const std::optional<ValueRange> at = point(value.substr(comparison.size()));
    if (!at) {
        return read;
    }
    ValueRange range = *at;
    if (comparison == ">") {
        // > starts one past the point's high, so >2019 starts at 20191231235960. A high already at
        // kLargest stays there rather than overflow.
        range = {at->high == kLargest ? kLargest : at->high + 1, kLargest};
    } else if (comparison == ">=") {
        range = {at->low, kLargest};
    } else if (comparison == "<") {
        // < ends just before the point's low, so <0 gives 0..-1, which holds nothing.
        range = {0, at->low - 1};
    } else if (comparison == "<=") {
        range = {0, at->high};
    }
    read.range = range;
    return read;
}

} // namespace

RangeRead ReadSizeRange(std::string_view value) {
    return ReadRange(value, SizePoint);
}

RangeRead ReadDateRange(std::string_view value) {
    return ReadRange(value, DatePoint);
}

RangeRead ReadNumberRange(std::string_view value) {
    return ReadRange(value, NumberPoint);
}

RangeRead ReadDurationRange(std::string_view value) {
    return ReadRange(value, DurationPoint);
}

RangeRead ReadPixelRange(std::string_view value) {
    return ReadRange(value, PixelPoint);
}

bool IsComparison(std::string_view value) {
    return value.find("..") != std::string_view::npos ||
           (!value.empty() &&
            (value.front() == '<' || value.front() == '>' || value.front() == '='));
}

} // namespace kartotex
