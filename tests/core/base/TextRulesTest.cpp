#include "core/base/TextRules.h"

#include <gtest/gtest.h>

namespace kartotex {
namespace {

TEST(LeadingNumber, ReadsTheNumberATextBeginsWith) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12 Songs", 12}, {"1 2 3", 123},   {"CD 7", 0},    {"2.5", 2.5},  {"1,5", 1},
        {" 1 ", 1},       {"\t42\n", 42},   {"", 0},        {"-3x", -3},   {"+7", 7},
        {"1e3", 1000},    {"2D2", 200},     {"5e", 5},      {".5", 0.5},   {"abc", 0},
        {"3.", 3},        {"007", 7},       {"1e999", 0},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << c.text;
    }
}

TEST(TextRules, CompareIgnoringLetterCaseInCzech) {
    EXPECT_EQ(LowerCase("ŽLUŤOUČKÝ KŮŇ Ě"), "žluťoučký kůň ě");
    EXPECT_EQ(LowerCase("ĹĽŃŇŔŘŚŠŹŽ"), "ĺľńňŕřśšźž");
    EXPECT_TRUE(EqualsIgnoringCase("Hudba", "hUDBA"));
    EXPECT_FALSE(EqualsIgnoringCase("Hudba", "Hudby"));
    EXPECT_TRUE(EndsWithIgnoringCase("TRACK.MP3", "mp3"));
    EXPECT_TRUE(EndsWithIgnoringCase("mp3", "MP3"));
    EXPECT_FALSE(EndsWithIgnoringCase("p3", "mp3"));
    EXPECT_TRUE(StartsWithIgnoringCase("Beta", "b"));
}

TEST(TextRules, WholeNumbersAsDigits) {
    EXPECT_EQ(WholeNumberText(0), "0");
    EXPECT_EQ(WholeNumberText(4096), "4096");
    EXPECT_EQ(WholeNumberText(5368709120.0), "5368709120");
}

} // namespace
} // namespace kartotex
