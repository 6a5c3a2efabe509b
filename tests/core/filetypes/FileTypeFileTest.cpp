/*
 * Exercises the file-type table's disk format through LoadFileTypes, SaveFileTypes and
 * WriteDefaultFileTypes, each test working on one file in a fresh temporary folder. Loading a
 * missing file writes the defaults and returns them. An empty, damaged or unreadable file is
 * returned as read and left on disk byte for byte. Each row is three lines with rules of their
 * own: the extension read as a quotable comma-separated field, the description read whole, and the
 * picture read as a whole number from 1 to 15. Saving turns the UTF-8 texts into the single-byte
 * bytes the expected strings show, and loading turns them back.
 */
#include "core/filetypes/FileTypeTable.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <random>
#include <string>

namespace kartotex {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder, so a file written by one test is never seen by another.
class FileTypeFile : public ::testing::Test {
  protected:
    void Write(const std::string& bytes) const { test::WriteFile(file_, bytes); }
    std::string Read() const { return test::FileBytes(file_); }

    test::TempFolder folder_;
    // Declared after folder_, so the folder already exists when this path is built from it;
    // members are initialised in declaration order.
    fs::path file_ = folder_ / "Asociace.idx";
};

// The defaults file, byte by byte: Windows-1250 and CR LF, the picture index as digits alone.
const std::string kDefaultsFile = "mp3\r\nZvukov\xE1 nahr\xE1vka\r\n6\r\n"
                                  "wma\r\nZvukov\xE1 nahr\xE1vka\r\n6\r\n"
                                  "exe\r\nAplikace\r\n5\r\n"
                                  "bat\r\nD\xE1vkov\xFD soubor\r\n10\r\n"
                                  "com\r\nDOS program\r\n10\r\n"
                                  "txt\r\nTextov\xFD soubor\r\n13\r\n"
                                  "doc\r\nDokument\r\n13\r\n"
                                  "htm\r\nHtml dokument (www str\xE1nka)\r\n14\r\n"
                                  "html\r\nHtml dokument (www str\xE1nka)\r\n14\r\n"
                                  "avi\r\nVideo sekvence\r\n7\r\n"
                                  "mpg\r\nVideo sekvence\r\n7\r\n"
                                  "mpeg\r\nVideo sekvence\r\n7\r\n"
                                  "mid\r\nMIDI sekvence\r\n6\r\n"
                                  "s3m\r\nDigit\xE1ln\xED hudebn\xED skladba\r\n6\r\n"
                                  "xm\r\nDigit\xE1ln\xED hudebn\xED skladba\r\n6\r\n"
                                  "mod\r\nDigit\xE1ln\xED hudebn\xED skladba\r\n6\r\n";

// Compares row by row rather than whole tables, so a failure names the row and the field that
// differ.
void ExpectSameRows(const FileTypeTable& actual, const std::vector<FileTypeEntry>& expected) {
    // ASSERT leaves only this helper, but it keeps the loop from indexing past the end of the
    // shorter table.
    ASSERT_EQ(actual.FileTypeCount(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual.rows[i].Extension, expected[i].Extension) << "row " << i;
        EXPECT_EQ(actual.rows[i].Description, expected[i].Description) << "row " << i;
        EXPECT_EQ(actual.rows[i].ImageIndex, expected[i].ImageIndex) << "row " << i;
    }
}

// A missing file is the one case in which loading writes anything.
TEST_F(FileTypeFile, MissingFileGetsTheDefaults) {
    const FileTypesReadResult result = LoadFileTypes(file_);
    EXPECT_TRUE(result.defaultsWritten);
    EXPECT_FALSE(result.writeFailed);
    EXPECT_FALSE(result.damaged);
    // The bytes equal kDefaultsFile exactly, with bare picture digits, while SaveFileTypes pads
    // each picture with a space on each side; the defaults therefore have a writer of their own.
    EXPECT_EQ(Read(), kDefaultsFile);
    ExpectSameRows(result.table, DefaultFileTypes());
    EXPECT_EQ(FileTypeImages(result.table).Of("track.mp3"), 6);
    // No file named Asociace.$$$ may remain beside the table once the defaults are written.
    EXPECT_FALSE(fs::exists(folder_ / "Asociace.$$$"));

    // The second load finds the file the first one wrote, so nothing is written again and the rows
    // are the same.
    const FileTypesReadResult again = LoadFileTypes(file_);
    EXPECT_FALSE(again.defaultsWritten);
    EXPECT_FALSE(again.damaged);
    ExpectSameRows(again.table, DefaultFileTypes());
}

TEST_F(FileTypeFile, DefaultsThatCannotBeWrittenStillServeThisRun) {
    // The parent folder does not exist, so the write fails; the defaults are still returned for
    // use in memory.
    const FileTypesReadResult result = LoadFileTypes(folder_ / "missing-folder" / "Asociace.idx");
    EXPECT_TRUE(result.writeFailed);
    EXPECT_FALSE(result.defaultsWritten);
    ExpectSameRows(result.table, DefaultFileTypes());
}

TEST_F(FileTypeFile, WriteDefaultFileTypesReplacesTheWholeFile) {
    // Two old rows with padded pictures; after the write none of their bytes remain.
    Write("old\r\ncontent\r\n 4 \r\nmore\r\nrows\r\n 5 \r\n");
    ASSERT_TRUE(WriteDefaultFileTypes(file_));
    EXPECT_EQ(Read(), kDefaultsFile);
}

TEST_F(FileTypeFile, EmptyFileIsAnEmptyTable) {
    // An empty file is a valid table of no rows: it is neither damaged nor replaced with the
    // defaults, unlike a missing file.
    Write("");
    const FileTypesReadResult result = LoadFileTypes(file_);
    EXPECT_EQ(result.table.FileTypeCount(), 0u);
    EXPECT_FALSE(result.damaged);
    EXPECT_FALSE(result.defaultsWritten);
    EXPECT_EQ(Read(), "");
    // With no rows, the lookup falls back to picture 4 and no description.
    EXPECT_EQ(FileTypeImages(result.table).Of("track.mp3"), 4);
    EXPECT_EQ(FileTypeDescription(result.table, "track.mp3"), std::nullopt);
}

TEST_F(FileTypeFile, SavedTableReadsBackTheSame) {
    // The empty row checks that an empty extension and an empty description survive the round trip
    // as two empty lines.
    const FileTypeTable table{{
        {"ogg", "Zvuk, hudba, mluvené slovo", 6},
        {"", "", 4},
        {"TXT", "Text \"s uvozovkami\"", 13},
        {"kůň", "Žluťoučký kůň, úpěl", 15},
    }};
    ASSERT_TRUE(SaveFileTypes(file_, table));
    // Each row becomes three CR LF lines. Quotes inside a description are written as they are,
    // because that line is read whole.
    EXPECT_EQ(Read(), "ogg\r\nZvuk, hudba, mluven\xE9 slovo\r\n 6 \r\n"
                      "\r\n\r\n 4 \r\n"
                      "TXT\r\nText \"s uvozovkami\"\r\n 13 \r\n"
                      "k\xF9\xF2\r\n\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2, \xFAp\xECl\r\n 15 \r\n");
    const FileTypesReadResult result = LoadFileTypes(file_);
    EXPECT_FALSE(result.damaged);
    ExpectSameRows(result.table, table.rows);

    // Saving an empty table leaves an empty file rather than the old rows.
    ASSERT_TRUE(SaveFileTypes(file_, FileTypeTable{}));
    EXPECT_EQ(Read(), "");
}

TEST_F(FileTypeFile, ExtensionsThatNeedQuotesAreQuoted) {
    // Only extensions that would read back differently are quoted: one holding a comma, or one
    // starting with a space that loading would skip. A quote that is not the first character stays
    // bare, as "q\"" shows.
    const FileTypeTable table{{{"a,b", "Čárka", 5}, {" x", "Mezera", 5}, {"q\"", "Uvozovka", 5}}};
    ASSERT_TRUE(SaveFileTypes(file_, table));
    EXPECT_EQ(Read(), "\"a,b\"\r\n\xC8\xE1rka\r\n 5 \r\n"
                      "\" x\"\r\nMezera\r\n 5 \r\n"
                      "q\"\r\nUvozovka\r\n 5 \r\n");
    ExpectSameRows(LoadFileTypes(file_).table, table.rows);
}

TEST_F(FileTypeFile, LineBreaksInTextsCannotShiftRows) {
    // Each CR and each LF becomes one space on saving, so "m\r\np3" reads back as "m  p3", with
    // two spaces, and the second row stays a row of its own.
    const FileTypeTable table{{{"m\r\np3", "Zvuk\na hudba", 6}, {"exe", "Aplikace", 5}}};
    ASSERT_TRUE(SaveFileTypes(file_, table));
    const FileTypesReadResult result = LoadFileTypes(file_);
    EXPECT_FALSE(result.damaged);
    ExpectSameRows(result.table, {{"m  p3", "Zvuk a hudba", 6}, {"exe", "Aplikace", 5}});
}

// For the extension line, leading blanks are skipped but trailing ones are kept, and a comma ends
// the field. A field opening with a quote runs to the closing quote, or to the line's end if there
// is none, and anything after it is dropped. A quote inside a bare field is kept.
TEST_F(FileTypeFile, ReadsEachLineByItsOwnRule) {
    const struct {
        const char* extensionLine;
        const char* extension;
    } extensionCases[] = {
        {"mp3", "mp3"},     {"  \tmp3", "mp3"},   {"mp3 ", "mp3 "},
        {"mp3,wma", "mp3"}, {"\"a,b\",c", "a,b"}, {" \"a b\"x", "a b"},
        {"\"open", "open"}, {"\"\"", ""},         {"a\"b", "a\"b"},
        {"", ""},           {",x", ""},
    };
    for (const auto& c : extensionCases) {
        Write(std::string(c.extensionLine) + "\r\nPopis, s \xE8\xE1rkou\r\n6\r\n");
        const FileTypesReadResult result = LoadFileTypes(file_);
        ASSERT_EQ(result.table.FileTypeCount(), 1u) << c.extensionLine;
        EXPECT_FALSE(result.damaged) << c.extensionLine;
        EXPECT_EQ(result.table.rows[0].Extension, c.extension) << c.extensionLine;
        EXPECT_EQ(result.table.rows[0].Description, "Popis, s čárkou");
    }
    const struct {
        const char* pictureLine;
        std::int16_t picture;
    } pictureCases[] = {{"6", 6}, {" 6 ", 6}, {"\t1 5", 15}, {"1", 1}, {"07", 7}, {"6.0", 6}};
    for (const auto& c : pictureCases) {
        Write(std::string("mp3\r\nZvuk\r\n") + c.pictureLine + "\r\n");
        const FileTypesReadResult result = LoadFileTypes(file_);
        ASSERT_EQ(result.table.FileTypeCount(), 1u) << c.pictureLine;
        EXPECT_EQ(result.table.rows[0].ImageIndex, c.picture) << c.pictureLine;
    }
}

TEST_F(FileTypeFile, ToleratesOtherLineEndsAndTrailingBlankLines) {
    // The first variant mixes lone LF and lone CR and has no final line end. The second ends in
    // blank lines, which add no row and are not damage.
    const std::string variants[] = {
        "mp3\nZvuk\n 6 \nexe\rAplikace\r5",
        "mp3\r\nZvuk\r\n6\r\nexe\r\nAplikace\r\n5\r\n\r\n\r\n",
    };
    for (const std::string& bytes : variants) {
        Write(bytes);
        const FileTypesReadResult result = LoadFileTypes(file_);
        EXPECT_FALSE(result.damaged);
        ExpectSameRows(result.table, {{"mp3", "Zvuk", 6}, {"exe", "Aplikace", 5}});
    }
}

TEST_F(FileTypeFile, DamagedFileKeepsTheSoundRowsAndIsNotRewritten) {
    // Every case starts with these two sound rows, so each one checks that the rows read before
    // the damage survive.
    const std::string sound = "mp3\r\nZvuk\r\n 6 \r\nexe\r\nAplikace\r\n 5 \r\n";
    const struct {
        const char* tail;
        std::size_t soundRows;
    } cases[] = {
        {"txt\r\n", 2},                // a row of one line
        {"txt\r\nText\r\n", 2},        // a row of two lines
        {"txt\r\nText", 2},            // cut inside the description
        {"txt\r\nText\r\nnic\r\n", 2}, // the picture is not a number
        {"txt\r\nText\r\n\r\n", 2},    // nor is an empty line
        {"txt\r\nText\r\n0\r\n", 2},   // pictures are numbered from 1
        {"txt\r\nText\r\n16\r\n", 2},  // to 15
        {"txt\r\nText\r\n-6\r\n", 2},
        {"txt\r\nText\r\n6.5\r\n", 2},
        {"txt\r\nText\r\n99999999999999999999\r\n", 2},
        {"txt\r\nText\r\n13\r\ndoc\r\nDokument\r\nx\r\nhtm\r\nHtml\r\n14\r\n", 3},
    };
    // In the last case the txt row is sound, but the doc row's picture is "x". Reading stops
    // there, so the sound htm row after it is dropped too, leaving three rows.
    for (const auto& c : cases) {
        Write(sound + c.tail);
        const FileTypesReadResult result = LoadFileTypes(file_);
        EXPECT_TRUE(result.damaged) << c.tail;
        EXPECT_FALSE(result.defaultsWritten) << c.tail;
        // ASSERT first, so rows[1] is indexed only when the rows are there.
        ASSERT_EQ(result.table.FileTypeCount(), c.soundRows) << c.tail;
        EXPECT_EQ(result.table.rows[1].Extension, "exe") << c.tail;
        // The damaged file is not rewritten, either with the defaults or with the rows that were
        // kept.
        EXPECT_EQ(Read(), sound + c.tail);
    }
}

TEST_F(FileTypeFile, UnreadableFileIsLeftAlone) {
    // A folder under the file's name cannot be read as a file. It counts as damage, so no defaults
    // are written over it and the folder remains.
    fs::create_directory(file_);
    const FileTypesReadResult result = LoadFileTypes(file_);
    EXPECT_TRUE(result.damaged);
    EXPECT_FALSE(result.defaultsWritten);
    EXPECT_EQ(result.table.FileTypeCount(), 0u);
    EXPECT_TRUE(fs::is_directory(file_));
}

TEST_F(FileTypeFile, AnyBytesReadSafely) {
    // A fixed seed feeds every run the same 500 inputs, so a failure repeats.
    std::mt19937 random(1250);
    // These are the bytes the format gives meaning to, plus a NUL and two high bytes, so the
    // alphabet rounds hit the parser's rules far more often than random bytes would.
    const char alphabet[] = {'\r', '\n', '"', ',', ' ', '1', '5', '6', 'a', '\0', '\xFE', '\xC3'};
    for (int round = 0; round < 500; ++round) {
        // Lengths run from 0 to 199 bytes.
        std::string bytes(random() % 200, '\0');
        for (char& byte : bytes) {
            // Even rounds take any byte, and odd rounds take only bytes from the alphabet.
            byte = round % 2 == 0 ? static_cast<char>(random() % 256)
                                  : alphabet[random() % sizeof alphabet];
        }
        Write(bytes);
        const FileTypesReadResult result = LoadFileTypes(file_);
        for (const FileTypeEntry& row : result.table.rows) {
            EXPECT_GE(row.ImageIndex, 1);
            EXPECT_LE(row.ImageIndex, 15);
            // Whatever the input, each row kept obeys the rules of a sound file: a picture from 1
            // to 15 and no line break in its extension.
            EXPECT_EQ(row.Extension.find_first_of("\r\n"), std::string::npos);
        }
        FileTypeImages(result.table).Of("track.mp3");
        // The raw bytes also serve as a file name, so lookups are run on arbitrary text.
        FileTypeDescription(result.table, bytes);
        // Loading never writes to an existing file, whatever it holds.
        EXPECT_EQ(Read(), bytes);
    }
}

} // namespace
} // namespace kartotex
