#pragma once
// Loading one stored record from the data file into the record in memory.

#include "core/store/CdList.h"
#include "core/store/Record.h"

#include <cstdint>
#include <filesystem>
#include <functional>

namespace kartotex {

struct FileTypeTable;

// Called with the percentage read, at most once per piece that completed an item.
using ProgressCallback = std::function<void(int percent)>;

struct LoadCdResult {
    bool damaged = false; // the block did not match its entry; the sound part was loaded
};

// Replaces `record` by the entry's items: the block is read in pieces, items are parsed as
// they complete, files get their picture from the file type table, folders 1 and 2 and the
// record root 3. After the load ItemCount and LiveItemCount equal the items read. Damaged data
// (a position or length outside the file, a block without its final 0xFE, a parent key that
// names no earlier item, an unknown relationship, an item without a key or of a key already
// read, more or fewer items than the count) never crashes: the sound part is loaded, an item
// without a known parent goes under the root, an item without a key is left out.
LoadCdResult LoadCd(const std::filesystem::path& dataFile, const CdEntry& entry,
                    const FileTypeTable& fileTypes, Record& record,
                    const ProgressCallback& progress = {});

// Room to make for an entry's items before they are read from its block of `blockLength` bytes:
// what its count and length allow, but no more than a modest start, as a damaged list may state
// any count; beyond it a table grows as items are actually read.
std::size_t ItemsToReserve(const CdEntry& entry, std::uint64_t blockLength);

// Which of an item's texts a reading decodes: a bit for each TextField.
using TextFieldSet = std::uint32_t;
constexpr TextFieldSet TextFieldBit(TextField field) {
    return TextFieldSet{1} << static_cast<std::size_t>(field);
}
inline constexpr TextFieldSet kAllTextFields = (TextFieldSet{1} << kTextFieldCount) - 1;

// The entry's items as LoadCd reads them, the same items in the same order, for a reader that
// needs a few texts of every item and no record in memory: only the texts of `fields` are
// decoded, the others are empty and never marked as the item's before. `take` is called on
// another thread, in order, with each item while its texts last. Damage is told as LoadCd tells
// it, except what only the items' tree shows (a parent key naming no item, a key given twice).
LoadCdResult ReadCdItems(const std::filesystem::path& dataFile, const CdEntry& entry,
                         TextFieldSet fields, const std::function<void(const DecodedItem&)>& take);

} // namespace kartotex
