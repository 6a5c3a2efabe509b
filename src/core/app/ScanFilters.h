#pragma once
// Choosing a scan filter of schemes.idx by its name, as the command line does.

#include "core/app/Outcome.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kartotex {

struct FilterChoice {
    std::vector<std::string> entries; // in the order the new-record dialog lists them
    Outcome outcome;
};

// The filter whose name equals `name` ignoring letter case. Fails when schemes.idx cannot be
// read, has no such filter, or the filter has no entries.
FilterChoice FindScanFilter(const std::filesystem::path& schemesFile, std::string_view name);

} // namespace kartotex
