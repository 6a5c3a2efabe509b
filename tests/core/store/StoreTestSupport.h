#pragma once
// Small records for the tests of the catalogue store.

#include "core/store/CdItem.h"
#include "core/store/ItemTable.h"
#include "support/CatalogueBuilder.h"
#include "support/TempFolder.h"

#include <cstdint>
#include <string>

namespace kartotex::test {

inline CdItem RootItem(const std::string& path) {
    return MakeItem(0, path, path, false, "", "");
}

inline CdItem ChildItem(std::size_t row, std::size_t parentRow, const std::string& name,
                        const std::string& location, bool isFile, std::int64_t size = 0) {
    return MakeItem(row, name, location, isFile, ItemKey(parentRow), kLastChild, size);
}

// A record as a scan leaves it: the root "D:\", a folder and `files` files in it, with the
// comment of each file given.
inline ItemTable SampleRecord(std::size_t files, const std::string& comment = "-") {
    ItemTable table;
    table.Append(RootItem("D:\\"));
    table.Append(ChildItem(1, 0, "Hudba", "D:\\", false, 4096 * static_cast<std::int64_t>(files)));
    for (std::size_t i = 0; i < files; ++i) {
        CdItem file =
            ChildItem(2 + i, 1, "píseň " + std::to_string(i) + ".mp3", "D:\\Hudba\\", true, 4096);
        file.comment = comment;
        file.created = "1.2.2003 10:00:00";
        file.modified = "1.2.2003 10:00:00";
        file.accessed = "5.2.2003";
        file.mp3.Title = "Skladba " + std::to_string(i);
        file.mp3.Artist = "Žlutý kůň";
        table.Append(file);
    }
    return table;
}

} // namespace kartotex::test
