/*
 * Reads the schemes file, finds the filter whose name matches `name` ignoring case, and returns
 * its entries sorted. Otherwise it returns an outcome saying why not: an unreadable file, an
 * unknown name, or an empty filter, which is only a warning.
 */
#include "core/app/ScanFilters.h"

#include "core/app/Messages.h"
#include "core/base/TextRules.h"
#include "core/scan/Schemes.h"

#include <algorithm>

namespace kartotex {

FilterChoice FindScanFilter(const std::filesystem::path& schemesFile, std::string_view name) {
    const SchemesRead read = ReadSchemes(schemesFile);
    if (read.errorNumber != 0) {
        return {{}, Outcome::Failure(messages::SchemesError(read.errorNumber))};
    }
    const std::vector<std::string> names = SchemeNames(read.lines);
    const auto named = std::find_if(names.begin(), names.end(), [&](const std::string& each) {
        return EqualsIgnoringCase(each, name);
    });
    if (named == names.end()) {
        return {{}, Outcome::Failure(messages::FilterNotFound(name))};
    }
    // The position among the names is also the filter's index into the lines, so when two names
    // are equal ignoring case, the first one wins.
    const auto index = static_cast<std::size_t>(named - names.begin());
    std::vector<std::string> entries = SortedSchemeEntries(SchemeEntries(read.lines, index));
    if (entries.empty()) {
        return {{}, Outcome::Failure(messages::kNoFilterEntries, Severity::Warning)};
    }
    return {std::move(entries), Outcome::Success()};
}

} // namespace kartotex
