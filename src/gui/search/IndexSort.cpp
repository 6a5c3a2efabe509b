#include "gui/search/IndexSort.h"

#include "gui/shared/CzechCollation.h"

#include <QCollatorSortKey>

#include <algorithm>
#include <numeric>

namespace kartotex {
namespace {

// Sorts `rows` by `less` on their positions, reversed for a descending order, stably.
template <typename Less>
std::vector<std::uint32_t> SortedBy(const std::vector<std::uint32_t>& rows, Qt::SortOrder order,
                                    Less less) {
    std::vector<std::uint32_t> positions(rows.size());
    std::iota(positions.begin(), positions.end(), 0U);
    if (order == Qt::AscendingOrder) {
        std::stable_sort(positions.begin(), positions.end(), less);
    } else {
        std::stable_sort(positions.begin(), positions.end(),
                         [&less](std::uint32_t a, std::uint32_t b) { return less(b, a); });
    }
    std::vector<std::uint32_t> sorted;
    sorted.reserve(rows.size());
    for (const std::uint32_t position : positions) {
        sorted.push_back(rows[position]);
    }
    return sorted;
}

} // namespace

std::vector<std::uint32_t> SortedIndexRows(const std::vector<std::uint32_t>& rows,
                                           const ItemTable& items, const FileTypeTable& fileTypes,
                                           IndexColumn column, Qt::SortOrder order) {
    if (column == IndexColumn::Size) {
        return SortedBy(rows, order, [&](std::uint32_t a, std::uint32_t b) {
            return items[rows[a]].size() < items[rows[b]].size();
        });
    }
    // A collation key per entry, made once, so the n log n comparisons compare bytes only.
    const QCollator collator = CzechCollator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(rows.size());
    for (const std::uint32_t row : rows) {
        keys.push_back(collator.sortKey(
            QString::fromStdString(IndexColumnText(items[row], column, fileTypes))));
    }
    return SortedBy(rows, order, [&keys](std::uint32_t a, std::uint32_t b) {
        return keys[a].compare(keys[b]) < 0;
    });
}

} // namespace kartotex
