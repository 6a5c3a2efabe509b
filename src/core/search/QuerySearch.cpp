/*
 * Searches the data file, whose items are stored one after another, each ended by kItemTerminator,
 * for items the query matches. The file is cut into 1 MiB pieces made through MakeBatchesInOrder.
 * Each piece keeps only the items whose terminator falls inside it, so no item is taken by two
 * pieces, and its hits are passed to onHit when the piece is consumed. The literal texts the query
 * requires become needles: the longest drives a case-ignoring scan that skips items lacking it,
 * and the others are checked on the lowered item before the full match. SearchCandidates checks a
 * given list of item places one by one instead.
 */
#include "core/search/QuerySearch.h"

#include "core/base/BatchesInOrder.h"
#include "core/base/Cp1250.h"
#include "core/base/FileBytes.h"
#include "core/search/FindQuery.h"
#include "core/search/Query.h"
#include "core/search/QueryNeedle.h"

#include <algorithm>
#include <cstring>

namespace kartotex {
namespace {

// Large enough that reading costs little per byte, small enough that a piece just read is still
// in the processor's cache when it is scanned.
constexpr std::size_t kPieceSize = std::size_t{1} << 20;
// How many bytes from the start of the file tell which bytes are rare.
constexpr std::size_t kSample = std::size_t{1} << 20;
// How far before its piece the first item of a piece is looked for at first; an item longer than
// that is read again from further back.
constexpr std::size_t kLookBack = std::size_t{16} << 10;

bool Cancelled(const std::atomic_bool* cancel) {
    // A null flag means the search cannot be cancelled.
    return cancel != nullptr && cancel->load(std::memory_order_relaxed);
}

// The hits of one piece, their bytes one after another.
struct PieceHits {
    // The bytes read: the look-back region first, then the piece.
    std::string raw;
    // Each hit's bytes without its terminator, one after another; hit i takes places[i].length - 1
    // of them.
    std::string hitBytes;
    std::vector<StoredItemPlace> places;
    // Set when a read failed; the consumer then ends the search as Unreadable.
    bool unreadable = false;
};

std::size_t Offset(const void* found, const std::string& in) {
    // The index within `in` of a pointer that memchr or memrchr found there.
    return static_cast<std::size_t>(static_cast<const char*>(found) - in.data());
}

class PieceSearch final {
  public:
    PieceSearch(int file, std::uint64_t size, const std::vector<CdEntry>& entries,
                const Query& query, const std::vector<std::string>& needles,
                const ItemDetailsLookup* details)
        : file_(file), size_(size), entries_(entries), blocks_(entries), query_(query),
          details_(details), needles_(needles) {}

    // Makes the finder of the longest needle for bytes like the file's first piece; false when
    // it cannot be read.
    bool Prepare() {
        // Without needles every item is tested, so no finder or sample is needed.
        if (needles_.empty()) {
            return true;
        }
        // Rarity is judged from at most the first 1 MiB; a smaller file is sampled whole.
        std::string sample(static_cast<std::size_t>(std::min<std::uint64_t>(size_, kSample)), '\0');
        if (!ReadBytesAt(file_, sample.data(), sample.size(), 0)) {
            return false;
        }
        // needles_ is sorted longest first, so front() is the longest.
        first_.emplace(needles_.front(), CountBytes(sample));
        return true;
    }

    std::size_t PieceCount() const {
        // Rounds up, so 2.5 MiB gives 3 pieces. An empty file gives none, so progress never
        // divides by its zero size.
        return static_cast<std::size_t>((size_ + kPieceSize - 1) / kPieceSize);
    }

    // Reads piece `piece` (and what came before its first item) and keeps the hits among the
    // items whose final byte lies in it.
    void Make(std::size_t piece, PieceHits& hits) const {
        hits.hitBytes.clear();
        hits.places.clear();
        hits.unreadable = false;
        const std::uint64_t start = std::uint64_t{piece} * kPieceSize;
        const std::uint64_t end = std::min<std::uint64_t>(size_, start + kPieceSize);
        std::size_t itemStart = 0;
        std::size_t back = 0;
        // The first item ending in this piece starts after the last terminator before the piece. A
        // short look-back is tried first. If it holds no terminator and does not reach the file's
        // start, the read is redone with kLongestItem + 1 bytes.
        for (const std::size_t lookBack : {kLookBack, kLongestItem + 1}) {
            back = static_cast<std::size_t>(std::min<std::uint64_t>(start, lookBack));
            hits.raw.resize(static_cast<std::size_t>(end - start) + back);
            if (!ReadBytesAt(file_, hits.raw.data(), hits.raw.size(), start - back)) {
                hits.unreadable = true;
                return;
            }
            const void* before = memrchr(hits.raw.data(), kItemTerminator, back);
            // back == start means the read began at byte 0, so with no terminator found the first
            // item starts there.
            if (before != nullptr || back == start) {
                itemStart = before == nullptr ? 0 : Offset(before, hits.raw) + 1;
                break;
            }
            // No item ends within reach: the bytes up to the piece's first end are damage.
            itemStart = back;
            const void* first =
                std::memchr(hits.raw.data() + back, kItemTerminator, hits.raw.size() - back);
            // After the long try only: the bytes before the piece's first terminator belong to an
            // item longer than allowed, so they are skipped and items start after it. If the piece
            // has no terminator, the check below returns.
            if (first != nullptr && lookBack != kLookBack) {
                itemStart = Offset(first, hits.raw) + 1;
            }
        }
        // Bytes after the piece's last terminator belong to the next piece's first item.
        const void* last = memrchr(hits.raw.data() + back, kItemTerminator, hits.raw.size() - back);
        // Also returns when the piece's only terminator ended the skipped bytes.
        if (last == nullptr || Offset(last, hits.raw) < itemStart) {
            return;
        }
        // complete is one past the last terminator; rawOffset maps raw indexes back to file
        // offsets.
        SearchItems(hits, itemStart, Offset(last, hits.raw) + 1, start - back);
    }

  private:
    void SearchItems(PieceHits& hits, std::size_t from, std::size_t complete,
                     std::uint64_t rawOffset) const {
        const std::string& raw = hits.raw;
        while (from < complete) {
            std::size_t itemStart = from;
            if (first_) {
                // Only an item holding the longest text somewhere can be a hit.
                const std::size_t found =
                    first_->FindIn(std::string_view(raw).substr(from, complete - from));
                // No further needle in this piece means no further hits in it.
                if (found == std::string_view::npos) {
                    return;
                }
                // The item holding the needle starts after the last terminator before it, or at
                // `from` when none lies between.
                const std::size_t at = from + found;
                const void* before = memrchr(raw.data() + from, kItemTerminator, at - from);
                if (before != nullptr) {
                    itemStart = Offset(before, raw) + 1;
                }
            }
            // complete - 1 is a terminator, so memchr always finds one here.
            const std::size_t itemEnd = Offset(
                std::memchr(raw.data() + itemStart, kItemTerminator, complete - itemStart), raw);
            Test(hits, itemStart, itemEnd, rawOffset);
            // Continues after the tested item, so a needle met twice in one item tests that item
            // once.
            from = itemEnd + 1;
        }
    }

    // The item of raw[start, end), its 0xFE at `end`.
    void Test(PieceHits& hits, std::size_t start, std::size_t end, std::uint64_t rawOffset) const {
        const std::string_view bytes = std::string_view(hits.raw).substr(start, end - start);
        // The other needles are checked on the lowered item, and every one must occur.
        if (needles_.size() > 1) {
            // One buffer per thread, reused across items.
            thread_local std::string lowered;
            lowered.resize(bytes.size());
            LowerCp1250(bytes, lowered.data());
            for (std::size_t i = 1; i < needles_.size(); ++i) {
                if (lowered.find(needles_[i]) == std::string::npos) {
                    return;
                }
            }
        }
        StoredItem item;
        // Over-long or unsplittable items are skipped.
        if (bytes.size() > kLongestItem || !SplitCdItem(bytes, item)) {
            return;
        }
        const std::uint64_t offset = rawOffset + start;
        // rawOffset + end is the terminator's 0-based file offset, and + 1 makes the 1-based
        // position used for entries. An item at offset 100 with 5 bytes has its terminator at 105
        // and asks for position 106.
        const std::optional<std::size_t> entry = blocks_.EntryHolding(rawOffset + end + 1);
        if (!entry || !query_.MatchesStored(item, entries_[*entry].name, details_)) {
            return;
        }
        hits.hitBytes.append(bytes);
        // length counts the terminator, so that item becomes {entry, 100, 6}, while hitBytes keeps
        // its 5 bytes.
        hits.places.push_back({*entry, offset, static_cast<std::uint32_t>(bytes.size() + 1)});
    }

    int file_;
    std::uint64_t size_;
    const std::vector<CdEntry>& entries_;
    RecordBlocks blocks_;
    const Query& query_;
    const ItemDetailsLookup* details_;
    const std::vector<std::string>& needles_;
    std::optional<StoredNeedle> first_; // the longest of them
};

} // namespace

std::optional<std::vector<std::string>> StoredNeedles(const Query& query) {
    std::vector<std::string> needles;
    for (const std::string& literal : query.RequiredLiterals(1)) {
        // nullopt when any literal cannot be held exactly in the code page; the search then ends
        // Finished without reading the file.
        if (!Cp1250FieldHoldsExactly(literal)) {
            return std::nullopt;
        }
        needles.push_back(EncodeCp1250(literal));
    }
    // Longest first; the sort is stable, so texts of equal length keep the query's order.
    std::stable_sort(
        needles.begin(), needles.end(),
        [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    return needles;
}

DataFileSearchEnd SearchDataFileWithQuery(const std::filesystem::path& dataFile,
                                          const std::vector<CdEntry>& entries, const Query& query,
                                          const QueryHitCallback& onHit,
                                          const SearchProgress& progress,
                                          const std::atomic_bool* cancel,
                                          const ItemDetailsLookup* details) {
    auto opened = OpenDataFileToSearch(dataFile);
    // Opening yields either an ending at once, or the file and its size.
    if (const auto* ending = std::get_if<DataFileSearchEnd>(&opened)) {
        return *ending;
    }
    const FileDescriptor& file = std::get<DataFileToSearch>(opened).file;
    const std::uint64_t size = std::get<DataFileToSearch>(opened).size;
    const std::optional<std::vector<std::string>> needles = StoredNeedles(query);
    if (!needles) {
        return DataFileSearchEnd::Finished;
    }
    PieceSearch search(file.get(), size, entries, query, *needles, details);
    // A failed sample read ends the search as Unreadable before any piece is made.
    if (!search.Prepare()) {
        return DataFileSearchEnd::Unreadable;
    }
    DataFileSearchEnd ending = DataFileSearchEnd::Finished;
    MakeBatchesInOrder<PieceHits>(
        search.PieceCount(), 1,
        [&](std::size_t piece, std::size_t, PieceHits& hits) {
            // Skipped when cancelled; the consumer checks the flag again before looking at the
            // hits.
            if (!Cancelled(cancel)) {
                search.Make(piece, hits);
            }
        },
        [&](std::size_t piece, std::size_t, const PieceHits& hits) {
            if (Cancelled(cancel)) {
                ending = DataFileSearchEnd::Stopped;
                return false;
            }
            if (hits.unreadable) {
                ending = DataFileSearchEnd::Unreadable;
                return false;
            }
            // Each hit is split again from hitBytes, walking them by each place's length less its
            // terminator.
            std::size_t at = 0;
            for (const StoredItemPlace& place : hits.places) {
                StoredItem item;
                SplitCdItem(std::string_view(hits.hitBytes).substr(at, place.length - 1), item);
                at += place.length - 1;
                if (!onHit(QueryHit{place, &item})) {
                    ending = DataFileSearchEnd::Stopped;
                    return false;
                }
            }
            // Checked after the piece's hits are delivered: a term whose matching failed, such as
            // a regex past its limits, ends the search as Stopped.
            if (query.MatchFailure()) {
                ending = DataFileSearchEnd::Stopped;
                return false;
            }
            if (progress) {
                // Percent of the file covered: for 2.5 MiB, piece 0 reports 40, and the last
                // piece, capped at the size, reports 100.
                progress(static_cast<int>(
                    std::min<std::uint64_t>(size, std::uint64_t{piece + 1} * kPieceSize) * 100 /
                    size));
            }
            return true;
        });
    return ending;
}

std::size_t MostCandidatesWorthChecking(std::uint64_t dataBytes) {
    // One candidate per 4 KiB of data, but never fewer than 1000: 40 MiB allows 10240.
    return static_cast<std::size_t>(std::max<std::uint64_t>(dataBytes / 4096, 1000));
}

DataFileSearchEnd SearchCandidates(const std::filesystem::path& dataFile,
                                   const std::vector<CdEntry>& entries, const Query& query,
                                   const std::vector<StoredItemPlace>& candidates,
                                   const QueryHitCallback& onHit,
                                   const ItemDetailsLookup* details) {
    auto opened = OpenDataFileToSearch(dataFile);
    if (const auto* ending = std::get_if<DataFileSearchEnd>(&opened)) {
        return *ending;
    }
    const FileDescriptor& file = std::get<DataFileToSearch>(opened).file;
    const std::uint64_t size = std::get<DataFileToSearch>(opened).size;
    std::string bytes;
    for (const StoredItemPlace& place : candidates) {
        // Places out of range are skipped quietly rather than ending the search.
        if (place.entry >= entries.size() || place.length == 0 || place.length > kLongestItem) {
            continue;
        }
        const CdEntry& entry = entries[place.entry];
        // offset is the 0-based start and length counts the terminator, so their sum is the
        // terminator's 1-based position.
        const std::uint64_t endPosition = place.offset + place.length; // 1-based, of the 0xFE
        // The place must lie within its entry's stated range, which is 1-based, and within the
        // file.
        if (entry.position < 1 || entry.length < 0 ||
            place.offset + 1 < static_cast<std::uint64_t>(entry.position) ||
            endPosition > static_cast<std::uint64_t>(entry.position + entry.length) ||
            endPosition > size) {
            continue;
        }
        bytes.resize(place.length);
        if (!ReadBytesAt(file.get(), bytes.data(), bytes.size(), place.offset)) {
            return DataFileSearchEnd::Unreadable;
        }
        StoredItem item;
        // The bytes read must end in a terminator; otherwise the place did not mark the end of an
        // item.
        if (bytes.back() != kItemTerminator ||
            !SplitCdItem(std::string_view(bytes).substr(0, bytes.size() - 1), item) ||
            !query.MatchesStored(item, entry.name, details)) {
            continue;
        }
        // Stops when the caller asks to, or once a term's matching has failed.
        if (!onHit(QueryHit{place, &item}) || query.MatchFailure()) {
            return DataFileSearchEnd::Stopped;
        }
    }
    return DataFileSearchEnd::Finished;
}

} // namespace kartotex
