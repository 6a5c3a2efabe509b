#pragma once
// The search of all stored records: the data file read from its first byte to its last in large
// pieces, items in file order, each hit named by the record whose block holds it. Only what is
// stored is seen. Items are compared on their stored bytes; only an item whose lowered bytes hold
// the searched text is split into its fields.

#include "core/base/FileBytes.h"
#include "core/store/CdItemFormat.h"
#include "core/store/CdList.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace kartotex {

class ItemMatcher;

struct StoredHit {
    std::size_t entry = 0;            // in the entries the search was given
    std::uint64_t endPosition = 0;    // 1-based position of the item's final 0xFE in the data file
    const StoredItem* item = nullptr; // valid during the call that reports the hit
};

// Returns false to stop the search.
using StoredHitCallback = std::function<bool(const StoredHit& hit)>;
// Percentage of the file read.
using SearchProgress = std::function<void(int percent)>;

enum class DataFileSearchEnd {
    Finished,   // the whole file was searched
    Stopped,    // a hit's callback stopped it
    Unreadable, // the data file could not be opened or read (a missing one is empty)
};

// Which record's block holds a position: the first entry, in the order given, whose block (from
// its position to its position plus its length, both included) holds it.
class RecordBlocks final {
  public:
    explicit RecordBlocks(const std::vector<CdEntry>& entries);
    // The entry's index, or none when no block holds the position.
    std::optional<std::size_t> EntryHolding(std::uint64_t position) const;

  private:
    struct Block {
        std::uint64_t first = 0;
        std::uint64_t last = 0;
        std::size_t entry = 0;
    };
    std::vector<Block> blocks_;        // by first position
    std::vector<std::uint64_t> reach_; // the furthest last position of blocks_[0..i]
};

// The data file opened for a search, and its size.
struct DataFileToSearch {
    FileDescriptor file;
    std::uint64_t size = 0;
};

// Opens the data file for a search; else how the search ends: Finished for a missing file (it
// holds no items), Unreadable for one that cannot be opened or measured.
std::variant<DataFileToSearch, DataFileSearchEnd>
OpenDataFileToSearch(const std::filesystem::path& dataFile);

// Searches the data file. Items whose bytes do not split into exactly 18 fields are damage and
// passed over, as is a hit in no record's block and a run of bytes longer than kLongestItem
// without a terminator.
DataFileSearchEnd SearchDataFile(const std::filesystem::path& dataFile,
                                 const std::vector<CdEntry>& entries, const ItemMatcher& matcher,
                                 const StoredHitCallback& onHit,
                                 const SearchProgress& progress = {});

} // namespace kartotex
