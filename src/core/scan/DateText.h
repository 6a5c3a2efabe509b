#pragma once
// Dates as the program writes them, in one form whatever the process locale, so a catalogue never
// mixes forms: the Czech "3.1.2026 01:02:03" (day and month without a leading zero, the full
// year, 24-hour time with seconds), the date alone when the time is exactly midnight.

#include <array>
#include <cstdint>
#include <ctime>
#include <string>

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

// FileTimeText remembered by the second: the files of a folder mostly share their times, and a
// walk converts three times for every entry.
class FileTimeTexts final {
  public:
    const std::string& Text(std::int64_t secondsSinceEpoch);

  private:
    struct Slot {
        std::int64_t seconds = 0;
        bool filled = false;
        std::string text;
    };
    std::array<Slot, 1024> slots_;
};

} // namespace kartotex
