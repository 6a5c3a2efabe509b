/*
 * Decides whether a file name passes the scan's filter list, where each entry matches as a
 * case-insensitive ending of the name.
 */
#include "core/scan/Schemes.h"

#include "core/base/TextRules.h"

#include <algorithm>

namespace kartotex {
ScanFilter::ScanFilter(const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
        // Either wildcard makes Passes accept every name before any ending is compared.
        if (entry == "*" || entry == "*.*") {
            keepsAll_ = true;
        }
        (IsAscii(entry) ? asciiTails_ : otherTails_).push_back(LowerCase(entry));
    }
}

bool ScanFilter::Passes(std::string_view fileName) const {
    if (keepsAll_) {
        return true;
    }
    for (const std::string& tail : asciiTails_) {
        if (EndsWithIgnoringCase(fileName, tail)) {
            return true;
        }
    }
    if (otherTails_.empty()) {
        return false;
    }
    const std::string lowerName = LowerCase(fileName);
    return std::any_of(otherTails_.begin(), otherTails_.end(), [&](const std::string& tail) {
        return std::string_view(lowerName).ends_with(tail);
    });
}

bool PassesFilter(const std::vector<std::string>& entries, std::string_view fileName) {
    return ScanFilter(entries).Passes(fileName);
}

} // namespace kartotex
