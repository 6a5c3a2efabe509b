// A data block: LoadCd reads any data file under any list entry into a consistent record (every
// row in the tree once, keys found), and a record it loads is written and loaded back unchanged.
//
// Input: the data file's bytes, then (read from the end, as FuzzedDataProvider does) a byte of
// flags and the entry numbers the flags ask for. Numbers not asked for describe the whole file
// as one block of as many items as it has item terminators.

#include "FuzzSupport.h"

#include "core/filetypes/FileTypeTable.h"
#include "core/store/CdItemFormat.h"
#include "core/store/LoadCd.h"
#include "core/store/Record.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using namespace kartotex;
using kartotex::fuzz::Require;

namespace {

// A number as the list file gives it: a whole number from 0 up or kNotWholeNumber.
std::int64_t ListNumber(FuzzedDataProvider& input) {
    return input.ConsumeIntegralInRange<std::int64_t>(kNotWholeNumber,
                                                      std::numeric_limits<std::int64_t>::max());
}

// Visits the tree from the top level; every row must have exactly one node, reached once.
void RequireTreeHoldsEveryRow(const Record& record) {
    const std::size_t rows = record.items.ItemCount();
    Require(record.tree.NodeCount() == rows, "every row has one node");
    std::vector<bool> seen(rows, false);
    std::vector<std::size_t> pending = {ItemTree::kNone};
    std::size_t visited = 0;
    while (!pending.empty()) {
        const std::size_t parent = pending.back();
        pending.pop_back();
        for (const std::size_t child : record.tree.Children(parent)) {
            Require(child < rows && !seen[child], "a node is reached once");
            Require(record.tree.Parent(child) == parent, "a child names its parent");
            seen[child] = true;
            ++visited;
            pending.push_back(child);
        }
    }
    Require(visited == rows, "every node is reached from the top level");
}

void RequireKeysFound(const Record& record) {
    for (std::size_t row = 0; row < record.items.ItemCount(); ++row) {
        const std::string_view key = record.items[row].key();
        const std::optional<std::size_t> found = record.items.FindItemRow(key);
        Require(!key.empty() && found && *found <= row && record.items[*found].key() == key,
                "a loaded key finds its first row");
    }
}

bool SameItem(const ItemView& a, const ItemView& b) {
    const Mp3Texts aTags = a.mp3();
    const Mp3Texts bTags = b.mp3();
    return a.key() == b.key() && a.actualName() == b.actualName() && a.location() == b.location() &&
           a.size() == b.size() && a.comment() == b.comment() && a.parentKey() == b.parentKey() &&
           a.relationship() == b.relationship() && a.displayText() == b.displayText() &&
           a.image() == b.image() && a.selectedImage() == b.selectedImage() &&
           a.isFile() == b.isFile() && a.created() == b.created() && a.accessed() == b.accessed() &&
           a.modified() == b.modified() && aTags.Title == bTags.Title &&
           aTags.Artist == bTags.Artist && aTags.Album == bTags.Album &&
           aTags.Comment == bTags.Comment && aTags.Year == bTags.Year && aTags.Genre == bTags.Genre;
}

// Writes the loaded rows as a block and loads that block: nothing may change on the way.
void RequireRoundTrip(const Record& loaded, const FileTypeTable& fileTypes) {
    std::string block;
    for (std::size_t row = 0; row < loaded.items.ItemCount(); ++row) {
        WriteCdItem(block, loaded.items[row]);
    }
    Require(static_cast<std::int64_t>(block.size()) == loaded.items.CdDataLength(),
            "the stored length is the length written");
    const std::filesystem::path dataFile = fuzz::ScratchFolder() / "rewritten.idx";
    fuzz::WriteFile(dataFile, block);
    const CdEntry entry{"x", 1, static_cast<std::int64_t>(block.size()),
                        static_cast<std::int64_t>(loaded.items.ItemCount())};
    Record again;
    const LoadCdResult result = LoadCd(dataFile, entry, fileTypes, again);
    Require(again.items.ItemCount() == loaded.items.ItemCount(), "a written record loads whole");
    for (std::size_t row = 0; row < again.items.ItemCount(); ++row) {
        Require(SameItem(again.items[row], loaded.items[row]), "a written item loads unchanged");
    }
    Require(!result.damaged, "a sound record written back loads sound");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const auto flags = input.ConsumeIntegral<std::uint8_t>();
    CdEntry entry{"fuzz", 1, 0, 0};
    if ((flags & 1) != 0) {
        entry.position = ListNumber(input);
    }
    const std::optional<std::int64_t> length =
        (flags & 2) != 0 ? std::optional(ListNumber(input)) : std::nullopt;
    const std::optional<std::int64_t> itemCount =
        (flags & 4) != 0 ? std::optional(ListNumber(input)) : std::nullopt;
    const std::string bytes = input.ConsumeRemainingBytesAsString();
    entry.length = length.value_or(static_cast<std::int64_t>(bytes.size()));
    entry.itemCount = itemCount.value_or(std::count(bytes.begin(), bytes.end(), kItemTerminator));

    const std::filesystem::path dataFile = fuzz::ScratchFolder() / "cddata.idx";
    fuzz::WriteFile(dataFile, bytes);
    FileTypeTable fileTypes;
    fileTypes.rows = DefaultFileTypes();
    Record record;
    const LoadCdResult result = LoadCd(dataFile, entry, fileTypes, record, [](int percent) {
        Require(percent >= 0 && percent <= 100, "progress is a percentage");
    });

    Require(record.items.LiveItemCount() == record.items.ItemCount(), "every loaded row is live");
    Require(result.damaged ||
                static_cast<std::int64_t>(record.items.ItemCount()) == entry.itemCount,
            "a sound load reads the stated number of items");
    RequireTreeHoldsEveryRow(record);
    RequireKeysFound(record);
    if (!result.damaged) {
        RequireRoundTrip(record, fileTypes);
    }
    return 0;
}
