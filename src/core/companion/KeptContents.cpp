/*
 * Holds kept fingerprints compactly: Add appends each row's path and modification text to one
 * string and records their offsets, and Index builds the hash table that ContentOf searches. Every
 * Add must therefore come before Index, as rows added afterwards are not found.
 */
#include "core/companion/KeptContents.h"

#include "core/companion/ItemExtras.h"

#include <functional>

namespace kartotex {

std::uint64_t KeptPathHash(std::string_view path) {
    return std::hash<std::string_view>()(path);
}

void KeptContents::Add(std::string_view path, std::uint64_t size, std::string_view modified,
                       const ContentFingerprint& content) {
    // pathAt is the string's length before the append: after a first row with path "a/b" and text
    // "t", the next row starts at 4.
    rows_.push_back({text_.size(), static_cast<std::uint32_t>(path.size()),
                     static_cast<std::uint32_t>(modified.size()), size, content});
    text_ += path;
    text_ += modified;
}

void KeptContents::Index() {
    byPath_ = HashedRows(rows_.size());
    for (std::uint32_t i = 0; i < rows_.size(); ++i) {
        byPath_.Add(KeptPathHash(PathOf(rows_[i])), i);
    }
}

std::optional<ContentFingerprint> KeptContents::ContentOf(std::string_view path,
                                                          const ItemView& item) const {
    const std::optional<std::uint32_t> found =
        byPath_.Find(KeptPathHash(path), [&](std::uint32_t i) { return PathOf(rows_[i]) == path; });
    if (!found) {
        return std::nullopt;
    }
    const Row& row = rows_[*found];
    return ExtrasFitItem(row.size, ModifiedOf(row), item) ? std::optional(row.content)
                                                          : std::nullopt;
}

std::string_view KeptContents::PathOf(const Row& row) const {
    return std::string_view(text_).substr(row.pathAt, row.pathLength);
}

std::string_view KeptContents::ModifiedOf(const Row& row) const {
    return std::string_view(text_).substr(row.pathAt + row.pathLength, row.modifiedLength);
}

} // namespace kartotex
