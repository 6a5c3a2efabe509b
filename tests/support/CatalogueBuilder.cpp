/*
 * Builds a catalogue's list file and data file in memory and writes them into a data home. Add
 * appends a record's block to the data bytes, together with a list entry that locates it by start,
 * length and item count. The entries stay in step with the blocks only while dataBytes grows in
 * call order. MakeItem and SampleItems make the rows blocks are built from, and TableOf puts rows
 * into an item table.
 */
#include "support/CatalogueBuilder.h"

#include "core/base/Cp1250.h"
#include "core/store/Catalogue.h"
#include "core/store/CdItemFormat.h"
#include "support/TempFolder.h"

namespace kartotex {

void WriteCatalogueFiles(const std::filesystem::path& dataHome, std::string_view list,
                         std::string_view data) {
    const CataloguePaths paths = CataloguePathsIn(dataHome);
    // Creates the data folder first so that both writes find it.
    std::filesystem::create_directories(paths.dataFolder);
    test::WriteFile(paths.listFile, list);
    test::WriteFile(paths.dataFile, data);
}

void CatalogueBuilder::WriteTo(const std::filesystem::path& dataHome) const {
    WriteCatalogueFiles(dataHome, listBytes, dataBytes);
}

// Concatenates each item's stored form in order; no items give an empty block.
std::string BlockOf(const std::vector<CdItem>& items) {
    std::string block;
    for (const CdItem& item : items) {
        WriteCdItem(block, item);
    }
    return block;
}

CatalogueBuilder& CatalogueBuilder::Add(const std::string& name, const std::vector<CdItem>& items) {
    const std::string block = BlockOf(items);
    // An entry is four CRLF-ended lines: the name in Windows-1250, then start, length and count,
    // each number with a blank on either side.
    listBytes += EncodeCp1250(name) + "\r\n";
    // The start is one-based: the first block starts at 1, and after 120 data bytes the next
    // starts at 121.
    listBytes += " " + std::to_string(dataBytes.size() + 1) + " \r\n";
    listBytes += " " + std::to_string(block.size()) + " \r\n";
    listBytes += " " + std::to_string(items.size()) + " \r\n";
    // Appended only after the start was taken, so the start points at this block's first byte.
    dataBytes += block;
    return *this;
}

CatalogueBuilder& CatalogueBuilder::AddUnlisted(const std::vector<CdItem>& items) {
    dataBytes += BlockOf(items);
    return *this;
}

CatalogueBuilder& CatalogueBuilder::AddDataBytes(const std::string& bytes) {
    dataBytes += bytes;
    return *this;
}

CdItem MakeItem(std::size_t row, const std::string& name, const std::string& location, bool isFile,
                const std::string& parentKey, const std::string& relationship, std::int64_t size) {
    CdItem item;
    item.key = ItemKey(row);
    item.actualName = name;
    item.displayText = name;
    item.location = location;
    item.isFile = isFile;
    item.parentKey = parentKey;
    item.relationship = relationship;
    item.size = size;
    item.comment = "-";
    return item;
}

std::vector<CdItem> SampleItems(const std::string& place) {
    // Row 0 is the root with no parent. A and readme.txt name "x 0" as parent, while song.mp3
    // names "x 1" and lies at place + "A/".
    return {MakeItem(0, place, place, false, "", "", 5000),
            MakeItem(1, "A", place, false, "x 0", "4", 4096),
            MakeItem(2, "song.mp3", place + "A/", true, "x 1", "4", 4096),
            MakeItem(3, "readme.txt", place, true, "x 0", "4", 904)};
}

std::vector<CdItem> SampleItemsNamed(const std::string& name, const std::string& place) {
    std::vector<CdItem> items = SampleItems(place);
    // Only the root's shown text changes; its actualName stays the place.
    items.front().displayText = name;
    return items;
}

ItemTable TableOf(const std::vector<CdItem>& items) {
    ItemTable table;
    for (const CdItem& item : items) {
        table.Append(item);
    }
    return table;
}

} // namespace kartotex
