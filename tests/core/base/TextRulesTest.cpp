/*
 * Checks the text rules. They read a leading number whatever the locale, compare Czech text
 * ignoring letter case, and turn numbers into digits or into 64-bit integers at the edges of their
 * ranges. Most tests run a table of inputs and expected results, printing the input on a mismatch.
 * One test compiles a Czech locale into a temporary folder and switches LC_NUMERIC to it.
 */
#include "core/base/TextRules.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

namespace kartotex {
namespace {

TEST(LeadingNumber, ReadsTheNumberATextBeginsWith) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12 Songs", 12}, {"1 2 3", 123}, {"CD 7", 0}, {"2.5", 2.5}, {"1,5", 1},    {" 1 ", 1},
        {"\t42\n", 42},   {"", 0},        {"-3x", -3}, {"+7", 7},    {"1e3", 1000}, {"2D2", 200},
        {"5e", 5},        {".5", 0.5},    {"abc", 0},  {"3.", 3},    {"007", 7},    {"1e999", 0},
    };
    // The table fixes the reader's rules. Spaces inside the digits are skipped ("1 2 3" is 123). A
    // comma ends the number. D reads as an exponent ("2D2" is 200). An overflowing exponent gives
    // 0.
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.value) << c.text;
    }
}

// The window runs under the user's locale, whose numbers may use a decimal comma; a leading
// number is read with the full stop all the same. The Czech locale is compiled into a folder of
// the test's own, so the machine needs only the locale sources.
TEST(LeadingNumber, ReadsTheFullStopUnderALocaleWithADecimalComma) {
    const test::TempFolder locales;
    // The path is quoted for the shell and errors are silenced; only the exit status counts.
    const std::string compile = "localedef -i cs_CZ -f UTF-8 '" +
                                (locales.path() / "cs_CZ.UTF-8").string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(compile.c_str()), 0) << "localedef could not compile cs_CZ";
    // LOCPATH makes setlocale look for the locale in the test's folder.
    ASSERT_EQ(::setenv("LOCPATH", locales.path().c_str(), 1), 0);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "cs_CZ.UTF-8"), nullptr);
    // Without a decimal comma in force the test would prove nothing, so it stops here.
    ASSERT_EQ(*std::localeconv()->decimal_point, ',');
    const double withComma = LeadingNumber("2.5 CD");
    const double exponent = LeadingNumber("1.5e2");
    // The C locale and the environment are restored before the expectations, so later tests run as
    // before.
    std::setlocale(LC_NUMERIC, "C");
    ::unsetenv("LOCPATH");
    EXPECT_DOUBLE_EQ(withComma, 2.5);
    EXPECT_DOUBLE_EQ(exponent, 150);
}

TEST(TextRules, CompareIgnoringLetterCaseInCzech) {
    // Lowering reaches the Czech capitals held in two UTF-8 bytes, not only ASCII.
    EXPECT_EQ(LowerCase("ŽLUŤOUČKÝ KŮŇ Ě"), "žluťoučký kůň ě");
    EXPECT_EQ(LowerCase("ĹĽŃŇŔŘŚŠŹŽ"), "ĺľńňŕřśšźž");
    EXPECT_TRUE(EqualsIgnoringCase("Hudba", "hUDBA"));
    EXPECT_FALSE(EqualsIgnoringCase("Hudba", "Hudby"));
    EXPECT_TRUE(EndsWithIgnoringCase("TRACK.MP3", "mp3"));
    EXPECT_TRUE(EndsWithIgnoringCase("mp3", "MP3"));
    // A tail longer than the text never matches.
    EXPECT_FALSE(EndsWithIgnoringCase("p3", "mp3"));
    EXPECT_TRUE(StartsWithIgnoringCase("Beta", "b"));
}

// An ASCII tail is matched on the last bytes alone; it must agree with lowering both sides,
// whatever letters or broken bytes come before the tail.
TEST(TextRules, EndingsIgnoreCaseLikeLoweredTexts) {
    const struct {
        const char* text;
        const char* tail;
        bool ends;
    } cases[] = {
        {"ŽLUŤOUČKÝ KŮŇ.MP3", "mp3", true},
        {"píseň.Mp3", "MP3", true},
        {"Ω.mp3", ".MP3", true},
        {"mp3", "mp3", true},
        {"p3", "mp3", false},
        {"track.mp3 ", "mp3", false},
        {"track.mp4", "mp3", false},
        {"x\xFF\xFEmp3", "MP3", true}, // bytes that are not UTF-8 before the tail
        {"ÚČET.TXT", "", true},
        {"", "", true},
        {"Fotky ČÁP", "čáp", true},
        {"Fotky čáp", "ČÁP", true},
        {"Fotky čáp", "áp", true},
        {"Fotky cap", "čáp", false},
        {"Ÿ", "ÿ", true},
    };
    // Each case is checked against the function and against lowering both texts, so the two must
    // agree.
    for (const auto& c : cases) {
        EXPECT_EQ(EndsWithIgnoringCase(c.text, c.tail), c.ends) << c.text << " / " << c.tail;
        EXPECT_EQ(std::string_view(LowerCase(c.text)).ends_with(LowerCase(c.tail)), c.ends)
            << c.text << " / " << c.tail;
    }
}

TEST(TextRules, WholeNumbersAsDigits) {
    EXPECT_EQ(WholeNumberText(0), "0");
    EXPECT_EQ(WholeNumberText(4096), "4096");
    // A value beyond 32 bits comes out in full.
    EXPECT_EQ(WholeNumberText(5368709120), "5368709120");
    EXPECT_EQ(WholeNumberText(INT64_MAX), "9223372036854775807");
    // Negative numbers are written as "0".
    EXPECT_EQ(WholeNumberText(-7), "0");
}

TEST(TextRules, SizeFieldsAreReadExactly) {
    const struct {
        const char* field;
        std::uint64_t value;
    } cases[] = {
        {"4096", 4096},
        {" 4096 ", 4096},
        {"9007199254740993", 9007199254740993u}, // 2^53 + 1, beyond a double's digits
        {"9223372036854775808", 9223372036854775808u},
        {"9999999999999999999", 9999999999999999999u}, // the most digits read in one pass
        {"0", 0},
        {"007", 7},
        {"18446744073709551615", UINT64_MAX},
        {"18446744073709551616", UINT64_MAX},
        {"99999999999999999999999", UINT64_MAX},
        {"", 0},
        {"-5", 0},
        {"12.9", 12},
        {"1e3", 1000},
        {"abc", 0},
    };
    // Digits are read exactly past a double's precision. Values beyond UINT64_MAX stay at it. A
    // fraction is cut off ("12.9" is 12), "1e3" is 1000, and a negative or empty field is 0.
    for (const auto& c : cases) {
        EXPECT_EQ(SizeFieldValue(c.field), c.value) << c.field;
    }
}

// The largest double below 2^63, and so the largest that fits in 64 bits.
constexpr double kLargestFitting = 9223372036854774784.0;
// Infinity and NaN are the values with no whole number at all; both tables below cover them.
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(TextRules, ClampedWholeNumberKeepsSizesWithin64Bits) {
    const struct {
        double value;
        std::int64_t whole;
    } cases[] = {
        {0, 0},
        {4096, 4096},
        {12.9, 12},
        {-0.5, 0},
        {-5, 0},
        {5368709120.0, 5368709120},
        {kLargestFitting, 9223372036854774784},
        {9223372036854775808.0, INT64_MAX},
        {1e300, INT64_MAX},
        {kInfinity, 0},
        {-kInfinity, 0},
        {kNaN, 0},
    };
    // Fractions are cut toward zero. Negatives, infinities and NaN give 0, and 2^63 or more gives
    // INT64_MAX.
    for (const auto& c : cases) {
        EXPECT_EQ(ClampedWholeNumber(c.value), c.whole) << c.value;
    }
}

TEST(TextRules, ExactWholeNumberRefusesWhatIsNotOne) {
    const struct {
        double value;
        std::optional<std::int64_t> whole;
    } cases[] = {
        {0, 0},
        {1, 1},
        {5368709120.0, 5368709120},
        {kLargestFitting, 9223372036854774784},
        {1.5, std::nullopt},
        {-1, std::nullopt},
        {-0.5, std::nullopt},
        {9223372036854775808.0, std::nullopt},
        {1e300, std::nullopt},
        {kInfinity, std::nullopt},
        {kNaN, std::nullopt},
    };
    // No value is given for a fraction, a negative, 2^63 or more, an infinity or NaN; the largest
    // double below 2^63 still passes.
    for (const auto& c : cases) {
        EXPECT_EQ(ExactWholeNumber(c.value), c.whole) << c.value;
    }
}

} // namespace
} // namespace kartotex
