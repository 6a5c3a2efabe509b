#include "core/store/CdList.h"

#include "core/base/Cp1250.h"
#include "core/base/Files.h"
#include "core/base/TextRules.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>
#include <utility>

namespace kartotex {
namespace {

bool HoldsDigit(std::string_view line) {
    return std::any_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::int64_t NumberLine(std::string_view line) {
    return ExactWholeNumber(LeadingNumber(line)).value_or(kNotWholeNumber);
}

// What the exchange rule of the record list looks at in one name. Names are UTF-8, whose byte
// order is the order of the code points, so names compare as plain strings.
struct SortKey {
    double number = 0;
    std::uint32_t nameRank = 0; // equal names, equal ranks
};

// Whether the exchange rule swaps neighbours `a` (first) and `b`.
bool Exchanges(const SortKey& a, const SortKey& b) {
    if (a.number > 0 && b.number > 0) {
        return b.number < a.number;
    }
    return (a.number == 0 && b.number > 0) || a.nameRank > b.nameRank;
}

// The exchange passes as they are: for limit from n - 2 down to 0, neighbours 0..limit. A pass
// without an exchange leaves nothing for the shorter passes after it, so the passes stop there.
std::vector<std::size_t> ExchangePasses(const std::vector<SortKey>& keys) {
    std::vector<std::size_t> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    std::vector<SortKey> row = keys;
    for (std::size_t limit = keys.size() < 2 ? 0 : keys.size() - 1; limit > 0; --limit) {
        bool exchanged = false;
        for (std::size_t i = 0; i < limit; ++i) {
            if (Exchanges(row[i], row[i + 1])) {
                std::swap(row[i], row[i + 1]);
                std::swap(order[i], order[i + 1]);
                exchanged = true;
            }
        }
        if (!exchanged) {
            break;
        }
    }
    return order;
}

// The passes agree with a stable sort exactly when their rule is a weak order on the names at
// hand. Among positive names and among the others it is; between the two it compares the
// names as texts, which agrees with "positive numbers first" when every other name sorts after
// every positive one as a text, or before all of them with a negative number (a name that reads
// as 0 and sorts before a positive one as a text swaps with it in both orders). The order is then
// returned; otherwise none.
std::optional<std::vector<std::size_t>> SortedAsWeakOrder(const std::vector<CdEntry>& entries,
                                                          const std::vector<SortKey>& keys) {
    const std::string* lowestPositive = nullptr;
    const std::string* highestPositive = nullptr;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (keys[i].number > 0) {
            const std::string& name = entries[i].name;
            if (lowestPositive == nullptr || name < *lowestPositive) {
                lowestPositive = &name;
            }
            if (highestPositive == nullptr || name > *highestPositive) {
                highestPositive = &name;
            }
        }
    }
    // Group 0: negative names before every positive one as texts; 1: positive; 2: the rest.
    std::vector<int> group(entries.size(), 2);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string& name = entries[i].name;
        if (keys[i].number > 0) {
            group[i] = 1;
        } else if (highestPositive != nullptr && !(name > *highestPositive)) {
            if (keys[i].number < 0 && name < *lowestPositive) {
                group[i] = 0;
            } else {
                return std::nullopt;
            }
        }
    }
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (group[a] != group[b]) {
            return group[a] < group[b];
        }
        return group[a] == 1 ? keys[a].number < keys[b].number
                             : keys[a].nameRank < keys[b].nameRank;
    });
    return order;
}

std::vector<SortKey> SortKeysOf(const std::vector<CdEntry>& entries) {
    std::vector<SortKey> keys(entries.size());
    std::vector<std::size_t> byName(entries.size());
    std::iota(byName.begin(), byName.end(), 0);
    std::sort(byName.begin(), byName.end(),
              [&](std::size_t a, std::size_t b) { return entries[a].name < entries[b].name; });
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

CdListReadResult ReadCdList(const std::filesystem::path& listFile) {
    const FileContent content = ReadWholeFile(listFile);
    if (!content.read()) {
        CdListReadResult result;
        result.state = content.state == FileContent::State::Missing ? StoredFileState::Missing
                                                                    : StoredFileState::Unreadable;
        return result;
    }
    CdListReadResult result = ParseCdList(content.bytes);
    SortCdList(result.entries);
    return result;
}

void SortCdList(std::vector<CdEntry>& entries) {
    const std::vector<SortKey> keys = SortKeysOf(entries);
    std::optional<std::vector<std::size_t>> order = SortedAsWeakOrder(entries, keys);
    if (!order) {
        order = ExchangePasses(keys);
    }
    std::vector<CdEntry> sorted;
    sorted.reserve(entries.size());
    for (const std::size_t i : *order) {
        sorted.push_back(std::move(entries[i]));
    }
    entries = std::move(sorted);
}

std::size_t FindCdEntry(const std::vector<CdEntry>& entries, std::string_view name) {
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
    const auto exact = std::find_if(entries.begin(), entries.end(),
                                    [&](const CdEntry& entry) { return entry.name == name; });
    if (exact != entries.end()) {
        return static_cast<std::size_t>(exact - entries.begin());
    }
    const std::size_t found = FindCdEntry(entries, name);
    return found < entries.size() ? std::optional<std::size_t>(found) : std::nullopt;
}

std::string BlankedNumberLine(std::int64_t value) {
    std::string line = " ";
    line += WholeNumberText(value);
    line += ' ';
    line += kLineEnd;
    return line;
}

} // namespace kartotex
