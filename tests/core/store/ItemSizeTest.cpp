#include "core/store/CdItemFormat.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace kartotex {
namespace {

// Sizes are whole 64-bit byte counts, written and read back as exact digits.
TEST(ItemSize, EverySizeSurvivesTheDataFileExactly) {
    const struct {
        std::uint64_t size;
        const char* digits;
    } cases[] = {
        {0, "0"},
        {9007199254740993u, "9007199254740993"}, // a double would make it ...992
        {9223372036854775808u, "9223372036854775808"},
        {UINT64_MAX, "18446744073709551615"},
    };
    for (const auto& c : cases) {
        CdItem item;
        item.isFile = true;
        item.size = c.size;
        item.key = "x 1";
        std::string bytes;
        WriteCdItem(bytes, item);
        EXPECT_EQ(bytes.substr(2, bytes.find('\xFF', 2) - 2), c.digits);
        EXPECT_EQ(ItemDataLength(item), bytes.size()) << c.digits;

        bytes.pop_back(); // the reader is given the item without its terminator
        CdItem read;
        ASSERT_TRUE(ParseCdItem(bytes, read)) << c.digits;
        EXPECT_EQ(read.size, c.size) << c.digits;
    }
}

} // namespace
} // namespace kartotex
