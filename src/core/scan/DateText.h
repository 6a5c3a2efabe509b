#pragma once
// Dates as the program writes them, in one form whatever the process locale, so a catalogue never
// mixes forms: the Czech "3.1.2026 01:02:03" (day and month without a leading zero, the full
// year, 24-hour time with seconds), the date alone when the time is exactly midnight.

#include "core/base/DateTextOrder.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace kartotex {

// "13.12.2026"
std::string ShortDateText(const std::tm& localTime);

// "01:02:03"
std::string ClockText(const std::tm& localTime);

// "13.12.2026 01:02:03", or "13.12.2026" at midnight.
std::string DateTimeText(const std::tm& localTime);

// The text of a file time in seconds since the epoch, in local time; empty when the time cannot
// be converted.
std::string FileTimeText(std::int64_t secondsSinceEpoch);

// FileTimeText for the many times of a walk. A day's date is worked out once, with the UTC
// second of its midnight; the clock of a time within that day is then written by hand from the
// seconds since midnight. A day whose clock is put forward or back keeps no such shortcut.
class FileTimeTexts final {
  public:
    // The text of the time, valid until the next call.
    std::string_view Text(std::int64_t secondsSinceEpoch);

  private:
    struct Day {
        std::int64_t start = 0; // the UTC second of the local midnight
        std::int64_t end = 0;   // the next midnight; equal to start while unused
        std::string date;
    };
    const Day* FindDay(std::int64_t seconds) const;
    const Day* AddDay(std::int64_t seconds, const std::tm& local);

    std::array<Day, 8192> days_; // by local day number, so twenty years fit
    // The last two UTC offsets met (summer and winter time), which find a time's local day.
    std::array<long, 2> offsets_{};
    std::string text_;
};

} // namespace kartotex
