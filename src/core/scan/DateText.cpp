#include "core/scan/DateText.h"

#include <charconv>

namespace kartotex {

namespace {

// Appends `value` in decimal, padded with zeros to `width` digits.
void AppendNumber(std::string& text, int value, std::size_t width = 1) {
    std::array<char, 16> digits{};
    const std::to_chars_result written =
        std::to_chars(digits.data(), digits.data() + digits.size(), value);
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
    const auto time = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    if (::localtime_r(&time, &local) == nullptr) {
        return {};
    }
    return DateTimeText(local);
}

const std::string& FileTimeTexts::Text(std::int64_t secondsSinceEpoch) {
    Slot& slot = slots_[static_cast<std::uint64_t>(secondsSinceEpoch) % slots_.size()];
    if (!slot.filled || slot.seconds != secondsSinceEpoch) {
        slot.seconds = secondsSinceEpoch;
        slot.filled = true;
        slot.text = FileTimeText(secondsSinceEpoch);
    }
    return slot.text;
}

} // namespace kartotex
