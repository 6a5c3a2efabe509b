#include "core/scan/DateText.h"
#include "core/scan/ScanMoment.h"
#include "core/scan/ScanRun.h"

#include "LocalTime.h"
#include "support/TimeZoneRestorer.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <optional>
#include <string>

namespace kartotex {
namespace {

using scantest::LocalTime;

// Puts the process locale back as it was, whatever a test set.
class LocaleRestorer final {
  public:
    LocaleRestorer() : saved_(std::setlocale(LC_ALL, nullptr)) {}
    ~LocaleRestorer() { std::setlocale(LC_ALL, saved_.c_str()); }
    LocaleRestorer(const LocaleRestorer&) = delete;
    LocaleRestorer& operator=(const LocaleRestorer&) = delete;

  private:
    std::string saved_;
};

struct DateCase {
    std::tm local;
    const char* text;
};

// Day and month without a leading zero, the full year, the time with two digits a part.
const DateCase kDateCases[] = {
    {LocalTime(2026, 12, 13, 1, 2, 3), "13.12.2026 01:02:03"},
    {LocalTime(2026, 12, 13, 14, 5, 9), "13.12.2026 14:05:09"},
    {LocalTime(2026, 1, 3, 23, 59, 59), "3.1.2026 23:59:59"},
    {LocalTime(1999, 9, 9, 9, 9, 0), "9.9.1999 09:09:00"},
    {LocalTime(2026, 12, 13, 0, 0, 0), "13.12.2026"},
    {LocalTime(2000, 1, 1, 0, 0, 0), "1.1.2000"},
    {LocalTime(2026, 12, 13, 0, 0, 1), "13.12.2026 00:00:01"},
    {LocalTime(2026, 12, 13, 0, 1, 0), "13.12.2026 00:01:00"},
    {LocalTime(2101, 10, 10, 12, 0, 0), "10.10.2101 12:00:00"},
};

void ExpectCzechTexts(const char* locale) {
    for (const DateCase& c : kDateCases) {
        EXPECT_EQ(DateTimeText(c.local), c.text) << locale;
        std::tm forMktime = c.local;
        EXPECT_EQ(FileTimeText(std::mktime(&forMktime)), c.text) << locale;
    }
}

TEST(DateTextTest, CzechFormWhateverTheLocale) {
    const LocaleRestorer restorer;
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    ExpectCzechTexts("C");
    // Locales whose own short date differs from the Czech one; at least C.UTF-8 is installed.
    int othersTried = 0;
    for (const char* locale : {"en_US.UTF-8", "de_DE.UTF-8", "en_GB.UTF-8", "C.UTF-8"}) {
        if (std::setlocale(LC_ALL, locale) != nullptr) {
            ExpectCzechTexts(locale);
            ++othersTried;
        }
    }
    ASSERT_GE(othersTried, 1);
}

// The remembered days must give what a conversion of every time on its own gives, also on the
// days the clock is put forward or back and when times of many days and both offsets alternate.
TEST(DateTextTest, RememberedDaysMatchEveryTimeConvertedAlone) {
    const test::TimeZoneRestorer zone("CET-1CEST,M3.5.0,M10.5.0/3");
    std::tm springDay = LocalTime(2021, 3, 27, 0, 0, 0);
    std::tm autumnDay = LocalTime(2021, 10, 30, 0, 0, 0);
    const std::int64_t spring = std::mktime(&springDay);
    const std::int64_t autumn = std::mktime(&autumnDay);
    FileTimeTexts texts;
    int differences = 0;
    // Three days around each change, in steps that hit the hours on both sides of it, with a
    // time of twenty years back and of the other change between them.
    for (std::int64_t step = 0; step < 3 * 86400; step += 397) {
        for (const std::int64_t seconds :
             {spring + step, autumn + step, spring - 20 * 365 * 86400 + step * 7}) {
            if (texts.Text(seconds) != FileTimeText(seconds)) {
                ++differences;
                ADD_FAILURE() << seconds << ": " << texts.Text(seconds) << " / "
                              << FileTimeText(seconds);
            }
        }
        if (differences > 5) {
            break;
        }
    }
    EXPECT_EQ(texts.Text(spring + 86400 + 2 * 3600 - 1), "28.3.2021 01:59:59");
    EXPECT_EQ(texts.Text(spring + 86400 + 2 * 3600), "28.3.2021 03:00:00");
    EXPECT_EQ(texts.Text(spring + 86400), "28.3.2021");
    EXPECT_EQ(texts.Text(autumn + 86400 + 3 * 3600), "31.10.2021 02:00:00");
    EXPECT_EQ(texts.Text(autumn + 2 * 86400 + 3600), "1.11.2021"); // after a day of 25 hours
}

TEST(ScanMomentTest, ShortDateAndClockOfTheRootComment) {
    struct Case {
        std::tm local;
        const char* date;
        const char* time;
    } cases[] = {
        {LocalTime(2026, 12, 13, 1, 2, 3), "13.12.2026", "01:02:03"},
        {LocalTime(2026, 1, 3, 0, 0, 0), "3.1.2026", "00:00:00"},
    };
    for (const Case& c : cases) {
        const ScanMoment moment = ScanMomentAt(c.local);
        EXPECT_EQ(moment.date, c.date);
        EXPECT_EQ(moment.time, c.time);
    }
    const ScanMoment moment = ScanMomentAt(LocalTime(2026, 12, 13, 1, 2, 3));
    const std::string comment = ScanInformationText(ScanOptions{}, moment.date, moment.time);
    EXPECT_NE(comment.find("\r\nScanováno 13.12.2026, v 01:02:03\r\n"), std::string::npos)
        << comment;
}

TEST(DateTextTest, OrderFollowsTheTimeTheTextsName) {
    // Each text names a later time than the one before it.
    const char* const later[] = {"31.12.2025 23:59:59", "1.1.2026", "1.1.2026 00:00:01",
                                 "01.01.2026 0:00:02",  "9.1.2026", "10.1.2026",
                                 "1.2.2026 01:02:03"};
    for (std::size_t i = 1; i < std::size(later); ++i) {
        const std::optional<std::int64_t> before = DateTextOrder(later[i - 1]);
        const std::optional<std::int64_t> after = DateTextOrder(later[i]);
        ASSERT_TRUE(before && after) << later[i];
        EXPECT_LT(*before, *after) << later[i - 1] << " / " << later[i];
    }
    for (const char* noDate : {"", "-", "12.2026", "32.1.2026", "1.13.2026", "1.1.2026 24:00:00"}) {
        EXPECT_EQ(DateTextOrder(noDate), std::nullopt) << noDate;
    }
}

TEST(ScanMomentTest, CurrentMomentIsOneReadingOfTheClock) {
    const LocaleRestorer restorer;
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    const auto momentOf = [](std::time_t when) {
        std::tm local{};
        localtime_r(&when, &local);
        return ScanMomentAt(local);
    };
    const std::time_t before = std::time(nullptr);
    const ScanMoment now = CurrentScanMoment();
    const std::time_t after = std::time(nullptr);
    const ScanMoment early = momentOf(before);
    const ScanMoment late = momentOf(after);
    const bool matches = (now.date == early.date && now.time == early.time) ||
                         (now.date == late.date && now.time == late.time);
    EXPECT_TRUE(matches) << now.date << ' ' << now.time;
}

} // namespace
} // namespace kartotex
