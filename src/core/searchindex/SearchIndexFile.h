#pragma once
// The search index's own database, data/kartotex-index.db beside the companion database: derived
// from the two catalogue files alone, so it may be deleted and built again at any time, and its
// large writes never hold up the companion's flushed commits.
//
// Tables: `built`, one row, the facts of the catalogue files it was built from and whether the
// catalogue could be indexed at all; `blocks`, one row a slot: the length, hash and item count of
// a block's bytes whose items are in `texts`, with the number of rows they took; `listed`, the
// list's entries as sorted, each with the slot of its block's bytes; `texts`, the full-text
// table (FTS5, contentless, trigram pieces, no positions) whose row ids are the slot and the item's
// byte offset inside the block. A slot no entry names any longer is dead: its rows stay in `texts`
// (a contentless table cannot delete them) and are passed over, until they make half of all rows
// and the next update builds everything anew.

#include "core/companion/SqliteDatabase.h"
#include "core/store/Catalogue.h"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace kartotex {

std::filesystem::path SearchIndexFile(const CataloguePaths& paths);

// A row id of `texts`: the slot in the high bits, then the offset of the item inside the block,
// then its length (the terminator included) when it is shorter than 4 KiB, else 0 (read from the
// data file when needed), so that most candidates need no read to be measured.
inline constexpr int kLengthBits = 12;
inline constexpr int kOffsetBits = 35;
inline constexpr std::uint64_t kLongestIndexedBlock = std::uint64_t{1} << kOffsetBits;
inline constexpr std::int64_t kLastSlot = (std::int64_t{1} << (63 - kOffsetBits - kLengthBits)) - 1;

inline std::int64_t TextRowId(std::int64_t slot, std::uint64_t offset, std::uint64_t length) {
    const std::uint64_t kept = length < (std::uint64_t{1} << kLengthBits) ? length : 0;
    return static_cast<std::int64_t>(
        (((static_cast<std::uint64_t>(slot) << kOffsetBits) | offset) << kLengthBits) | kept);
}
inline std::int64_t SlotOfRow(std::int64_t row) {
    return row >> (kOffsetBits + kLengthBits);
}
inline std::uint64_t OffsetOfRow(std::int64_t row) {
    return (static_cast<std::uint64_t>(row) >> kLengthBits) & (kLongestIndexedBlock - 1);
}
// 0 when the item is too long to be kept in the row id.
inline std::uint32_t LengthOfRow(std::int64_t row) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(row) &
                                      ((std::uint64_t{1} << kLengthBits) - 1));
}

enum class IndexFileState {
    Sound,
    Missing,
    Damaged,    // not SQLite, damaged inside, or made by a newer program
    ReadOnly,   // it cannot be written
    Locked,     // another program keeps it locked
    Unreadable, // it cannot be opened, or a read failed
};

struct OpenedSearchIndex {
    std::unique_ptr<SqliteDatabase> db; // usable when `state` is Sound
    IndexFileState state = IndexFileState::Missing;
};

// For reading, without waiting for a writer (Locked meanwhile); Missing when there is none, it
// holds no tables yet or tables of an earlier layout.
OpenedSearchIndex OpenSearchIndexToRead(const CataloguePaths& paths);

// For writing, created when missing, its tables made when it has none; one of an earlier layout is
// deleted and made anew.
OpenedSearchIndex OpenSearchIndexToWrite(const CataloguePaths& paths);

// Deletes the index file (it holds only what the catalogue holds); false when it stays.
bool DeleteSearchIndex(const CataloguePaths& paths);

// The state a failed call's SQLite result code tells.
IndexFileState IndexStateOfFailure(int error);

} // namespace kartotex
