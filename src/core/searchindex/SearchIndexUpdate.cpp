/*
 * Brings the search index in line with the catalogue files. UpdateSearchIndex opens the index for
 * writing and the catalogue pair under its lock. Inside one transaction it returns early when
 * `built` already matches; otherwise it parses and sorts the list and hands it to IndexWriter.
 * IndexWriter checks that the blocks split cleanly into items and hashes every block into a key of
 * length, hash and item count. It reuses the slot of any block already stored under that key,
 * indexes only new blocks, then rewrites `listed` and `built`. Cancellation is polled while
 * hashing and while indexing.
 */
#include "core/searchindex/SearchIndexUpdate.h"

#include "core/searchindex/BlockTexts.h"
#include "core/searchindex/CatalogueFacts.h"
#include "core/searchindex/IndexTables.h"
#include "core/store/CdItemFormat.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace kartotex {
namespace {

// The bytes of a block, which are all the index keys its rows to.
struct BlockKey {
    // Two blocks with equal length, hash and item count count as the same bytes and share one
    // slot.
    std::int64_t length = 0;
    std::int64_t hash = 0;
    std::int64_t itemCount = 0;

    // The ordering lets the key serve as a std::map key.
    auto operator<=>(const BlockKey&) const = default;
};

// `rows` is -1 for a block holding an item too long for the data file search.
struct StoredSlot {
    std::int64_t slot = 0;
    std::int64_t rows = 0;
};

bool HasBlock(const CdEntry& entry) {
    // Positions count from 1, so a position below 1 or an empty length means the entry has no
    // block.
    return entry.position >= 1 && entry.length > 0;
}

std::uint64_t OffsetOf(const CdEntry& entry) {
    return static_cast<std::uint64_t>(entry.position - 1);
}

// False both when the byte cannot be read and when it is another byte.
bool TerminatorAt(int fd, std::uint64_t offset) {
    char byte = 0;
    return ReadBytesAt(fd, &byte, 1, offset) && byte == kItemTerminator;
}

// Whether the search of the data file sees exactly the items of each block, split inside it:
// every block lies in the file, begins after an item's end and ends with one, and no two
// overlap. Else (damage) the index holds nothing and searches read the data file.
bool BlocksIndexable(const std::vector<CdEntry>& entries, int dataFd, std::uint64_t dataSize) {
    // Each span runs from its offset up to, but not including, its end.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> spans;
    for (const CdEntry& entry : entries) {
        if (!HasBlock(entry)) {
            continue;
        }
        const std::uint64_t offset = OffsetOf(entry);
        const auto length = static_cast<std::uint64_t>(entry.length);
        // Testing the offset first keeps `dataSize - offset` from wrapping. Because HasBlock
        // excludes empty blocks, `offset + length - 1` stays inside the block. Blocks must stay
        // below 2^35 bytes so that item offsets fit the row id. A block at offset 0 needs no
        // terminator before it.
        if (offset > dataSize || length > dataSize - offset || length >= kLongestIndexedBlock ||
            (offset > 0 && !TerminatorAt(dataFd, offset - 1)) ||
            !TerminatorAt(dataFd, offset + length - 1)) {
            return false;
        }
        spans.emplace_back(offset, offset + length);
    }
    // After sorting, each span must start at or after the previous one's end. [0,10) followed by
    // [10,20) passes; [0,10) followed by [9,20) fails.
    std::sort(spans.begin(), spans.end());
    for (std::size_t i = 1; i < spans.size(); ++i) {
        if (spans[i].first < spans[i - 1].second) {
            return false;
        }
    }
    return true;
}

class IndexWriter final {
  public:
    IndexWriter(SqliteDatabase& db, const OpenedCatalogue& catalogue,
                const std::atomic_bool* cancel, const IndexProgress& progress)
        : db_(db), catalogue_(catalogue), cancel_(cancel), progress_(progress) {}

    // The whole update inside the caller's transaction; false when it failed or was cancelled.
    bool Write(const std::vector<CdEntry>& entries, bool rebuild, bool& rebuilt) {
        if (!BlocksIndexable(entries, catalogue_.data.get(), catalogue_.dataSize)) {
            // The facts are still saved, with `indexed` false. Reads then report CatalogueDamaged
            // rather than Stale, and later updates return AlreadyCurrent until the files change.
            return WriteListedBlocks(db_, {}) && WriteBuiltFrom(db_, {catalogue_.facts, false});
        }
        std::vector<BlockKey> keys(entries.size());
        std::uint64_t total = 0;
        for (const CdEntry& entry : entries) {
            // Each block's bytes are counted twice, once for hashing and once for indexing.
            total += HasBlock(entry) ? 2 * static_cast<std::uint64_t>(entry.length) : 0;
        }
        // At least 1, so Advance never divides by zero when the list has no blocks.
        total_ = std::max<std::uint64_t>(total, 1);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (HasBlock(entries[i])) {
                // A nullopt here, from a failed read or a cancel seen in the callback, ends the
                // update.
                std::optional<std::int64_t> hash = HashBlock(entries[i]);
                if (!hash) {
                    return false;
                }
                keys[i] = {entries[i].length, *hash, entries[i].itemCount};
            }
        }
        std::map<BlockKey, StoredSlot> stored;
        // A rebuild skips the stored slots, so slots are numbered from 1.
        if (!rebuild && !ReadStoredSlots(stored)) {
            return false;
        }
        rebuilt = rebuild || MustStartAfresh(entries, keys, stored);
        if (rebuilt) {
            stored.clear();
            // A contentless FTS5 table is emptied with its 'delete-all' command. Clearing `stored`
            // makes every block be indexed again below.
            if (!db_.Run("DELETE FROM blocks; INSERT INTO texts(texts) VALUES('delete-all')")) {
                return false;
            }
        }
        std::vector<ListedBlock> listed;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            std::int64_t slot = 0;
            if (HasBlock(entries[i])) {
                // A later entry with the same key finds the slot an earlier entry just indexed,
                // because that slot was added to `stored`.
                auto found = stored.find(keys[i]);
                if (found == stored.end()) {
                    std::optional<StoredSlot> indexed = IndexBlock(entries[i], keys[i]);
                    if (!indexed) {
                        return false;
                    }
                    found = stored.emplace(keys[i], *indexed).first;
                }
                // A block with an item too long for the search of the data file is kept with
                // no row count, so that it keeps the catalogue from being searched here.
                long_ = long_ || found->second.rows < 0;
                slot = found->second.slot;
            }
            listed.push_back({entries[i], slot});
        }
        // A single too-long item anywhere saves `indexed` as false, which reads as
        // CatalogueDamaged.
        return WriteListedBlocks(db_, listed) && WriteBuiltFrom(db_, {catalogue_.facts, !long_});
    }

  private:
    bool Cancelled() const { return cancel_ != nullptr && cancel_->load(); }

    void Advance(std::uint64_t bytes) {
        done_ += bytes;
        if (progress_) {
            // With 150 of 400 bytes done, this reports 37. The result is capped at 100.
            progress_(static_cast<int>(std::min<std::uint64_t>(done_ * 100 / total_, 100)));
        }
    }

    std::optional<std::int64_t> HashBlock(const CdEntry& entry) {
        return HashOfBytes(catalogue_.data.get(), OffsetOf(entry),
                           static_cast<std::uint64_t>(entry.length), [&](std::uint64_t bytes) {
                               Advance(bytes);
                               return !Cancelled();
                           });
    }

    // Also sets nextSlot_ one past the largest slot in use. New slots then never reuse a dead slot
    // whose rows still sit in `texts`.
    bool ReadStoredSlots(std::map<BlockKey, StoredSlot>& stored) {
        SqliteStatement read =
            db_.Prepare("SELECT slot, length, hash, item_count, rows FROM blocks");
        while (read.NextRow()) {
            stored[{read.Integer(1), read.Integer(2), read.Integer(3)}] = {read.Integer(0),
                                                                           read.Integer(4)};
            nextSlot_ = std::max(nextSlot_, read.Integer(0) + 1);
        }
        return !read.failed();
    }

    // Rows no entry names any longer are passed over by every search; once they are half of
    // all rows, or the slots run out, everything is indexed anew.
    bool MustStartAfresh(const std::vector<CdEntry>& entries, const std::vector<BlockKey>& keys,
                         const std::map<BlockKey, StoredSlot>& stored) const {
        // Used as a set of the keys the current list names.
        std::map<BlockKey, bool> named;
        std::int64_t fresh = 0;
        std::int64_t newBlocks = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (!HasBlock(entries[i])) {
                continue;
            }
            if (stored.count(keys[i]) == 0) {
                // The item count of a new block stands in for the rows it will add.
                fresh += entries[i].itemCount;
                ++newBlocks;
            }
            named[keys[i]] = true;
        }
        // Stored blocks are split into named (live) and no longer named (dead); a row count of -1
        // adds nothing. Example: A has 100 rows and is named, B has 300 and is not, and one new
        // block has 50 items. Then live is 150 and dead is 300, so the index starts afresh.
        std::int64_t live = fresh;
        std::int64_t dead = 0;
        for (const auto& [key, slot] : stored) {
            (named.count(key) != 0 ? live : dead) += std::max<std::int64_t>(slot.rows, 0);
        }
        // kLastSlot is 2^16 - 1, or 65535, so the slots would run out once the new blocks pass it.
        return dead > live || nextSlot_ + newBlocks > kLastSlot;
    }

    std::optional<StoredSlot> IndexBlock(const CdEntry& entry, const BlockKey& key) {
        // The slot is taken before reading. If the read fails, the update returns false and the
        // caller's transaction is not committed.
        const std::int64_t slot = nextSlot_++;
        SqliteStatement insert = db_.Prepare("INSERT INTO texts(rowid, text) VALUES(?, ?)");
        std::int64_t rows = 0;
        bool tooLong = false;
        const bool read = ForEachBlockText(
            catalogue_.data.get(), OffsetOf(entry), static_cast<std::uint64_t>(entry.length),
            [&](std::uint64_t offset, std::uint64_t length, std::string_view text) {
                insert.Reset();
                ++rows;
                // Each item's row id packs the slot, the item's offset inside the block and its
                // length.
                return insert.Bind(1, TextRowId(slot, offset, length)).Bind(2, text).Done();
            },
            [&](std::uint64_t bytes) {
                Advance(bytes);
                return !Cancelled();
            },
            tooLong);
        // -1 marks a block holding a too-long item, whatever rows it inserted.
        rows = tooLong ? -1 : rows;
        SqliteStatement block = db_.Prepare("INSERT INTO blocks VALUES(?, ?, ?, ?, ?)");
        // When the read failed, the short circuit skips inserting the block row.
        if (!read || !block.Bind(1, slot)
                          .Bind(2, key.length)
                          .Bind(3, key.hash)
                          .Bind(4, key.itemCount)
                          .Bind(5, rows)
                          .Done()) {
            return std::nullopt;
        }
        return StoredSlot{slot, rows};
    }

    // References to the caller's database, catalogue and progress, so the writer must not outlive
    // them.
    SqliteDatabase& db_;
    const OpenedCatalogue& catalogue_;
    const std::atomic_bool* cancel_;
    const IndexProgress& progress_;
    std::uint64_t total_ = 1;
    std::uint64_t done_ = 0;
    std::int64_t nextSlot_ = 1;
    bool long_ = false; // an item too long for the search of the data file to see whole
};

} // namespace

IndexUpdateResult UpdateSearchIndex(const CataloguePaths& paths, IndexUpdateMode mode,
                                    const std::atomic_bool* cancel, const IndexProgress& progress) {
    const bool rebuild = mode == IndexUpdateMode::Rebuild;
    OpenedSearchIndex index = OpenSearchIndexToWrite(paths);
    // Only Rebuild deletes a damaged index. The database handle is released before the file is
    // removed, then the index is opened again.
    if (rebuild && index.state == IndexFileState::Damaged) {
        index.db.reset();
        if (!DeleteSearchIndex(paths)) {
            return {IndexUpdateEnd::Failed, IndexFileState::Damaged};
        }
        index = OpenSearchIndexToWrite(paths);
    }
    if (index.state != IndexFileState::Sound) {
        return {IndexUpdateEnd::Failed, index.state};
    }
    SqliteDatabase& db = *index.db;
    // The lock makes the list and data files a pair a writer left behind.
    const OpenedCatalogue catalogue = OpenCatalogueFiles(paths, true);
    if (!catalogue.read) {
        return {IndexUpdateEnd::Failed, IndexFileState::Sound};
    }
    SqliteTransaction transaction(db);
    if (!transaction.begun()) {
        return {IndexUpdateEnd::Failed, IndexStateOfFailure(db.error())};
    }
    const std::optional<BuiltFrom> built = ReadBuiltFrom(db);
    // Matching facts mean nothing has changed since the last build. Rebuild mode skips this
    // shortcut.
    if (!rebuild && built && built->facts == catalogue.facts) {
        return {IndexUpdateEnd::AlreadyCurrent, IndexFileState::Sound};
    }
    // The sorted order becomes the order of `listed`, which SameEntries later compares element by
    // element.
    CdListReadResult list = ParseCdList(catalogue.listBytes);
    SortCdList(list.entries);
    bool rebuilt = false;
    IndexWriter writer(db, catalogue, cancel, progress);
    // An index never completed holds nothing worth keeping: it is built whole.
    if (!writer.Write(list.entries, rebuild || !built, rebuilt)) {
        // The cancel flag is what separates a cancel from a failure; in both cases nothing is
        // committed.
        if (cancel != nullptr && cancel->load()) {
            return {IndexUpdateEnd::Cancelled, IndexFileState::Sound};
        }
        return {IndexUpdateEnd::Failed, IndexStateOfFailure(db.error())};
    }
    // Nothing the writer did reaches the file until this commit succeeds.
    if (!transaction.Commit()) {
        return {IndexUpdateEnd::Failed, IndexStateOfFailure(db.error())};
    }
    return {rebuilt ? IndexUpdateEnd::Rebuilt : IndexUpdateEnd::Updated, IndexFileState::Sound};
}

} // namespace kartotex
