/*
 * Checks the text FormatSize gives across the whole unsigned 64-bit range. Below 1024 it writes
 * bytes. Below 1048576 it writes whole Kb with a trailing blank. Above that it writes Mb and the
 * leftover Kb, dropping any remainder. For example, 5500000 = 5 × 1048576 + 257120, and 257120 /
 * 1024 gives 251 Kb.
 */
#include "core/browse/FormatSize.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace kartotex {
namespace {

TEST(FormatSize, UnitsAndTheirBlanks) {
    const struct {
        std::uint64_t size;
        const char* text;
    } cases[] = {
        {0, "0 byte"},
        {1023, "1023 byte"},
        {1024, "1 Kb "},
        {1048575, "1023 Kb "},
        {1048576, "1 Mb 0 Kb"},
        {5500000, "5 Mb 251 Kb"},
        {5368709120, "5120 Mb 0 Kb"},        // 5 GiB: past the 32-bit range
        {2147483648 + 3072, "2048 Mb 3 Kb"}, // just past 2 GiB
        {INT64_MAX, "8796093022207 Mb 1023 Kb"},
        {9223372036854775808u, "8796093022208 Mb 0 Kb"}, // 2^63 is no negative number
        {UINT64_MAX, "17592186044415 Mb 1023 Kb"},
    };
    // The streamed size names the failing case, since the texts alone can look alike.
    for (const auto& c : cases) {
        EXPECT_EQ(FormatSize(c.size), c.text) << c.size;
    }
}

} // namespace
} // namespace kartotex
