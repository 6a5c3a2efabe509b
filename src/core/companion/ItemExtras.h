#pragma once
// The extras of a record's items that the catalogue files cannot hold (the fingerprint of a
// file's content, the details of a photo, a video or a sound), kept in the companion database
// beside the record's own extras. An item is named by its path under the record's root; a row
// counts for the item only while the item has the size and modification text the row was taken for.

#include "core/content/FingerprintFiles.h"
#include "core/filedetails/MediaDetails.h"
#include "core/scan/ScanDetails.h"
#include "core/store/ItemTable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kartotex {

struct ItemExtras {
    std::string path; // under the record's root (PathUnderRoot)
    std::uint64_t size = 0;
    std::string modified; // the item's modification text
    std::optional<ContentFingerprint> content;
    std::optional<MediaDetails> details;
};

// A fingerprint kept for an item, as read: its texts last only until the next one is read.
struct KeptContent {
    std::string_view path; // under the record's root
    std::uint64_t size = 0;
    std::string_view modified;
    ContentFingerprint content;
};

// The row's extras when the item still has the size and modification text they were taken for.
bool ExtrasFitItem(const ItemExtras& extras, const ItemView& item);
bool ExtrasFitItem(std::uint64_t size, std::string_view modified, const ItemView& item);
// The same for an item known by its size and modification text alone.
bool ExtrasFitItem(std::uint64_t size, std::string_view modified, std::uint64_t itemSize,
                   std::string_view itemModified);

// What a change does to the extras of its record's items.
struct ItemExtrasEdits {
    std::vector<std::string> dropped;                       // paths of items gone or changed
    std::vector<std::pair<std::string, std::string>> moved; // an item's path before and after
    std::vector<ItemExtras> added;                          // taken during the change's scan

    bool Any() const { return !dropped.empty() || !moved.empty() || !added.empty(); }
};

using ItemExtrasByPath = std::unordered_map<std::string, ItemExtras>;

// The path an item's extras are kept under: its path under the root, so that a scan of the
// medium from another place still meets them.
std::string ItemExtrasPath(const ItemView& item, std::string_view rootLocation);

// The extras of the items of the rows read, each with the fingerprint of its content and its
// details where they were read, in row order.
std::vector<ItemExtras> ExtrasOfRows(const ItemTable& items,
                                     const std::vector<RowFingerprint>& fingerprints,
                                     const std::vector<RowDetails>& details = {});

// The paths of extras that fit no live item of the table any more: the items are deleted.
std::vector<std::string> PathsOfDeletedItems(const ItemTable& items,
                                             const ItemExtrasByPath& extras);

} // namespace kartotex
