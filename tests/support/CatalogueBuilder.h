#pragma once
// Builds catalogue files in the stored byte form, record by record, for tests.

#include "core/store/CdItem.h"
#include "core/store/ItemTable.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kartotex {

// Writes the list file and the data file with exactly these bytes into the folder "data" of the
// data home, creating the folder.
void WriteCatalogueFiles(const std::filesystem::path& dataHome, std::string_view list,
                         std::string_view data);

class CatalogueBuilder {
  public:
    // Appends a record: its list entry (numbers with a blank before and after) and its block.
    CatalogueBuilder& Add(const std::string& name, const std::vector<CdItem>& items);
    // Appends a block alone, as a record whose list entry was lost leaves it.
    CatalogueBuilder& AddUnlisted(const std::vector<CdItem>& items);
    // Appends raw bytes to the data file: damage, or what lies between blocks.
    CatalogueBuilder& AddDataBytes(const std::string& bytes);

    // Writes both files into the data home (WriteCatalogueFiles).
    void WriteTo(const std::filesystem::path& dataHome) const;

    std::string listBytes;
    std::string dataBytes;
};

// A folder or file row placed as the scan places it.
CdItem MakeItem(std::size_t row, const std::string& name, const std::string& location, bool isFile,
                const std::string& parentKey, const std::string& relationship,
                std::int64_t size = 0);

// The item table holding the items in their order, every one live.
ItemTable TableOf(const std::vector<CdItem>& items);

// A record root at `place`: /cd/ with the folder A (holding song.mp3) and the file readme.txt.
std::vector<CdItem> SampleItems(const std::string& place = "/cd/");
// The same record scanned with a name: its root shows `name`.
std::vector<CdItem> SampleItemsNamed(const std::string& name, const std::string& place = "/cd/");

// The bytes of the items' block.
std::string BlockOf(const std::vector<CdItem>& items);

} // namespace kartotex
