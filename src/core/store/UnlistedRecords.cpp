#include "core/store/UnlistedRecords.h"

#include "core/base/FileBytes.h"
#include "core/store/CdItemFormat.h"
#include "core/store/Record.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

namespace kartotex {
namespace {

struct ByteRange {
    std::uint64_t begin = 0;
    std::uint64_t end = 0;
};

// The parts of the file that no block of the entries covers.
std::vector<ByteRange> UncoveredRanges(std::uint64_t dataSize,
                                       const std::vector<CdEntry>& entries) {
    std::vector<ByteRange> covered;
    for (const CdEntry& entry : entries) {
        if (entry.position < 1 || entry.length <= 0 ||
            static_cast<std::uint64_t>(entry.position) - 1 >= dataSize) {
            continue;
        }
        const std::uint64_t begin = static_cast<std::uint64_t>(entry.position) - 1;
        covered.push_back(
            {begin, begin + std::min(static_cast<std::uint64_t>(entry.length), dataSize - begin)});
    }
    std::sort(covered.begin(), covered.end(),
              [](const ByteRange& a, const ByteRange& b) { return a.begin < b.begin; });
    std::vector<ByteRange> uncovered;
    std::uint64_t reached = 0;
    for (const ByteRange& range : covered) {
        if (range.begin > reached) {
            uncovered.push_back({reached, range.begin});
        }
        reached = std::max(reached, range.end);
    }
    if (reached < dataSize) {
        uncovered.push_back({reached, dataSize});
    }
    return uncovered;
}

bool CanBeRecordName(const std::string& text) {
    return !text.empty() && text.find_first_of("\r\n") == std::string::npos;
}

// Follows the items of one uncovered range and keeps the records that are whole.
class RecordCollector final {
  public:
    explicit RecordCollector(std::vector<UnlistedRecord>& found) : found_(found) {}

    // The item whose bytes (its terminator left off) begin at `offset`; `sound` is false when
    // it is too long to be an item.
    void Item(std::string_view bytes, std::uint64_t offset, bool sound) {
        StoredItem stored;
        CdItem item;
        sound = sound && SplitCdItem(bytes, stored) && ParseCdItem(bytes, item);
        if (sound && item.parentKey.empty() && item.relationship.empty()) {
            End(offset);
            // Bytes before a root would run into its first field: a record begins exactly
            // where its root's bytes, as the writer writes them, begin.
            if (item.key == ItemKey(0) && CanBeRecordName(item.displayText) &&
                WrittenAsStored(bytes, stored)) {
                candidate_.emplace();
                candidate_->found.name = item.displayText;
                candidate_->found.offset = offset;
                candidate_->record.AddItem(item);
            }
            return;
        }
        if (candidate_ && (!sound || !candidate_->record.AddItemThatHangsTogether(item))) {
            candidate_.reset();
        }
    }

    // The range ends at `offset`: the record being followed is whole when `cleanly`, that is
    // when no incomplete item is left before the end.
    void Finish(std::uint64_t offset, bool cleanly) {
        if (!cleanly) {
            candidate_.reset();
        }
        End(offset);
    }

  private:
    struct Candidate {
        UnlistedRecord found;
        Record record;
    };

    void End(std::uint64_t offset) {
        if (candidate_) {
            candidate_->found.length = offset - candidate_->found.offset;
            candidate_->found.itemCount = candidate_->record.items.ItemCount();
            found_.push_back(std::move(candidate_->found));
            candidate_.reset();
        }
    }

    std::vector<UnlistedRecord>& found_;
    std::optional<Candidate> candidate_;
};

void CollectRecordsIn(int dataFd, ByteRange range, std::vector<UnlistedRecord>& found) {
    constexpr std::size_t kPiece = 64000;
    RecordCollector collector(found);
    std::string buffer; // the bytes of the item not yet complete, then the piece
    std::uint64_t bufferAt = range.begin;
    bool overlong = false; // the item being read is longer than any item: it is damage
    for (std::uint64_t at = range.begin; at < range.end;) {
        const auto piece =
            static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, range.end - at));
        const std::size_t kept = buffer.size();
        buffer.resize(kept + piece);
        if (!ReadBytesAt(dataFd, buffer.data() + kept, piece, at)) {
            collector.Finish(bufferAt, false);
            return;
        }
        at += piece;
        std::size_t start = 0;
        for (std::size_t end = buffer.find(kItemTerminator, kept); end != std::string::npos;
             end = buffer.find(kItemTerminator, start)) {
            const std::string_view bytes = std::string_view(buffer).substr(start, end - start);
            collector.Item(bytes, bufferAt + start, !overlong && bytes.size() <= kLongestItem);
            overlong = false;
            start = end + 1;
        }
        buffer.erase(0, start);
        bufferAt += start;
        if (buffer.size() > kLongestItem) {
            overlong = true;
            bufferAt += buffer.size();
            buffer.clear();
        }
    }
    collector.Finish(bufferAt, buffer.empty() && !overlong);
}

} // namespace

std::vector<UnlistedRecord> FindUnlistedRecords(int dataFd, std::uint64_t dataSize,
                                                const std::vector<CdEntry>& entries) {
    std::vector<UnlistedRecord> found;
    for (const ByteRange& range : UncoveredRanges(dataSize, entries)) {
        CollectRecordsIn(dataFd, range, found);
    }
    return found;
}

} // namespace kartotex
