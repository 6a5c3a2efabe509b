/*
 * Describes files by a table of extension rows matched against the end of a name, and supplies the
 * built-in rows. FileTypeImages indexes the rows once, putting each ASCII extension under the
 * lower-cased byte it ends with. Of then tries only that bucket, merged with the rows that every
 * name must be tried against, from the highest row down, so the last matching row gives the
 * picture. FileTypeDescription instead scans from the first row, so the first match gives the
 * text. FileTypeImages holds a reference into the table, which therefore must not change or move
 * while it is used.
 */
#include "core/filetypes/FileTypeTable.h"

#include "core/base/TextRules.h"

#include <span>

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

namespace {

// The byte lower-cased as EndsWithIgnoringCase compares an ASCII extension.
unsigned char LowerAscii(char c) {
    return static_cast<unsigned char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
}

} // namespace

FileTypeImages::FileTypeImages(const FileTypeTable& table) : table_(table) {
    // Walking from the last row down leaves every list in descending row order, which the merge in
    // Of relies on; `row-- > 0` makes an empty table skip the loop.
    for (std::size_t row = table.rows.size(); row-- > 0;) {
        const std::string& extension = table.rows[row].Extension;
        const auto index = static_cast<std::uint32_t>(row);
        // An empty extension has no last byte to be filed under, and one IsAscii rejects stays out
        // of the 128 buckets; both kinds are tried with every name.
        if (!extension.empty() && IsAscii(extension)) {
            byLastByte_[LowerAscii(extension.back())].push_back(index);
        } else {
            everyName_.push_back(index);
        }
    }
}

std::int16_t FileTypeImages::Of(std::string_view actualName) const {
    // A name ending in a byte beyond ASCII matches no ASCII extension.
    const unsigned char last = actualName.empty() ? 0x80 : LowerAscii(actualName.back());
    const std::span<const std::uint32_t> likely =
        last < 0x80 ? std::span<const std::uint32_t>(byLastByte_[last])
                    : std::span<const std::uint32_t>();
    // Both lists run from the last row down; they are tried merged, in that order.
    auto a = likely.begin();
    auto b = everyName_.begin();
    while (a != likely.end() || b != everyName_.end()) {
        // Each row sits in exactly one list, so the heads never tie. With likely {9, 4} and
        // everyName_ {6}, the rows tried are 9, 6, 4.
        const bool fromLikely = b == everyName_.end() || (a != likely.end() && *a > *b);
        const std::uint32_t row = fromLikely ? *a++ : *b++;
        if (EndsWithIgnoringCase(actualName, table_.rows[row].Extension)) {
            return table_.rows[row].ImageIndex;
        }
    }
    return kUnknownFileImage;
}

std::optional<std::string> FileTypeDescription(const FileTypeTable& table,
                                               std::string_view actualName) {
    // From the front, so with a row "xm" before a row "m", the name "a.xm" gets the "xm"
    // description but the "m" picture from FileTypeImages::Of.
    for (const FileTypeEntry& row : table.rows) {
        if (EndsWithIgnoringCase(actualName, row.Extension)) {
            return row.Description;
        }
    }
    return std::nullopt;
}

} // namespace kartotex
