#include "gui/search/IndexSort.h"

#include "core/browse/IndexEntry.h"
#include "core/browse/ItemPath.h"
#include "core/store/CdItem.h"
#include "platform/CzechCollation.h"

#include <QCollatorSortKey>

#include <algorithm>
#include <future>
#include <iterator>
#include <numeric>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kartotex {
namespace {

// Texts numbered as they come, then ranked in Czech order. Texts that repeat (types, the folders
// of locations) are numbered once, so each is collated once; the collation keys are made on two
// threads. The texts must outlive the ranking.
class CzechRanking final {
  public:
    // Equal texts get one number.
    std::uint32_t Add(std::string_view text) {
        const auto [found, added] =
            numbers_.try_emplace(text, static_cast<std::uint32_t>(texts_.size()));
        if (added) {
            texts_.push_back(text);
        }
        return found->second;
    }
    // A number of its own, for texts that seldom repeat (names): no look-up.
    std::uint32_t AddEach(std::string_view text) {
        texts_.push_back(text);
        return static_cast<std::uint32_t>(texts_.size() - 1);
    }

    // The rank of each number given out; texts equal under the collation rank equal.
    std::vector<std::uint32_t> Ranks() const {
        const std::size_t half = texts_.size() / 2;
        // A future, so a failure on either thread (out of memory) reaches the caller.
        std::future<std::vector<QCollatorSortKey>> helper =
            std::async(std::launch::async | std::launch::deferred,
                       [this, half] { return KeysOf(half, texts_.size()); });
        std::vector<QCollatorSortKey> keys = KeysOf(0, half);
        std::vector<QCollatorSortKey> secondHalf = helper.get();
        keys.insert(keys.end(), std::make_move_iterator(secondHalf.begin()),
                    std::make_move_iterator(secondHalf.end()));

        std::vector<std::uint32_t> order(texts_.size());
        std::iota(order.begin(), order.end(), 0U);
        std::sort(order.begin(), order.end(), [&keys](std::uint32_t a, std::uint32_t b) {
            return keys[a].compare(keys[b]) < 0;
        });
        std::vector<std::uint32_t> ranks(texts_.size());
        std::uint32_t rank = 0;
        for (std::size_t i = 0; i < order.size(); ++i) {
            if (i > 0 && keys[order[i - 1]].compare(keys[order[i]]) < 0) {
                ++rank;
            }
            ranks[order[i]] = rank;
        }
        return ranks;
    }

  private:
    // Each thread collates with a collator of its own.
    std::vector<QCollatorSortKey> KeysOf(std::size_t begin, std::size_t end) const {
        const QCollator collator = CzechCollator();
        std::vector<QCollatorSortKey> keys;
        keys.reserve(end - begin);
        for (std::size_t i = begin; i < end; ++i) {
            keys.push_back(collator.sortKey(
                QString::fromUtf8(texts_[i].data(), static_cast<qsizetype>(texts_[i].size()))));
        }
        return keys;
    }

    std::unordered_map<std::string_view, std::uint32_t> numbers_;
    std::vector<std::string_view> texts_;
};

// For each entry, its text's rank. `repeating`: many entries share a text.
std::vector<std::uint32_t> RanksOf(const std::vector<std::string_view>& texts, bool repeating) {
    CzechRanking ranking;
    std::vector<std::uint32_t> numbers;
    numbers.reserve(texts.size());
    for (const std::string_view text : texts) {
        numbers.push_back(repeating ? ranking.Add(text) : ranking.AddEach(text));
    }
    const std::vector<std::uint32_t> ranks = ranking.Ranks();
    for (std::uint32_t& number : numbers) {
        number = ranks[number];
    }
    return numbers;
}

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

// Paths compare name by name from the medium's root (every folder before what it holds, the
// entries of a folder together), each name in Czech order.
std::vector<std::uint32_t> SortedByPath(const std::vector<std::uint32_t>& rows,
                                        const ItemTable& items, Qt::SortOrder order) {
    CzechRanking ranking;
    // The names of each distinct location, numbered by the ranking.
    std::unordered_map<std::string_view, std::uint32_t> locationNumbers;
    std::vector<std::vector<std::uint32_t>> locationNames;
    std::vector<std::uint32_t> locationOf(rows.size());
    constexpr std::uint32_t kNoName = static_cast<std::uint32_t>(-1);
    std::vector<std::uint32_t> nameOf(rows.size(), kNoName);
    const std::string rootKey = ItemKey(0);
    for (std::size_t entry = 0; entry < rows.size(); ++entry) {
        const ItemView item = items[rows[entry]];
        const std::string_view location = item.location();
        const auto [found, added] =
            locationNumbers.try_emplace(location, static_cast<std::uint32_t>(locationNames.size()));
        if (added) {
            std::vector<std::uint32_t> names;
            const char separator = PathSeparatorOf(location);
            std::size_t start = 0;
            while (start <= location.size()) {
                const std::size_t end = std::min(location.find(separator, start), location.size());
                if (end > start) {
                    names.push_back(ranking.Add(location.substr(start, end - start)));
                }
                start = end + 1;
            }
            locationNames.push_back(std::move(names));
        }
        locationOf[entry] = found->second;
        if (item.key() != rootKey) {
            nameOf[entry] = ranking.AddEach(item.actualName());
        }
    }
    const std::vector<std::uint32_t> ranks = ranking.Ranks();
    for (std::vector<std::uint32_t>& names : locationNames) {
        for (std::uint32_t& name : names) {
            name = ranks[name];
        }
    }
    for (std::uint32_t& name : nameOf) {
        if (name != kNoName) {
            name = ranks[name];
        }
    }
    // The path of an entry: the names of its location, then its own (the root has none).
    const auto length = [&](std::uint32_t entry) {
        return locationNames[locationOf[entry]].size() + (nameOf[entry] != kNoName ? 1 : 0);
    };
    const auto nameAt = [&](std::uint32_t entry, std::size_t i) {
        const std::vector<std::uint32_t>& names = locationNames[locationOf[entry]];
        return i < names.size() ? names[i] : nameOf[entry];
    };
    return SortedBy(rows, order, [&](std::uint32_t a, std::uint32_t b) {
        const std::size_t lengthA = length(a);
        const std::size_t lengthB = length(b);
        for (std::size_t i = 0; i < std::min(lengthA, lengthB); ++i) {
            const std::uint32_t nameA = nameAt(a, i);
            const std::uint32_t nameB = nameAt(b, i);
            if (nameA != nameB) {
                return nameA < nameB;
            }
        }
        return lengthA < lengthB;
    });
}

// Each entry's text in the column, as views that live as long as `owned` and the table.
std::vector<std::string_view> ColumnTexts(const std::vector<std::uint32_t>& rows,
                                          const ItemTable& items, const FileTypeTable& fileTypes,
                                          IndexColumn column, std::vector<std::string>& owned) {
    std::vector<std::string_view> texts;
    texts.reserve(rows.size());
    if (column == IndexColumn::Type) {
        owned.reserve(rows.size());
        for (const std::uint32_t row : rows) {
            owned.push_back(IndexTypeText(items[row], fileTypes));
        }
        texts.assign(owned.begin(), owned.end());
        return texts;
    }
    for (const std::uint32_t row : rows) {
        texts.push_back(items[row].displayText());
    }
    return texts;
}

} // namespace

std::vector<std::uint32_t> SortedIndexRows(const std::vector<std::uint32_t>& rows,
                                           const ItemTable& items, const FileTypeTable& fileTypes,
                                           IndexColumn column, Qt::SortOrder order) {
    if (column == IndexColumn::Size) {
        std::vector<std::uint64_t> sizes;
        sizes.reserve(rows.size());
        for (const std::uint32_t row : rows) {
            sizes.push_back(items[row].size());
        }
        return SortedBy(rows, order,
                        [&sizes](std::uint32_t a, std::uint32_t b) { return sizes[a] < sizes[b]; });
    }
    if (column == IndexColumn::Target) {
        return SortedByPath(rows, items, order);
    }
    std::vector<std::string> owned;
    const std::vector<std::uint32_t> ranks =
        RanksOf(ColumnTexts(rows, items, fileTypes, column, owned), column == IndexColumn::Type);
    return SortedBy(rows, order,
                    [&ranks](std::uint32_t a, std::uint32_t b) { return ranks[a] < ranks[b]; });
}

} // namespace kartotex
