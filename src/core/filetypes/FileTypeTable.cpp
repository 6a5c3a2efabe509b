#include "core/filetypes/FileTypeTable.h"

#include "core/base/TextRules.h"

#include <algorithm>

namespace kartotex {
namespace {

// Whether the row's extension ends the already lower-cased name. Both lookups run for every file
// of a scan or a load, so the usual all-ASCII extension is compared in place, byte by byte from
// the end, instead of lower-casing a copy of it for every name.
bool ExtensionEndsLowerName(std::string_view extension, std::string_view lowerName) {
    const bool ascii = std::all_of(extension.begin(), extension.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        return lowerName.ends_with(LowerCase(extension));
    }
    if (extension.size() > lowerName.size()) {
        return false;
    }
    const std::size_t offset = lowerName.size() - extension.size();
    for (std::size_t i = extension.size(); i > 0; --i) {
        const char c = extension[i - 1];
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
        if (lowerName[offset + i - 1] != lower) {
            return false;
        }
    }
    return true;
}

} // namespace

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
    const std::string lowerName = LowerCase(actualName);
    for (auto row = table.rows.rbegin(); row != table.rows.rend(); ++row) {
        if (ExtensionEndsLowerName(row->Extension, lowerName)) {
            return row->ImageIndex;
        }
    }
    return kUnknownFileImage;
}

std::optional<std::string> FileTypeDescription(const FileTypeTable& table,
                                               std::string_view actualName) {
    const std::string lowerName = LowerCase(actualName);
    for (const FileTypeEntry& row : table.rows) {
        if (ExtensionEndsLowerName(row.Extension, lowerName)) {
            return row.Description;
        }
    }
    return std::nullopt;
}

} // namespace kartotex
