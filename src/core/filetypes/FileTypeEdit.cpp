/*
 * Applies the file types editor's rules to single rows. CheckStoredRow returns the first refusal
 * met: it tests the extension's form and code page before searching the table for the same
 * extension, letter case ignored. RowRefusalText turns that refusal into the Czech message. The
 * remaining helpers give the row a new type starts as, clamp a picture into the editable range,
 * and find the first row whose extension starts with a prefix.
 */
#include "core/filetypes/FileTypeEdit.h"

#include "core/base/Cp1250.h"
#include "core/base/TextRules.h"

#include <algorithm>

namespace kartotex {

RowRefusal CheckStoredRow(const FileTypeTable& table, std::size_t editedRow,
                          const FileTypeEntry& candidate) {
    const std::string_view extension = candidate.Extension;
    if (extension.find(',') != std::string_view::npos) {
        return RowRefusal::ExtensionHasComma;
    }
    // An empty extension passes both form checks; only the duplicate search below can refuse it,
    // when another row's extension is empty too.
    if (!extension.empty() &&
        (extension.front() == ' ' || extension.front() == '\t' || extension.front() == '"')) {
        return RowRefusal::ExtensionBadStart;
    }
    if (!Cp1250HoldsExactly(candidate.Extension) || !Cp1250HoldsExactly(candidate.Description)) {
        return RowRefusal::OutsideCodePage;
    }
    const std::string lower = LowerCase(extension);
    // An editedRow at or past the table's end matches no row, so every stored row counts against
    // the candidate.
    for (std::size_t row = 0; row < table.rows.size(); ++row) {
        if (row != editedRow && LowerCase(table.rows[row].Extension) == lower) {
            return RowRefusal::ExtensionInUse;
        }
    }
    return RowRefusal::None;
}

const char* RowRefusalText(RowRefusal refusal) {
    switch (refusal) {
    case RowRefusal::None:
        break;
    case RowRefusal::ExtensionInUse:
        return "Takováto přípona již v seznamu existuje...";
    case RowRefusal::ExtensionHasComma:
        return "Přípona nesmí obsahovat čárku.";
    case RowRefusal::ExtensionBadStart:
        return "Přípona nesmí začínat mezerou ani uvozovkami.";
    case RowRefusal::OutsideCodePage:
        return "Přípona nebo popis obsahuje znaky, které soubor typů souborů neumí uložit.";
    }
    return "";
}

FileTypeEntry NewFileTypeRow() {
    return {"Nová", "Zde vložte popis", kFirstTypePicture};
}

std::int16_t EditablePicture(std::int16_t imageIndex) {
    return std::clamp(imageIndex, kFirstTypePicture, kLastTypePicture);
}

std::optional<std::size_t> FindExtensionStart(const FileTypeTable& table, std::string_view text) {
    for (std::size_t row = 0; row < table.rows.size(); ++row) {
        if (StartsWithIgnoringCase(table.rows[row].Extension, text)) {
            return row;
        }
    }
    return std::nullopt;
}

} // namespace kartotex
