#include "core/scan/Schemes.h"

#include "core/base/TextRules.h"

#include <algorithm>

namespace kartotex {
namespace {

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

// No character outside ASCII lowers to an ASCII letter, so an ASCII tail is matched on the
// name's last bytes alone.
bool EndsWithAsciiTail(std::string_view name, std::string_view lowerTail) {
    if (name.size() < lowerTail.size()) {
        return false;
    }
    const std::string_view end = name.substr(name.size() - lowerTail.size());
    return std::equal(end.begin(), end.end(), lowerTail.begin(),
                      [](char a, char b) { return AsciiLower(a) == b; });
}

} // namespace

ScanFilter::ScanFilter(const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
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
        if (EndsWithAsciiTail(fileName, tail)) {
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
