#pragma once
// The rules of the file types editor: what a row may hold before it is stored, the row a new type
// starts as, the picture the editor offers for a row, and its search by the start of an extension.

#include "core/filetypes/FileTypeTable.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kartotex {

// The pictures a file type may have; 1 to 3 are the folders and the record root.
inline constexpr std::int16_t kFirstTypePicture = kUnknownFileImage;
inline constexpr std::int16_t kLastTypePicture = kPictureCount;

enum class RowRefusal {
    None,
    ExtensionInUse,    // another row holds it, letter case ignored
    ExtensionHasComma, // the extension line ends at a comma when it is read
    ExtensionBadStart, // leading blanks are skipped and a leading double quote is taken away
    OutsideCodePage,   // Asociace.idx is Windows-1250 text and would keep "?" in its place
};

// Whether `candidate` may be stored in row `editedRow`. The edited row's own extension does not
// count as in use, so its description or picture can change alone.
RowRefusal CheckStoredRow(const FileTypeTable& table, std::size_t editedRow,
                          const FileTypeEntry& candidate);

// The Czech text that tells the user why the row was not stored; empty for RowRefusal::None.
const char* RowRefusalText(RowRefusal refusal);

// The row "Přidat" appends.
FileTypeEntry NewFileTypeRow();

// The picture the editor offers for a row: its own from 4 to 15, else the nearest of them (only a
// hand-made file holds others).
std::int16_t EditablePicture(std::int16_t imageIndex);

// The first row whose extension begins with `text`, letter case ignored; row 0 for an empty
// text; none when no row does or the table is empty.
std::optional<std::size_t> FindExtensionStart(const FileTypeTable& table, std::string_view text);

// Told when Asociace.idx could not be replaced.
inline constexpr const char* kFileTypesNotWritten =
    "Soubor typů souborů (Asociace.idx) nelze zapsat. Soubor zůstal beze změny.";

} // namespace kartotex
