/*
 * Parses the list file into entries of four lines each, a name and then three number lines. It
 * reads that file from disk, sorts its entries, and finds one by name. Sorting ranks names as
 * plain strings, pairs each rank with the name's leading number, and lets ExchangePassOrder decide
 * the final order from those keys.
 */
#include "core/store/CdList.h"

#include "core/base/Cp1250.h"
#include "core/base/Files.h"
#include "core/base/TextRules.h"
#include "core/store/CdListOrder.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>

namespace kartotex {
namespace {

bool HoldsDigit(std::string_view line) {
    // A line holding any digit counts as a number line even if it does not parse; NumberLine then
    // gives kNotWholeNumber. A line with no digit at all ends the parse instead.
    return std::any_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::int64_t NumberLine(std::string_view line) {
    return ExactWholeNumber(LeadingNumber(line)).value_or(kNotWholeNumber);
}

// Names are UTF-8, whose byte order is the order of the code points, so they rank as plain
// strings.
std::vector<CdSortKey> SortKeysOf(const std::vector<CdEntry>& entries) {
    std::vector<CdSortKey> keys(entries.size());
    std::vector<std::size_t> byName(entries.size());
    std::iota(byName.begin(), byName.end(), 0);
    std::sort(byName.begin(), byName.end(),
              [&](std::size_t a, std::size_t b) { return entries[a].name < entries[b].name; });
    // Equal names share a rank: "a", "b", "b" get ranks 0, 1, 1.
    std::uint32_t rank = 0;
    for (std::size_t i = 0; i < byName.size(); ++i) {
        if (i > 0 && entries[byName[i]].name != entries[byName[i - 1]].name) {
            ++rank;
        }
        keys[byName[i]] = {LeadingNumber(entries[byName[i]].name), rank};
    }
    return keys;
}

} // namespace

CdListReadResult ParseCdList(std::string_view bytes) {
    CdListReadResult result;
    std::vector<std::string_view> lines = SplitLines(bytes);
    // A line end typed after the last entry must not make the whole list unusable.
    while (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    std::size_t line = 0;
    // Parsing stops at the first group whose last three lines lack a digit, or when fewer than
    // four lines remain. Either case leaves lines over and marks the list Damaged, but earlier
    // entries are kept: 9 lines give two entries and Damaged.
    for (; line + 4 <= lines.size(); line += 4) {
        if (!HoldsDigit(lines[line + 1]) || !HoldsDigit(lines[line + 2]) ||
            !HoldsDigit(lines[line + 3])) {
            break;
        }
        result.entries.push_back({DecodeCp1250(lines[line]), NumberLine(lines[line + 1]),
                                  NumberLine(lines[line + 2]), NumberLine(lines[line + 3])});
    }
    result.state = line != lines.size() ? StoredFileState::Damaged : StoredFileState::Sound;
    return result;
}

CdListReadResult ReadCdListInFileOrder(const std::filesystem::path& listFile) {
    const FileContent content = ReadWholeFile(listFile);
    if (!content.read()) {
        CdListReadResult result;
        result.state = content.state == FileContent::State::Missing ? StoredFileState::Missing
                                                                    : StoredFileState::Unreadable;
        return result;
    }
    return ParseCdList(content.bytes);
}

CdListReadResult ReadCdList(const std::filesystem::path& listFile) {
    CdListReadResult result = ReadCdListInFileOrder(listFile);
    // Sorted whatever the state, so a damaged list still gives its readable entries in order.
    SortCdList(result.entries);
    return result;
}

void SortCdList(std::vector<CdEntry>& entries) {
    std::vector<CdEntry> sorted;
    sorted.reserve(entries.size());
    for (const std::size_t i : ExchangePassOrder(SortKeysOf(entries))) {
        sorted.push_back(std::move(entries[i]));
    }
    entries = std::move(sorted);
}

std::size_t FindCdEntry(const std::vector<CdEntry>& entries, std::string_view name) {
    // Case-insensitive through LowerCase; the first match wins, and entries.size() means none.
    const std::string wanted = LowerCase(name);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (LowerCase(entries[i].name) == wanted) {
            return i;
        }
    }
    return entries.size();
}

std::optional<std::size_t> FindEntryToChange(const std::vector<CdEntry>& entries,
                                             std::string_view name) {
    // An exact match comes first, so with "Disk" and "disk" both stored, asking for "disk" changes
    // that entry even when "Disk" comes earlier.
    const auto exact = std::find_if(entries.begin(), entries.end(),
                                    [&](const CdEntry& entry) { return entry.name == name; });
    if (exact != entries.end()) {
        return static_cast<std::size_t>(exact - entries.begin());
    }
    const std::size_t found = FindCdEntry(entries, name);
    return found < entries.size() ? std::optional<std::size_t>(found) : std::nullopt;
}

std::string BlankedNumberLine(std::int64_t value) {
    // The number between single spaces and then the line end: 42 gives " 42 " and kLineEnd.
    std::string line = " ";
    line += WholeNumberText(value);
    line += ' ';
    line += kLineEnd;
    return line;
}

} // namespace kartotex
