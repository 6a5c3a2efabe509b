/*
 * Builds, for each listed record with media details in the companion store, a map from item path
 * to details. Alongside it keeps the record's root location, read from the data file. Find
 * rebuilds a queried item's path under that root and returns the details only while the stored
 * size and modification text still match the item.
 */
#include "core/app/StoredDetailsLookup.h"

#include "core/base/Cp1250.h"
#include "core/base/FileBytes.h"
#include "core/base/Files.h"
#include "core/companion/CompanionStore.h"
#include "core/store/PathUnderRoot.h"

#include <algorithm>
#include <optional>

namespace kartotex {
namespace {

// A root's item is short: its texts are the place and the scan's note.
constexpr std::int64_t kLongestRoot = 1 << 20;

// The location of the record's root, the first item of its block, in UTF-8.
std::optional<std::string> RootLocation(int dataFile, const CdEntry& entry) {
    // List positions count from 1, hence the rejection below 1 and the read at position − 1.
    if (entry.position < 1 || entry.length <= 0) {
        return std::nullopt;
    }
    // At most kLongestRoot bytes are read, since only the first item up to its terminator is
    // needed; a 5 MiB block reads 1 MiB.
    std::string bytes(static_cast<std::size_t>(std::min(entry.length, kLongestRoot)), '\0');
    if (!ReadBytesAt(dataFile, bytes.data(), bytes.size(),
                     static_cast<std::uint64_t>(entry.position - 1))) {
        return std::nullopt;
    }
    const std::size_t end = bytes.find(kItemTerminator);
    StoredItem root;
    if (end == std::string::npos || !SplitCdItem(std::string_view(bytes).substr(0, end), root)) {
        return std::nullopt;
    }
    return DecodeCp1250(root.Text(TextField::Location));
}

// Stored items' texts are CP1250 and are decoded; other items' texts are used as they are.
std::string Utf8Of(const QueryItem& item, TextField field) {
    return item.stored ? DecodeCp1250(item.Text(field)) : std::string(item.Text(field));
}

} // namespace

StoredDetailsLookup::StoredDetailsLookup(const CataloguePaths& paths,
                                         const std::vector<CdEntry>& entries) {
    const FileDescriptor dataFile = OpenRegularFile(paths.dataFile);
    if (!dataFile.valid()) {
        return;
    }
    for (const CdEntry& entry : entries) {
        ItemExtrasByPath rows = ReadItemExtras(paths, entry);
        // Rows without details are dropped, so a record with only other extras gets no entry at
        // all.
        std::erase_if(rows, [](const auto& row) { return !row.second.details; });
        if (rows.empty()) {
            continue;
        }
        // A record whose root cannot be read is left out, so its items find no details.
        if (std::optional<std::string> root = RootLocation(dataFile.get(), entry)) {
            byRecord_.insert_or_assign(entry.name,
                                       RecordDetails{std::move(*root), std::move(rows)});
        }
    }
}

const MediaDetails* StoredDetailsLookup::Find(const QueryItem& item) const {
    const auto record = byRecord_.find(item.record);
    if (record == byRecord_.end() || !item.isFile) {
        return nullptr;
    }
    const RecordDetails& kept = record->second;
    const auto row = kept.rows.find(PathUnderRoot(
        Utf8Of(item, TextField::Location), Utf8Of(item, TextField::ActualName), kept.rootLocation));
    if (row == kept.rows.end() || row->second.size != item.size ||
        row->second.modified != Utf8Of(item, TextField::Modified)) {
        return nullptr;
    }
    return &*row->second.details;
}

} // namespace kartotex
