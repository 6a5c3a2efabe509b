/*
 * Checks how a file name is matched to table rows. A row matches when the name ends with the row's
 * whole extension, compared without regard to case, and no dot is needed before it. The picture
 * comes from the last matching row and the description from the first. When nothing matches, the
 * picture is 4 and there is no description. A row with an empty extension matches every name,
 * including an empty one.
 */
#include "core/filetypes/FileTypeTable.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kartotex {
namespace {

// A fresh copy of the defaults for each test, so a test may change its own table.
FileTypeTable Defaults() {
    return FileTypeTable{DefaultFileTypes()};
}

// "p3" finds nothing because only a whole extension counts. "pyramid" ends in "mid" and so takes
// the MIDI row, and "setup.exe.bak" finds nothing because only the end of the name is compared.
TEST(FileTypeLookup, MatchesTheEndOfTheNameIgnoringCase) {
    const FileTypeTable table = Defaults();
    const struct {
        const char* name;
        std::int16_t picture;
        std::optional<std::string> description;
    } cases[] = {
        {"track.mp3", 6, "Zvuková nahrávka"},
        {"TRACK.MP3", 6, "Zvuková nahrávka"},
        {"mp3", 6, "Zvuková nahrávka"},
        {"p3", 4, std::nullopt},
        {"pyramid", 6, "MIDI sekvence"},
        {"index.html", 14, "Html dokument (www stránka)"},
        {"index.htm", 14, "Html dokument (www stránka)"},
        {"INDEX.HTML", 14, "Html dokument (www stránka)"},
        {"film.mpeg", 7, "Video sekvence"},
        {"readme", 4, std::nullopt},
        {"", 4, std::nullopt},
        {"PÍSEŇ.MOD", 6, "Digitální hudební skladba"},
        {"setup.exe.bak", 4, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileTypeImages(table).Of(c.name), c.picture) << c.name;
        EXPECT_EQ(FileTypeDescription(table, c.name), c.description) << c.name;
    }
}

TEST(FileTypeLookup, PictureFromTheLastMatchDescriptionFromTheFirst) {
    // "a.tar.gz" ends with both extensions. Picture 12 comes from tar.gz, the later row, and the
    // description comes from gz, the earlier one.
    const FileTypeTable table{{{"gz", "Komprimovaný soubor", 11}, {"tar.gz", "Archiv tar", 12}}};
    EXPECT_EQ(FileTypeImages(table).Of("a.tar.gz"), 12);
    EXPECT_EQ(FileTypeDescription(table, "a.tar.gz"), "Komprimovaný soubor");
    EXPECT_EQ(FileTypeImages(table).Of("a.gz"), 11);
}

TEST(FileTypeLookup, EmptyExtensionMatchesEveryFile) {
    FileTypeTable before = Defaults();
    // Put first, the empty extension gives its description to every name. Its picture shows only
    // where no later row matches, as with "readme".
    before.rows.insert(before.rows.begin(), {"", "Cokoli", 12});
    EXPECT_EQ(FileTypeDescription(before, "track.mp3"), "Cokoli");
    EXPECT_EQ(FileTypeImages(before).Of("track.mp3"), 6);
    EXPECT_EQ(FileTypeDescription(before, "readme"), "Cokoli");
    EXPECT_EQ(FileTypeImages(before).Of("readme"), 12);

    FileTypeTable after = Defaults();
    // Put last, the empty extension gives its picture to every name, even the empty one, while
    // descriptions still come from the earlier rows.
    after.rows.push_back({"", "Cokoli", 12});
    EXPECT_EQ(FileTypeDescription(after, "track.mp3"), "Zvuková nahrávka");
    EXPECT_EQ(FileTypeImages(after).Of("track.mp3"), 12);
    EXPECT_EQ(FileTypeImages(after).Of(""), 12);
}

TEST(FileTypeLookup, NonAsciiExtensionsIgnoreCaseToo) {
    // Case is ignored for non-ASCII letters but accents are not, so "ŽÁK" matches "Žák" and "zak"
    // does not. "ák" is shorter than the extension "Žák", so it matches nothing.
    const FileTypeTable table{{{"Žák", "Seznam žáků", 12}, {"ÚČET", "Účetnictví", 11}}};
    EXPECT_EQ(FileTypeImages(table).Of("třída.ŽÁK"), 12);
    EXPECT_EQ(FileTypeDescription(table, "leden.účet"), "Účetnictví");
    EXPECT_EQ(FileTypeImages(table).Of("ák"), 4);
    EXPECT_EQ(FileTypeImages(table).Of("zak"), 4);
}

// Rows are tried by the last byte of their extension, apart from those every name is tried
// with; the last matching row still wins, whichever kind it is.
TEST(FileTypeLookup, LastMatchWinsAcrossEveryKindOfExtension) {
    const FileTypeTable table{{{"K", "k", 5},
                               {"Žák", "žák", 12},
                               {"", "cokoli", 7},
                               {"ák", "ák", 13},
                               {"x.žák", "x", 14}}};
    FileTypeTable reversed = table;
    std::reverse(reversed.rows.begin(), reversed.rows.end());
    // Traced: in table, "třída.ŽÁK" matches Žák, the empty row and ák, and ák is last, so the
    // picture is 13. In reversed, the one-letter "K" row comes last and matches any name ending in
    // k, so both names ending in k get 5.
    const struct {
        const FileTypeTable& table;
        const char* name;
        std::int16_t picture;
    } cases[] = {
        {table, "třída.ŽÁK", 13}, {table, "a.k", 7},    {table, "x.žák", 14},
        {reversed, "x.žák", 5},   {reversed, "a.b", 7}, {reversed, "třída.ŽÁK", 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileTypeImages(c.table).Of(c.name), c.picture) << c.name;
    }
}

// A default-constructed table has no rows, so every lookup falls back.
TEST(FileTypeLookup, EmptyTableKnowsNoType) {
    const FileTypeTable table;
    EXPECT_EQ(FileTypeImages(table).Of("track.mp3"), 4);
    EXPECT_EQ(FileTypeDescription(table, "track.mp3"), std::nullopt);
}

} // namespace
} // namespace kartotex
