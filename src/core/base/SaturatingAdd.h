#pragma once
// Sums of byte counts read from files: sparse files and damaged list lines can claim sizes near
// INT64_MAX, and their sums stop at the limit instead of wrapping around.

#include <cstdint>
#include <limits>

namespace kartotex {

constexpr std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<std::int64_t>::max()
                     : std::numeric_limits<std::int64_t>::min();
    }
    return sum;
}

} // namespace kartotex
