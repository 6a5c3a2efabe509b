#pragma once
// The fingerprints kept for a whole record's items, read at once to compare the record: the rows'
// paths and modification texts lie in one block of text and are found through one flat table of
// hashes, so that a million rows cost a few allocations instead of several each.

#include "core/base/HashedRows.h"
#include "core/content/ContentFingerprint.h"
#include "core/store/ItemTable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartotex {

class KeptContents final {
  public:
    void Add(std::string_view path, std::uint64_t size, std::string_view modified,
             const ContentFingerprint& content);
    // Makes the rows added so far found by `ContentOf`.
    void Index();

    std::size_t RowCount() const { return rows_.size(); }

    // The fingerprint kept for the item at `path` (under the record's root) while its row still
    // fits the item.
    std::optional<ContentFingerprint> ContentOf(std::string_view path, const ItemView& item) const;

  private:
    struct Row {
        std::size_t pathAt = 0; // in text_, the modification text right after it
        std::uint32_t pathLength = 0;
        std::uint32_t modifiedLength = 0;
        std::uint64_t size = 0;
        ContentFingerprint content;
    };

    std::string_view PathOf(const Row& row) const;
    std::string_view ModifiedOf(const Row& row) const;

    std::string text_;
    std::vector<Row> rows_;
    HashedRows byPath_{0};
};

// The path hash both the kept rows and their lookups use.
std::uint64_t KeptPathHash(std::string_view path);

} // namespace kartotex
