#pragma once
// The details of a record's medium as the window and the command line show them: one Czech name
// and one text a detail, in one order.

#include "core/medium/MediumIdentity.h"

#include <string>
#include <vector>

namespace kartotex {

struct MediumDetail {
    const char* name; // one of the messages::kMedium... names
    std::string text; // UTF-8, possibly holding control characters of a label
};

// The details that were read: a field left empty by the scan is left out. Texts of the system
// (label, paths) are read as UTF-8 where they are, else as Windows-1250, as names on a medium
// are; sizes as FormatSize writes them; the scan's moment in local time.
std::vector<MediumDetail> MediumDetails(const MediumIdentity& medium);

} // namespace kartotex
