/*
 * Searches the data file for stored items that match a query, reading it from start to end in
 * pieces of at most 4 MiB. Each piece goes to a PieceSearch, which holds the bytes of an
 * unfinished item until a later piece completes it. It splits only items that can hold the text,
 * and asks RecordBlocks which entry's block holds each hit's final terminator. The callback can
 * stop the search, and the progress callback hears the percentage read after each piece.
 */
#include "core/search/DataFileSearch.h"

#include "core/base/Files.h"
#include "core/search/FindQuery.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace kartotex {
namespace {

// Large enough that reading costs little per byte, small enough that memory stays flat.
constexpr std::size_t kPieceSize = std::size_t{4} << 20;

class PieceSearch final {
  public:
    PieceSearch(const std::vector<CdEntry>& entries, const ItemMatcher& matcher,
                const StoredHitCallback& onHit)
        : blocks_(entries), matcher_(matcher), onHit_(onHit) {}

    // Appends the next piece of the file, searches every item it completes and keeps the rest.
    // False when a hit's callback stopped the search.
    bool Take(std::string_view piece) {
        const std::size_t oldSize = raw_.size();
        raw_.append(piece);
        // The lowered copy is kept only when a non-empty needle is searched for with memmem. The
        // new piece is lowered into the space just added, so lowered_[i] always corresponds to
        // raw_[i].
        if (!matcher_.StoredNeedle().empty()) {
            lowered_.resize(raw_.size());
            LowerCp1250(piece, lowered_.data() + oldSize);
        }
        // Only bytes up to and including the last terminator form whole items. E.g. with 10 bytes
        // held and the last terminator at index 6, complete is 7, and the 3 bytes after it wait
        // for the next piece.
        const void* lastTerminator = memrchr(raw_.data(), kItemTerminator, raw_.size());
        const std::size_t complete =
            lastTerminator == nullptr
                ? 0
                : static_cast<std::size_t>(static_cast<const char*>(lastTerminator) - raw_.data()) +
                      1;
        const bool goOn = SearchItems(complete);
        Drop(complete);
        // After the drop above, the rest holds no terminator, so a rest longer than kLongestItem
        // is discarded and memory stays bounded.
        if (raw_.size() > kLongestItem) {
            Drop(raw_.size()); // no item is that long: damage, not worth holding
        }
        return goOn;
    }

  private:
    // With a needle, jumps to its next occurrence in the lowered bytes, backs up to the terminator
    // before it to find that item's start, and tests only that item. Without a needle, it tests
    // every item in turn. When no further occurrence exists, the walk ends.
    bool SearchItems(std::size_t complete) {
        if (!matcher_.StoredItemsCanMatch()) {
            return true;
        }
        const std::string_view needle = matcher_.StoredNeedle();
        std::size_t from = 0;
        while (from < complete) {
            std::size_t start = from;
            if (!needle.empty()) {
                // Only an item holding the text somewhere can be a hit.
                const void* found =
                    memmem(lowered_.data() + from, complete - from, needle.data(), needle.size());
                if (found == nullptr) {
                    return true;
                }
                const std::size_t at =
                    static_cast<std::size_t>(static_cast<const char*>(found) - lowered_.data());
                const void* before = memrchr(raw_.data() + from, kItemTerminator, at - from);
                if (before != nullptr) {
                    start =
                        static_cast<std::size_t>(static_cast<const char*>(before) - raw_.data()) +
                        1;
                }
            }
            // memchr always finds a terminator here, because raw_[complete - 1] is one and start
            // is below complete.
            const std::size_t end = static_cast<std::size_t>(
                static_cast<const char*>(
                    std::memchr(raw_.data() + start, kItemTerminator, complete - start)) -
                raw_.data());
            if (!Test(start, end)) {
                return false;
            }
            from = end + 1;
        }
        return true;
    }

    // Items that fail to split, do not match or lie in no entry's block are passed over. Only the
    // callback's answer stops the search, and the item lives only for this call.
    bool Test(std::size_t start, std::size_t end) {
        StoredItem item;
        if (!SplitCdItem(std::string_view(raw_).substr(start, end - start), item) ||
            !matcher_.MatchesStored(item)) {
            return true;
        }
        // end is the terminator's index in raw_, so its 0-based file offset is rawOffset_ + end.
        // E.g. with rawOffset_ 100 and end 9, the 1-based position is 110.
        const std::uint64_t endPosition = rawOffset_ + end + 1;
        const std::optional<std::size_t> entry = blocks_.EntryHolding(endPosition);
        if (!entry) {
            return true;
        }
        return onHit_(StoredHit{*entry, endPosition, &item});
    }

    void Drop(std::size_t count) {
        raw_.erase(0, count);
        if (!lowered_.empty()) {
            lowered_.erase(0, count);
        }
        rawOffset_ += count;
    }

    RecordBlocks blocks_;
    const ItemMatcher& matcher_;
    const StoredHitCallback& onHit_;
    std::string raw_;             // the bytes not yet searched, beginning with an item
    std::string lowered_;         // raw_ lowered, when the text is not empty
    std::uint64_t rawOffset_ = 0; // file offset of raw_[0]
};

} // namespace

// Entries with a position below 1 or a negative length get no block. The stable sort keeps blocks
// that start at the same position in their given order, and reach_[i] is the furthest last
// position among blocks 0 to i.
RecordBlocks::RecordBlocks(const std::vector<CdEntry>& entries) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const CdEntry& entry = entries[i];
        if (entry.position >= 1 && entry.length >= 0) {
            const auto first = static_cast<std::uint64_t>(entry.position);
            blocks_.push_back({first, first + static_cast<std::uint64_t>(entry.length), i});
        }
    }
    std::stable_sort(blocks_.begin(), blocks_.end(),
                     [](const Block& a, const Block& b) { return a.first < b.first; });
    std::uint64_t reach = 0;
    for (const Block& block : blocks_) {
        reach = std::max(reach, block.last);
        reach_.push_back(reach);
    }
}

// upper_bound finds the first block starting after the position, and the walk back stops once
// reach_ shows no earlier block gets that far. The lowest entry index wins: with blocks 1-50 for
// entry 0 and 10-20 for entry 1, position 15 gives entry 0, and position 60 stops at once with
// none.
std::optional<std::size_t> RecordBlocks::EntryHolding(std::uint64_t position) const {
    auto after = std::upper_bound(blocks_.begin(), blocks_.end(), position,
                                  [](std::uint64_t p, const Block& b) { return p < b.first; });
    std::optional<std::size_t> holder;
    // Blocks that start at or before the position, walked back as long as one may still reach it.
    for (auto i = static_cast<std::size_t>(after - blocks_.begin());
         i > 0 && reach_[i - 1] >= position; --i) {
        const Block& block = blocks_[i - 1];
        if (block.last >= position && (!holder || block.entry < *holder)) {
            holder = block.entry;
        }
    }
    return holder;
}

// A missing file is Finished, as it holds no items; any other failure to open, or to get the size,
// is Unreadable.
std::variant<DataFileToSearch, DataFileSearchEnd>
OpenDataFileToSearch(const std::filesystem::path& dataFile) {
    DataFileToSearch opened{OpenRegularFile(dataFile)};
    if (!opened.file.valid()) {
        return errno == ENOENT ? DataFileSearchEnd::Finished : DataFileSearchEnd::Unreadable;
    }
    if (!RegularFileSize(opened.file, opened.size)) {
        return DataFileSearchEnd::Unreadable;
    }
    return opened;
}

DataFileSearchEnd SearchDataFile(const std::filesystem::path& dataFile,
                                 const std::vector<CdEntry>& entries, const ItemMatcher& matcher,
                                 const StoredHitCallback& onHit, const SearchProgress& progress) {
    auto opened = OpenDataFileToSearch(dataFile);
    if (const auto* ending = std::get_if<DataFileSearchEnd>(&opened)) {
        return *ending;
    }
    const FileDescriptor& file = std::get<DataFileToSearch>(opened).file;
    const std::uint64_t size = std::get<DataFileToSearch>(opened).size;
    PieceSearch search(entries, matcher, onHit);
    std::string piece;
    // Pieces are read in order, the last one shorter: a 10 MiB file gives 4, 4 and 2 MiB and
    // progress 40, 80 and 100. An empty file reads nothing, reports no progress and is Finished.
    for (std::uint64_t read = 0; read < size;) {
        piece.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kPieceSize, size - read)));
        if (!ReadBytes(file.get(), piece.data(), piece.size())) {
            return DataFileSearchEnd::Unreadable;
        }
        read += piece.size();
        if (!search.Take(piece)) {
            return DataFileSearchEnd::Stopped;
        }
        if (progress) {
            progress(static_cast<int>(read * 100 / size));
        }
    }
    return DataFileSearchEnd::Finished;
}

} // namespace kartotex
