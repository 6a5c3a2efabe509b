#pragma once
// The moment a scan records in its root row's information text.

#include <string>

namespace kartotex {

struct ScanMoment {
    std::string date; // today in the user's short date form
    std::string time; // now as hh:mm:ss
};

ScanMoment CurrentScanMoment();

} // namespace kartotex
