/*
 * Builds a scan moment's date and clock texts from a local time. For the current moment it also
 * keeps the seconds since the epoch from the same clock reading.
 */
#include "core/scan/ScanMoment.h"

#include "core/scan/DateText.h"

namespace kartotex {

ScanMoment ScanMomentAt(const std::tm& localTime) {
    return {ShortDateText(localTime), ClockText(localTime)};
}

ScanMoment CurrentScanMoment() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    ScanMoment moment = ScanMomentAt(local);
    moment.secondsSinceEpoch = now;
    return moment;
}

} // namespace kartotex
