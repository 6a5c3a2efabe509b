/*
 * Checks the rules for editing the table of file types. CheckStoredRow tests a candidate row
 * against the other rows and against what the file can hold. Every row it accepts must come back
 * unchanged through SaveFileTypes and ReadFileTypes. Further tests cover NewFileTypeRow, how
 * EditablePicture brings a picture into range, and the prefix search of FindExtensionStart.
 */
#include "core/filetypes/FileTypeEdit.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace kartotex {
namespace {

// A fresh table each call, so one case's edit never carries into the next.
FileTypeTable Defaults() {
    return FileTypeTable{DefaultFileTypes()};
}

// One edit of row 0, with the refusal expected. Both the check test and the round-trip test use
// these cases, so the rule and the file agree.
struct StoreCase {
    const char* extension;
    const char* description;
    RowRefusal expected;
};

// Row 0 ("mp3") is edited in every case.
const StoreCase kStoreCases[] = {
    {"mp3", "Jiný popis", RowRefusal::None},              // its own extension: a new description
    {"MP3", "Zvuková nahrávka", RowRefusal::None},        // its own, letter case changed
    {"mp2", "Zvuková nahrávka", RowRefusal::None},        // no row holds it
    {"", "", RowRefusal::None},                           // empty texts are stored as they are
    {"tar.gz", "Archiv, komprimovaný", RowRefusal::None}, // commas are fine in a description
    {"wma", "Zvuková nahrávka", RowRefusal::ExtensionInUse},
    {"HTML", "x", RowRefusal::ExtensionInUse},
    {"a,b", "x", RowRefusal::ExtensionHasComma},
    {",", "x", RowRefusal::ExtensionHasComma},
    {"\"ogg", "x", RowRefusal::ExtensionBadStart},
    {" ogg", "x", RowRefusal::ExtensionBadStart},
    {"\togg", "x", RowRefusal::ExtensionBadStart},
    {"o\"gg", "x", RowRefusal::None},                         // a quote inside is read back
    {"ogg", "Ogg \xE2\x9C\x93", RowRefusal::OutsideCodePage}, // U+2713 has no byte
    {"\xE6\x97\xA5", "x", RowRefusal::OutsideCodePage},
    {"žluť", "Příliš žluťoučký kůň", RowRefusal::None},
};

TEST(FileTypeEdit, AStoredRowIsCheckedAgainstEveryOtherRowAndTheFileForm) {
    for (const StoreCase& c : kStoreCases) {
        SCOPED_TRACE(c.extension);
        const FileTypeEntry candidate{c.extension, c.description, 7};
        // Row 0 itself is left out of the clash check, so "mp3" and "MP3" pass. A clash ignores
        // letter case, so "HTML" is refused.
        EXPECT_EQ(CheckStoredRow(Defaults(), 0, candidate), c.expected);
    }
}

// What the rule lets through is what Asociace.idx gives back unchanged.
TEST(FileTypeEdit, EveryAcceptedRowReadsBackFromTheFileAsItWasStored) {
    test::TempFolder folder;
    const auto file = folder / "Asociace.idx";
    for (const StoreCase& c : kStoreCases) {
        // Refused rows are never saved, so only accepted ones must read back.
        if (c.expected != RowRefusal::None) {
            continue;
        }
        SCOPED_TRACE(c.extension);
        FileTypeTable table = Defaults();
        table.rows[0] = {c.extension, c.description, 7};
        ASSERT_TRUE(SaveFileTypes(file, table));
        FileTypeTable read;
        // Sound means the file read back whole. The rows are then compared in full, picture
        // included.
        EXPECT_EQ(ReadFileTypes(file, read), StoredFileState::Sound);
        EXPECT_EQ(read.rows, table.rows);
    }
}

TEST(FileTypeEdit, TwoNewRowsRefuseEachOthersExtension) {
    FileTypeTable table = Defaults();
    table.rows.push_back(NewFileTypeRow());
    table.rows.push_back(NewFileTypeRow());
    const std::size_t first = table.rows.size() - 2;
    // Both new rows hold the same extension, so the first clashes with the second.
    EXPECT_EQ(CheckStoredRow(table, first, table.rows[first]), RowRefusal::ExtensionInUse);
    FileTypeEntry renamed = table.rows[first];
    renamed.Extension = "ogg";
    // No other row holds "ogg", so the renamed row passes.
    EXPECT_EQ(CheckStoredRow(table, first, renamed), RowRefusal::None);
    // A new row has the extension "Nová", a prompt for a description, and picture 4.
    EXPECT_EQ(NewFileTypeRow(), (FileTypeEntry{"Nová", "Zde vložte popis", 4}));
}

TEST(FileTypeEdit, APictureOutsideTheTypesIsOfferedAsTheNearestTypePicture) {
    // Pictures below 4 become 4, pictures above 15 become 15, and those in between stay as they
    // are.
    const std::pair<std::int16_t, std::int16_t> cases[] = {{-5, 4}, {1, 4},   {3, 4},   {4, 4},
                                                           {9, 9},  {15, 15}, {16, 15}, {1000, 15}};
    for (const auto& [stored, offered] : cases) {
        EXPECT_EQ(EditablePicture(stored), offered) << stored;
    }
}

TEST(FileTypeEdit, FindSelectsTheFirstExtensionBeginningWithTheText) {
    const FileTypeTable table = Defaults();
    // The first row in table order whose extension begins with the text wins, ignoring case: "m"
    // finds row 0, while "mpe" finds row 11. The text must match from the start, so "tm" finds
    // nothing. Empty text finds row 0, but finds nothing in an empty table.
    const std::pair<const char*, std::optional<std::size_t>> cases[] = {
        {"", 0},   {"h", 7},    {"H", 7},      {"html", 8}, {"t", 5},    {"tm", {}},  {"m", 0},
        {"mp", 0}, {"mpe", 11}, {"mpeg2", {}}, {"x", 14},   {"mod", 15}, {"zzz", {}},
    };
    for (const auto& [text, row] : cases) {
        EXPECT_EQ(FindExtensionStart(table, text), row) << text;
    }
    EXPECT_EQ(FindExtensionStart(FileTypeTable{}, ""), std::nullopt);
}

} // namespace
} // namespace kartotex
