#pragma once
// Sums of byte counts read from files: sparse files and damaged list lines can claim sizes near
// the limit of their type, and their sums stop at the limit instead of wrapping around.

#include <concepts>
#include <cstdint>
#include <limits>

namespace kartotex {

template <std::integral Number> constexpr Number SaturatingAdd(Number a, Number b) {
    Number sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) {
        return b > 0 ? std::numeric_limits<Number>::max() : std::numeric_limits<Number>::min();
    }
    return sum;
}

} // namespace kartotex
