/*
 * Orders the folder list after a column click by sorting positions, not the entries themselves.
 * For a size or date column, each entry is first turned into one integer, dates through
 * DateOrderValue. A stable sort then compares the group, then that integer, then the caller's name
 * comparison.
 */
#include "core/browse/FolderOrder.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace kartotex {
namespace {

// ".." before the folders before the files, whatever the direction.
int GroupOf(const FolderEntry& entry) {
    return entry.isUp ? 0 : entry.isFile ? 2 : 1;
}

const std::string& DateOf(const FolderEntry& entry, FolderColumn column) {
    switch (column) {
    case FolderColumn::Created:
        return entry.created;
    case FolderColumn::Accessed:
        return entry.accessed;
    default:
        return entry.modified;
    }
}

// The value each entry is ordered by in a size or date column.
std::vector<std::int64_t> ColumnValues(const std::vector<FolderEntry>& entries,
                                       FolderColumn column) {
    // The values are computed once before sorting, so each date text is parsed once rather than at
    // every comparison.
    std::vector<std::int64_t> values(entries.size());
    for (std::size_t position = 0; position < entries.size(); ++position) {
        const FolderEntry& entry = entries[position];
        values[position] =
            column == FolderColumn::Size ? entry.bytes : DateOrderValue(DateOf(entry, column));
    }
    return values;
}

} // namespace

std::int64_t DateOrderValue(std::string_view text) {
    // Day, month, year, then hours, minutes and seconds when the time is written.
    std::array<std::int64_t, 6> parts{};
    std::size_t count = 0;
    std::size_t digits = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            // A seventh number, or a fifth digit in one number, makes the text unreadable.
            if (count == parts.size() || ++digits > 4) {
                return -1;
            }
            parts[count] = parts[count] * 10 + (c - '0');
        } else if (digits > 0) {
            ++count;
            digits = 0;
        }
    }
    if (digits > 0) {
        ++count;
    }
    // Only a date alone or a date with a full time is read; five numbers, as in "3.1.2026 01:02",
    // give -1.
    if (count != 3 && count != 6) {
        return -1;
    }
    const auto [day, month, year, hours, minutes, seconds] = parts;
    // "3.1.2026 01:02:03" gives 20260103010203 and "3.1.2026" gives 20260103000000. The year
    // leads, so later moments give larger numbers.
    return ((((year * 100 + month) * 100 + day) * 100 + hours) * 100 + minutes) * 100 + seconds;
}

std::vector<std::size_t> FolderListOrder(const std::vector<FolderEntry>& entries,
                                         FolderColumn column, bool descending,
                                         const NameLess& nameLess) {
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const std::vector<std::int64_t> values =
        column == FolderColumn::Name ? std::vector<std::int64_t>() : ColumnValues(entries, column);
    // Whether a sorts before b by the column alone, ascending.
    const auto columnLess = [&](std::size_t a, std::size_t b) {
        if (column == FolderColumn::Name) {
            return nameLess(a, b);
        }
        if (values[a] != values[b]) {
            return values[a] < values[b];
        }
        return nameLess(a, b);
    };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int groupA = GroupOf(entries[a]);
        const int groupB = GroupOf(entries[b]);
        if (groupA != groupB) {
            return groupA < groupB;
        }
        // Descending swaps the arguments within a group only. Because columnLess falls back to
        // names, ties on value also come out in reverse name order, and only entries equal by name
        // keep their old order.
        return descending ? columnLess(b, a) : columnLess(a, b);
    });
    return order;
}

} // namespace kartotex
