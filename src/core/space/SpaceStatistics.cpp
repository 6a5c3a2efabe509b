/*
 * Gathers the catalogue's statistics one record at a time. AddRecord builds a SpaceTree for the
 * record and walks it. Along the way it folds the record's folders and files into running totals,
 * into two bounded heaps of the largest entries, and into the oldest and newest dated file. Result
 * copies the totals and turns the heaps and record lists into sorted lists without changing the
 * gatherer, so more records may still be added after it.
 */
#include "core/space/SpaceStatistics.h"

#include "core/base/DateTextOrder.h"
#include "core/base/SaturatingAdd.h"
#include "core/browse/ItemPath.h"
#include "core/space/SpaceTree.h"

#include <algorithm>

namespace kartotex {
namespace {

// Bytes descending; on equal bytes the one met first ranks higher, which gives Result its stable
// order for ties.
template <typename Ranked> bool Larger(const Ranked& a, const Ranked& b) {
    return a.place.bytes != b.place.bytes ? a.place.bytes > b.place.bytes : a.found < b.found;
}

template <typename Ranked> std::vector<PlaceInRecord> LargestFirst(std::vector<Ranked> ranked) {
    std::sort(ranked.begin(), ranked.end(), Larger<Ranked>);
    std::vector<PlaceInRecord> places;
    places.reserve(ranked.size());
    for (Ranked& entry : ranked) {
        places.push_back(std::move(entry.place));
    }
    return places;
}

} // namespace

void SpaceStatisticsGatherer::Rank(std::vector<Ranked>& ranked, std::string_view record,
                                   const ItemView& item, std::uint64_t bytes) {
    // The counter grows on every call, whether the item is kept or not, so `found` orders all
    // items across records as they were met.
    const std::uint64_t found = met_++;
    // Under this order the heap's front is the smallest kept entry, and among equal sizes the one
    // met last.
    const auto heapOrder = [](const Ranked& a, const Ranked& b) { return Larger(a, b); };
    if (ranked.size() == kLargestListed) {
        // With 20 kept and the smallest at 100 bytes, a new 100-byte item is dropped while a
        // 101-byte one evicts the smallest.
        if (bytes <= ranked.front().place.bytes) {
            return; // a tie keeps the one met first
        }
        std::pop_heap(ranked.begin(), ranked.end(), heapOrder);
        ranked.pop_back();
    }
    ranked.push_back(
        {{std::string(record), ItemPathOnMedium(item), bytes, std::string(item.key())}, found});
    std::push_heap(ranked.begin(), ranked.end(), heapOrder);
}

void SpaceStatisticsGatherer::AddRecord(std::string_view name, const Record& record,
                                        std::optional<std::uint64_t> capacity,
                                        std::optional<std::uint64_t> freeBytes) {
    const SpaceTree space(record);
    RecordSpace summary{std::string(name), space.TotalBytes(), 0, capacity, freeBytes};
    const std::vector<std::uint32_t>& roots = space.Roots();
    for (const std::uint32_t root : roots) {
        summary.files += space.FilesOf(root);
    }
    std::vector<std::uint32_t> pending;
    // In the tree's order, each folder before what it holds.
    for (auto root = roots.rbegin(); root != roots.rend(); ++root) {
        const std::vector<std::uint32_t> children = space.ChildrenOf(*root);
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    while (!pending.empty()) {
        const std::uint32_t row = pending.back();
        pending.pop_back();
        const ItemView item = record.items[row];
        const std::uint64_t bytes = space.BytesOf(row);
        if (!item.isFile()) {
            totals_.folders += 1;
            Rank(folders_, name, item, bytes);
            const std::vector<std::uint32_t> children = space.ChildrenOf(row);
            pending.insert(pending.end(), children.rbegin(), children.rend());
            continue;
        }
        GroupFigures& group =
            totals_.groups[static_cast<std::size_t>(groups_.Of(item.actualName()))];
        group.files += 1;
        group.bytes = SaturatingAdd(group.bytes, bytes);
        Rank(files_, name, item, bytes);
        if (const std::optional<std::int64_t> order = DateTextOrder(item.modified())) {
            const auto dated = [&] {
                return Dated{
                    {std::string(name), ItemPathOnMedium(item), std::string(item.modified())},
                    *order};
            };
            // Strict comparisons keep the first file met when dates are equal; the DatedFile
            // strings are built only when a new extreme is found.
            if (!oldest_ || *order < oldest_->order) {
                oldest_ = dated();
            }
            if (!newest_ || *order > newest_->order) {
                newest_ = dated();
            }
        }
    }
    totals_.files += summary.files;
    totals_.bytes = SaturatingAdd(totals_.bytes, summary.bytes);
    totals_.records.push_back(std::move(summary));
}

SpaceStatistics SpaceStatisticsGatherer::Result() const {
    SpaceStatistics result = totals_;
    result.largestFolders = LargestFirst(folders_);
    result.largestFiles = LargestFirst(files_);
    if (oldest_) {
        result.oldest = oldest_->file;
    }
    if (newest_) {
        result.newest = newest_->file;
    }
    std::stable_sort(result.records.begin(), result.records.end(),
                     [](const RecordSpace& a, const RecordSpace& b) { return a.bytes > b.bytes; });
    // Free space is gathered from totals_.records rather than the size-sorted copy, so media with
    // equal free space stay in the order their records were added.
    for (const RecordSpace& space : totals_.records) {
        if (space.freeBytes) {
            result.mediaByFree.push_back(space);
        }
    }
    std::stable_sort(
        result.mediaByFree.begin(), result.mediaByFree.end(),
        [](const RecordSpace& a, const RecordSpace& b) { return *a.freeBytes > *b.freeBytes; });
    return result;
}

} // namespace kartotex
