#include "core/filetypes/FileTypeTable.h"

#include "core/base/TextRules.h"

namespace kartotex {
const std::vector<FileTypeEntry>& DefaultFileTypes() {
    static const std::vector<FileTypeEntry> defaults = {
        {"mp3", "Zvuková nahrávka", 6},
        {"wma", "Zvuková nahrávka", 6},
        {"exe", "Aplikace", 5},
        {"bat", "Dávkový soubor", 10},
        {"com", "DOS program", 10},
        {"txt", "Textový soubor", 13},
        {"doc", "Dokument", 13},
        {"htm", "Html dokument (www stránka)", 14},
        {"html", "Html dokument (www stránka)", 14},
        {"avi", "Video sekvence", 7},
        {"mpg", "Video sekvence", 7},
        {"mpeg", "Video sekvence", 7},
        {"mid", "MIDI sekvence", 6},
        {"s3m", "Digitální hudební skladba", 6},
        {"xm", "Digitální hudební skladba", 6},
        {"mod", "Digitální hudební skladba", 6},
    };
    return defaults;
}

std::int16_t FileTypeImage(const FileTypeTable& table, std::string_view actualName) {
    for (auto row = table.rows.rbegin(); row != table.rows.rend(); ++row) {
        if (EndsWithIgnoringCase(actualName, row->Extension)) {
            return row->ImageIndex;
        }
    }
    return kUnknownFileImage;
}

std::optional<std::string> FileTypeDescription(const FileTypeTable& table,
                                               std::string_view actualName) {
    for (const FileTypeEntry& row : table.rows) {
        if (EndsWithIgnoringCase(actualName, row.Extension)) {
            return row.Description;
        }
    }
    return std::nullopt;
}

} // namespace kartotex
