/*
 * Answers searches from the index. OpenCurrentIndex opens the index file and, inside one read
 * transaction, checks that its `built` facts still equal those of the catalogue files opened now.
 * FindIndexCandidates runs the trigram query and maps each row id through its slot to every list
 * entry sharing that block. It then measures items whose length did not fit in the row id, reading
 * the data file the check kept open. ReadSearchIndexStatus reuses the same check to report state
 * and counts. Any doubt yields nullopt, and the caller reads the data file.
 */
#include "core/searchindex/SearchIndex.h"

#include "core/base/Files.h"
#include "core/searchindex/CatalogueFacts.h"
#include "core/searchindex/IndexTables.h"
#include "core/searchindex/IndexedText.h"
#include "core/store/CdItemFormat.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <unordered_map>

namespace kartotex {
namespace {

// Unreadable, and any value the switch does not name, end at the return after it.
SearchIndexState StateOfFile(IndexFileState state) {
    switch (state) {
    case IndexFileState::Sound:
        return SearchIndexState::Current;
    case IndexFileState::Missing:
        return SearchIndexState::Missing;
    case IndexFileState::Damaged:
        return SearchIndexState::Damaged;
    case IndexFileState::ReadOnly:
        return SearchIndexState::ReadOnly;
    case IndexFileState::Locked:
        return SearchIndexState::Locked;
    case IndexFileState::Unreadable:
        break;
    }
    return SearchIndexState::Unreadable;
}

// The index opened and found current for the catalogue files as they are now, with its entries.
struct CurrentIndex {
    OpenedSearchIndex index;
    SearchIndexState state = SearchIndexState::Missing;
    std::vector<ListedBlock> listed;
    OpenedCatalogue catalogue;
};

// The state starts from the file's own state. It stays Current only when `built` exists, matches
// the catalogue files and says they could be indexed.
CurrentIndex OpenCurrentIndex(const CataloguePaths& paths) {
    CurrentIndex current;
    current.index = OpenSearchIndexToRead(paths);
    current.state = StateOfFile(current.index.state);
    if (current.index.state != IndexFileState::Sound) {
        return current;
    }
    SqliteDatabase& db = *current.index.db;
    // One read transaction, so that an update committed meanwhile is seen whole or not at all.
    if (!db.Run("BEGIN")) {
        current.state = StateOfFile(IndexStateOfFailure(db.error()));
        return current;
    }
    const std::optional<BuiltFrom> built = ReadBuiltFrom(db);
    std::optional<std::vector<ListedBlock>> listed = ReadListedBlocks(db);
    if (!listed) {
        current.state = StateOfFile(IndexStateOfFailure(db.error()));
        return current;
    }
    // Opened without the catalogue's lock. The comparison with `built` alone decides whether these
    // are the files the index describes.
    current.catalogue = OpenCatalogueFiles(paths, false);
    // Stale is checked first, so a changed catalogue reports Stale even when the stored build had
    // found it damaged.
    if (!built || !current.catalogue.read || !(built->facts == current.catalogue.facts)) {
        current.state = SearchIndexState::Stale;
    } else if (!built->indexed) {
        current.state = SearchIndexState::CatalogueDamaged;
    }
    // The entries are kept in every state past this point, so the status can count them even when
    // stale.
    current.listed = std::move(*listed);
    return current;
}

// Where the bytes of each candidate too long for its row id end: the next terminator, read in
// growing steps from the data file.
bool MeasureLongItems(int dataFd, std::uint64_t dataSize,
                      std::vector<StoredItemPlace>& candidates) {
    // One buffer is reused across all candidates and all read steps.
    std::string bytes;
    for (StoredItemPlace& candidate : candidates) {
        // A nonzero length was already taken from the row id; only items of 4 KiB or more carry 0.
        if (candidate.length != 0) {
            continue;
        }
        // The read starts at 8 KiB and doubles: 8, 16, 32 KiB and so on. Each step rereads from
        // the item's offset.
        std::uint64_t step = std::uint64_t{8} << 10;
        for (;;) {
            // This is the bytes from the item to the end of the file, or 0 when the offset lies at
            // or past the end.
            const std::uint64_t available = dataSize - std::min(dataSize, candidate.offset);
            const std::uint64_t wanted = std::min(step, available);
            bytes.resize(static_cast<std::size_t>(wanted));
            // Nothing left to read means the item has no terminator in the file.
            if (wanted == 0 || !ReadBytesAt(dataFd, bytes.data(), bytes.size(), candidate.offset)) {
                return false;
            }
            const void* end = std::memchr(bytes.data(), kItemTerminator, bytes.size());
            if (end != nullptr) {
                // The terminator is the item's last byte.
                candidate.length =
                    static_cast<std::uint32_t>(static_cast<const char*>(end) - bytes.data() + 1);
                break;
            }
            // Gives up once the rest of the file has been read without a terminator, or once a
            // step has grown past the longest item allowed.
            if (wanted == available || step > kLongestItem) {
                return false;
            }
            step *= 2;
        }
    }
    return true;
}

} // namespace

// A file size that cannot be read is reported as 0 rather than as an error.
SearchIndexStatus ReadSearchIndexStatus(const CataloguePaths& paths) {
    CurrentIndex current = OpenCurrentIndex(paths);
    SearchIndexStatus status{current.state};
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(SearchIndexFile(paths), error);
    status.fileSize = error ? 0 : static_cast<std::uint64_t>(size);
    // Only entries whose block has a slot are counted. Entries sharing one block are each counted.
    for (const ListedBlock& block : current.listed) {
        if (block.slot != 0) {
            ++status.records;
            status.items += block.entry.itemCount;
        }
    }
    return status;
}

std::optional<std::vector<StoredItemPlace>>
FindIndexCandidates(const CataloguePaths& paths, const std::vector<CdEntry>& entries,
                    const std::vector<std::string>& literals, std::size_t mostCandidates) {
    // The query is built first, so literals shorter than three characters return before any file
    // is opened.
    const std::string query = TrigramQueryOf(literals);
    if (query.empty()) {
        return std::nullopt;
    }
    CurrentIndex current = OpenCurrentIndex(paths);
    // Requiring the caller's entries to equal `listed` in order makes an index into one also an
    // index into the other. The loop below relies on that.
    if (current.state != SearchIndexState::Current || !SameEntries(current.listed, entries)) {
        return std::nullopt;
    }
    // Entries whose blocks have the same length, hash and item count share one slot. So a multimap
    // yields one candidate for each such entry.
    std::unordered_multimap<std::int64_t, std::size_t> entriesOfSlot;
    for (std::size_t i = 0; i < current.listed.size(); ++i) {
        if (current.listed[i].slot != 0) {
            entriesOfSlot.emplace(current.listed[i].slot, i);
        }
    }
    SqliteDatabase& db = *current.index.db;
    SqliteStatement match = db.Prepare("SELECT rowid FROM texts WHERE texts MATCH ?");
    match.Bind(1, query);
    std::vector<StoredItemPlace> candidates;
    while (match.NextRow()) {
        const std::int64_t row = match.Integer(0);
        const auto [first, last] = entriesOfSlot.equal_range(SlotOfRow(row));
        for (auto it = first; it != last; ++it) {
            // List positions count from 1. A block at position 1001 with a row offset of 20 gives
            // file offset 1020.
            const auto blockOffset = static_cast<std::uint64_t>(entries[it->second].position - 1);
            candidates.push_back({it->second, blockOffset + OffsetOfRow(row), LengthOfRow(row)});
        }
        // Checked after each row, so a query matching too much stops early. The default of the
        // largest size_t never stops it.
        if (candidates.size() > mostCandidates) {
            return std::nullopt;
        }
    }
    if (match.failed()) {
        return std::nullopt;
    }
    // Sorted by file offset, so the caller and MeasureLongItems read the data file front to back.
    std::sort(
        candidates.begin(), candidates.end(),
        [](const StoredItemPlace& a, const StoredItemPlace& b) { return a.offset < b.offset; });
    // The data file opened during the check is used, so these are the bytes whose facts matched
    // `built`.
    if (!MeasureLongItems(current.catalogue.data.get(), current.catalogue.dataSize, candidates)) {
        return std::nullopt;
    }
    return candidates;
}

} // namespace kartotex
