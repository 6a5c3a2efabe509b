/*
 * Turns a date text into one number that orders it by the time it names, read from its first six
 * runs of digits.
 */
#include "core/base/DateTextOrder.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace kartotex {

std::optional<std::int64_t> DateTextOrder(std::string_view text) {
    // Day, month, year, hours, minutes, seconds, each with the largest value it may take.
    constexpr std::array<std::int64_t, 6> kLimits = {31, 12, 9999, 23, 59, 59};
    std::array<std::int64_t, 6> parts{};
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size() && count < parts.size();) {
        if (text[i] < '0' || text[i] > '9') {
            ++i;
            continue;
        }
        std::int64_t value = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            // Capped one past the limit, so a long run of digits cannot overflow and is still
            // refused.
            value = std::min<std::int64_t>(value * 10 + (text[i] - '0'), kLimits[count] + 1);
        }
        if (value > kLimits[count]) {
            return std::nullopt;
        }
        parts[count++] = value;
    }
    // Fewer than three runs is no whole date; missing clock parts stay 0.
    if (count < 3) {
        return std::nullopt;
    }
    const auto& [day, month, year, hours, minutes, seconds] = parts;
    // For "3.7.2021 14:05" this gives 20210703140500, with seconds 0.
    return ((((year * 100 + month) * 100 + day) * 100 + hours) * 100 + minutes) * 100 + seconds;
}

} // namespace kartotex
