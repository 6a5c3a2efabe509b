/*
 * Formats times in one fixed form, and caches the date text of each day for the many times of a
 * walk. FileTimeTexts keeps 8192 day slots, indexed by local day number, and the last two UTC
 * offsets met. Text looks a time up under each offset. On a miss it converts the time with
 * localtime_r and records the day when it runs a plain 24 hours; otherwise it formats the time
 * directly. The returned view points into text_, which the next call overwrites.
 */
#include "core/scan/DateText.h"

#include <algorithm>
#include <charconv>

namespace kartotex {

namespace {

// Appends `value` in decimal, padded with zeros to `width` digits.
void AppendNumber(std::string& text, int value, std::size_t width = 1) {
    std::array<char, 16> digits{};
    const std::to_chars_result written =
        std::to_chars(digits.data(), digits.data() + digits.size(), value);
    // An int needs at most 11 characters, so the 16-byte buffer always suffices; a minus sign
    // counts toward the width.
    const auto length = static_cast<std::size_t>(written.ptr - digits.data());
    if (length < width) {
        text.append(width - length, '0');
    }
    text.append(digits.data(), length);
}

void AppendDate(std::string& text, const std::tm& localTime) {
    AppendNumber(text, localTime.tm_mday);
    text += '.';
    AppendNumber(text, localTime.tm_mon + 1);
    text += '.';
    AppendNumber(text, localTime.tm_year + 1900);
}

void AppendClock(std::string& text, const std::tm& localTime) {
    AppendNumber(text, localTime.tm_hour, 2);
    text += ':';
    AppendNumber(text, localTime.tm_min, 2);
    text += ':';
    AppendNumber(text, localTime.tm_sec, 2);
}

constexpr std::int64_t kSecondsPerDay = 86400;

std::int64_t SecondsIntoDay(const std::tm& local) {
    return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

std::size_t DaySlot(std::int64_t localSeconds, std::size_t slots) {
    // Rounds down for negative seconds: -1 gives 0/86400 - 1 = -1, so the second before the epoch
    // falls on day -1, not day 0.
    const std::int64_t day =
        localSeconds >= 0 ? localSeconds / kSecondsPerDay : (localSeconds + 1) / kSecondsPerDay - 1;
    // 8192 divides 2^64, so day -1 wraps to slot 8191, and negative days continue the ring without
    // a break.
    return static_cast<std::size_t>(day) % slots;
}

bool LocalTimeAt(std::int64_t seconds, std::tm& local) {
    const auto time = static_cast<std::time_t>(seconds);
    return ::localtime_r(&time, &local) != nullptr;
}

// Whether the local day from the UTC second `start` runs 24 hours at the one UTC offset of
// `local`, a time within it, so every clock of the day is its seconds since `start`.
bool IsPlainDay(std::int64_t start, const std::tm& local) {
    std::tm first{};
    std::tm last{};
    // The day's first second must read 00:00:00 and its last 23:59:59, both at the offset of
    // `local` and on its day of the month. A day on which the clock moves fails these checks and
    // is not cached.
    return LocalTimeAt(start, first) && LocalTimeAt(start + kSecondsPerDay - 1, last) &&
           SecondsIntoDay(first) == 0 && SecondsIntoDay(last) == kSecondsPerDay - 1 &&
           first.tm_gmtoff == local.tm_gmtoff && last.tm_gmtoff == local.tm_gmtoff &&
           first.tm_mday == local.tm_mday && last.tm_mday == local.tm_mday;
}

} // namespace

std::string ShortDateText(const std::tm& localTime) {
    std::string text;
    AppendDate(text, localTime);
    return text;
}

std::string ClockText(const std::tm& localTime) {
    std::string text;
    AppendClock(text, localTime);
    return text;
}

std::string DateTimeText(const std::tm& localTime) {
    std::string text;
    AppendDate(text, localTime);
    if (localTime.tm_hour != 0 || localTime.tm_min != 0 || localTime.tm_sec != 0) {
        text += ' ';
        AppendClock(text, localTime);
    }
    return text;
}

std::string FileTimeText(std::int64_t secondsSinceEpoch) {
    std::tm local{};
    return LocalTimeAt(secondsSinceEpoch, local) ? DateTimeText(local) : std::string();
}

const FileTimeTexts::Day* FileTimeTexts::FindDay(std::int64_t seconds) const {
    // The slot comes from the local seconds, UTC plus offset. Because a slot holds one day at a
    // time, the start and end check rejects a day 8192 days away. An unused slot has start == end
    // == 0 and so matches nothing. Both offsets start at zero.
    for (const long offset : offsets_) {
        const Day& day = days_[DaySlot(seconds + offset, days_.size())];
        if (day.start <= seconds && seconds < day.end) {
            return &day;
        }
    }
    return nullptr;
}

const FileTimeTexts::Day* FileTimeTexts::AddDay(std::int64_t seconds, const std::tm& local) {
    // Moves back to the local midnight: a local time of 01:02:03 gives seconds - 3723.
    const std::int64_t start = seconds - SecondsIntoDay(local);
    if (!IsPlainDay(start, local)) {
        return nullptr;
    }
    // Whatever day held this slot before is overwritten.
    Day& day = days_[DaySlot(seconds + local.tm_gmtoff, days_.size())];
    day.start = start;
    day.end = start + kSecondsPerDay;
    day.date = ShortDateText(local);
    // Only a new offset shifts the pair, so the latest two distinct offsets stay, e.g. summer and
    // winter time.
    if (offsets_[0] != local.tm_gmtoff) {
        offsets_[1] = offsets_[0];
        offsets_[0] = local.tm_gmtoff;
    }
    return &day;
}

std::string_view FileTimeTexts::Text(std::int64_t secondsSinceEpoch) {
    const Day* day = FindDay(secondsSinceEpoch);
    if (day == nullptr) {
        std::tm local{};
        if (!LocalTimeAt(secondsSinceEpoch, local)) {
            return {};
        }
        day = AddDay(secondsSinceEpoch, local);
        if (day == nullptr) {
            text_ = DateTimeText(local);
            return text_;
        }
    }
    text_ = day->date;
    const std::int64_t intoDay = secondsSinceEpoch - day->start;
    // A time exactly at midnight gives the date alone, as DateTimeText does.
    if (intoDay != 0) {
        text_ += ' ';
        // intoDay lies in 0..86399, so it fits an int; 3723 gives 01:02:03.
        const auto clock = static_cast<int>(intoDay);
        AppendNumber(text_, clock / 3600, 2);
        text_ += ':';
        AppendNumber(text_, clock / 60 % 60, 2);
        text_ += ':';
        AppendNumber(text_, clock % 60, 2);
    }
    return text_;
}

} // namespace kartotex
