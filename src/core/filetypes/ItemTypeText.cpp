/*
 * Gives an item's type text: fixed texts for the record root and for folders, the first matching
 * table row for a file, then a case-sensitive "mp3" fallback.
 */
#include "core/filetypes/ItemTypeText.h"

namespace kartotex {

bool IsMp3Song(std::string_view actualName, ItemKind kind) {
    return kind.isFile && !kind.isRecordRoot && actualName.ends_with("mp3");
}

std::string ItemTypeText(std::string_view actualName, ItemKind kind, const FileTypeTable& types) {
    if (kind.isRecordRoot) {
        return "Hlavní kořen databáze";
    }
    if (!kind.isFile) {
        return "Složka souborů";
    }
    if (auto description = FileTypeDescription(types, actualName)) {
        return std::move(*description);
    }
    // Reached only when no row matches, so a table row ending in "mp3" wins over this fallback.
    return IsMp3Song(actualName, kind) ? "MP3 skladba" : kUnknownTypeText;
}

} // namespace kartotex
