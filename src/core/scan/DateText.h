#pragma once
// Dates of files as the record shows them: the user's date and time (the LC_TIME locale's
// "%x %X"), the date alone when the time is exactly midnight.

#include <array>
#include <cstdint>
#include <ctime>
#include <string>

namespace kartotex {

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
