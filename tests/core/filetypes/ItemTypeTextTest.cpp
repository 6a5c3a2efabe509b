/*
 * Checks the type text shown for an item and whether the item is offered MP3 information. Folders
 * and the root get fixed texts whatever their names. A file takes its description from the table;
 * without one, a name ending in lowercase ".mp3" gets "MP3 skladba" and any other name gets
 * "Neznámý". IsMp3Song is true only for a file with that lowercase ending, and it ignores the
 * table.
 */
#include "core/filetypes/ItemTypeText.h"

#include <gtest/gtest.h>

namespace kartotex {
namespace {

TEST(ItemTypeText, TypeLineOfEachKindOfItem) {
    FileTypeTable withMp3;
    withMp3.rows = {{"txt", "Textový soubor", 13}, {"mp3", "Zvuková nahrávka", 6}};
    FileTypeTable withoutMp3;
    withoutMp3.rows = {{"txt", "Textový soubor", 13}};
    const ItemKind file{true, false};
    const ItemKind folder{false, false};
    const ItemKind root{false, true};
    struct Case {
        const char* name;
        ItemKind kind;
        const FileTypeTable* types;
        const char* text;
        bool mp3Song; // the MP3 information is offered
    };
    const Case cases[] = {
        {"song.mp3", file, &withMp3, "Zvuková nahrávka", true},
        {"song.mp3", file, &withoutMp3, "MP3 skladba", true},
        {"SONG.MP3", file, &withMp3, "Zvuková nahrávka", false},
        {"SONG.MP3", file, &withoutMp3, "Neznámý", false},
        {"readme", file, &withMp3, "Neznámý", false},
        {"notes.TXT", file, &withMp3, "Textový soubor", false},
        {"Album.txt", folder, &withMp3, "Složka souborů", false},
        {"mix.mp3", folder, &withMp3, "Složka souborů", false},
        {"cd.txt", root, &withMp3, "Hlavní kořen databáze", false},
        {"", root, &withoutMp3, "Hlavní kořen databáze", false},
    };
    for (const Case& c : cases) {
        // "SONG.MP3" still finds the mp3 row, because the table lookup ignores case while the MP3
        // check does not.
        EXPECT_EQ(ItemTypeText(c.name, c.kind, *c.types), c.text) << c.name;
        EXPECT_EQ(IsMp3Song(c.name, c.kind), c.mp3Song) << c.name;
    }
}

} // namespace
} // namespace kartotex
