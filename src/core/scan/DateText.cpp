#include "core/scan/DateText.h"

#include <array>

namespace kartotex {

std::string DateTimeText(const std::tm& localTime) {
    const bool midnight = localTime.tm_hour == 0 && localTime.tm_min == 0 && localTime.tm_sec == 0;
    std::array<char, 256> text{};
    const std::size_t length =
        std::strftime(text.data(), text.size(), midnight ? "%x" : "%x %X", &localTime);
    return std::string(text.data(), length);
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
