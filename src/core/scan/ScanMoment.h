#pragma once
// The moment a scan records in its root row's information text.

#include <cstdint>
#include <ctime>
#include <string>

namespace kartotex {

struct ScanMoment {
    std::string date; // the short date, "13.12.2026"
    std::string time; // hh:mm:ss
    std::int64_t secondsSinceEpoch = 0;
};

// The texts of a moment; its seconds since the epoch stay 0.
ScanMoment ScanMomentAt(const std::tm& localTime);

// Now, from one reading of the clock, so the date and the time never straddle midnight.
ScanMoment CurrentScanMoment();

} // namespace kartotex
