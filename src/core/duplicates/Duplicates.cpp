/*
 * Gathers the files of each added record into one flat list, then groups them on demand. Groups
 * sorts indexes on a key the DuplicateKey chooses, cuts the sorted order into runs of equal keys
 * and keeps the runs of two or more. Every record must be added before Groups is asked. Groups
 * changes nothing, so it may be asked again.
 */
#include "core/duplicates/Duplicates.h"

#include "core/browse/ItemPath.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace kartotex {

void DuplicateFinder::AddRecord(std::string_view recordName, const Record& record,
                                const std::vector<std::optional<ContentFingerprint>>& contents) {
    // Files keep the record's position rather than its name, so each name is stored once.
    const auto recordIndex = static_cast<std::uint32_t>(records_.size());
    records_.emplace_back(recordName);
    const bool byContent = key_ == DuplicateKey::Content;
    for (std::size_t row = 0; row < record.items.ItemCount(); ++row) {
        const ItemView item = record.items[row];
        // Folders and rows with an empty key are never compared.
        if (!item.isFile() || item.key().empty()) {
            continue;
        }
        // By name the fingerprint stays default for every file, so it splits no group.
        ContentFingerprint content;
        if (byContent) {
            if (row >= contents.size() || !contents[row]) {
                ++withoutFingerprint_;
                continue;
            }
            content = *contents[row];
        }
        files_.push_back({std::string(item.actualName()), item.size(), content, recordIndex,
                          ItemPathOnMedium(item), std::string(item.key())});
    }
}

std::vector<DuplicateGroup> DuplicateFinder::Groups() const {
    const bool byContent = key_ == DuplicateKey::Content;
    const bool bySize = key_ != DuplicateKey::Name;
    // Sorting indexes keeps the files where they are; the stable sort keeps record order. By
    // content the sizes come first, and names play no part.
    std::vector<std::size_t> order(files_.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const auto groupKey = [&](std::size_t i) {
        // By content the name is blanked; by name the size is zero. By NameAndSize, "a.txt" of 10
        // bytes and "a.txt" of 12 bytes get different keys.
        return std::tuple(byContent ? std::string_view() : std::string_view(files_[i].name),
                          bySize ? files_[i].size : 0, files_[i].content);
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return groupKey(a) < groupKey(b); });

    std::vector<DuplicateGroup> groups;
    for (std::size_t first = 0; first < order.size();) {
        std::size_t last = first + 1;
        while (last < order.size() && groupKey(order[last]) == groupKey(order[first])) {
            ++last;
        }
        // A run of one file is no duplicate.
        if (last - first >= 2) {
            const StoredFile& firstFile = files_[order[first]];
            DuplicateGroup group{
                firstFile.name, byContent ? std::optional(firstFile.content) : std::nullopt, {}, 0};
            std::uint64_t total = 0;
            std::uint64_t largest = 0;
            for (std::size_t i = first; i < last; ++i) {
                const StoredFile& file = files_[order[i]];
                group.members.push_back({records_[file.record], file.path, file.size, file.key});
                total += file.size;
                largest = std::max(largest, file.size);
            }
            // Sizes 10, 10 and 4 waste 24 - 10 = 14.
            group.wastedBytes = total - largest;
            groups.push_back(std::move(group));
        }
        first = last;
    }
    // The stable sort keeps groups with equal waste in their key order from the first sort.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const auto& a, const auto& b) { return a.wastedBytes > b.wastedBytes; });
    return groups;
}

} // namespace kartotex
