/*
 * Tests the item record format: WriteCdItem lays the fields out in file order with "\xFF" between
 * them and "\xFE" after the last, and ItemDataLength must predict the written size. ParseCdItem
 * reads a record back from bytes without the final end byte, tolerating records of the wrong
 * shape, and SplitCdItem splits the raw fields. Texts are converted to a single-byte code page on
 * writing and back on reading, and the size field is read leniently as a whole number of bytes.
 */
#include "core/store/CdItemFormat.h"
#include "core/store/ItemTable.h"
#include "core/store/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace kartotex {
namespace {

using namespace std::string_literals;

// A file item with every text field filled, so each field's position in the output can be seen.
CdItem Song() {
    CdItem item;
    item.isFile = true;
    item.size = 4096;
    item.comment = "-";
    item.actualName = "song.mp3";
    item.location = "D:\\Music\\";
    item.key = "x 5";
    item.relationship = "4";
    item.parentKey = "x 2";
    item.displayText = "song.mp3";
    item.created = "C";
    item.modified = "M";
    item.accessed = "A";
    return item;
}

// The file flag "1" comes first, then the size, comment, name, location, key, relationship, parent
// key, display text and the three dates. Six empty tag fields follow before the end byte, 17
// separators in all.
const std::string kSongBytes = "1\xFF"
                               "4096\xFF-\xFFsong.mp3\xFF"
                               "D:\\Music\\\xFFx 5\xFF"
                               "4\xFFx 2\xFFsong.mp3\xFF"
                               "C\xFFM\xFF"
                               "A\xFF\xFF\xFF\xFF\xFF\xFF\xFE"s;

TEST(CdItemFormat, WritesTheFieldsInTheirFileOrder) {
    std::string out;
    WriteCdItem(out, Song());
    EXPECT_EQ(out, kSongBytes);
    // The predicted length must match the bytes actually written.
    EXPECT_EQ(ItemDataLength(Song()), kSongBytes.size());

    CdItem tagged = Song();
    tagged.mp3 = {"Title", "Artist", "Album", "Comment", "1999", "Rock"};
    out.clear();
    WriteCdItem(out, tagged);
    // In the file, the tag fields come in a different order from the one the struct is initialised
    // in.
    EXPECT_TRUE(out.ends_with("A\xFF"
                              "Album\xFF"
                              "Artist\xFF"
                              "Comment\xFF"
                              "Rock\xFF"
                              "Title\xFF"
                              "1999\xFE"s));
}

TEST(CdItemFormat, RootExampleTakesThirtyThreeBytes) {
    ItemTable table;
    CdItem root = test::RootItem("D:\\");
    root.size = 7;
    table.Append(root);
    EXPECT_EQ(table.CdDataLength(), 33);
    CdItem deleted = test::ChildItem(1, 0, "gone", "D:\\", true, 100);
    table.Append(deleted);
    // A blanked row adds nothing to the data length.
    table.BlankRow(1);
    EXPECT_EQ(table.CdDataLength(), 33);
}

TEST(CdItemFormat, TextsAreStoredInTheCodePage) {
    CdItem item = Song();
    item.actualName = "Žluťoučký kůň.mp3";
    item.comment = "ţ˙"; // the separators' letters never reach the file
    std::string out;
    WriteCdItem(out, item);
    EXPECT_NE(out.find("\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2.mp3"s), std::string::npos);
    // Each letter that would become a separator byte is written as '?'.
    EXPECT_NE(out.find("\xFF??\xFF"s), std::string::npos);
    // The length must still agree after the code-page conversion.
    EXPECT_EQ(ItemDataLength(item), out.size());
}

TEST(ParseCdItem, ReadsBackWhatWasWritten) {
    CdItem written = Song();
    written.actualName = "Žluťoučký kůň.mp3";
    written.mp3 = {"Title", "Artist", "Album", "Comment", "1999", "Rock"};
    std::string bytes;
    WriteCdItem(bytes, written);
    // Dropping the end byte gives the form ParseCdItem reads.
    bytes.pop_back();

    CdItem read;
    ASSERT_TRUE(ParseCdItem(bytes, read));
    EXPECT_TRUE(read.isFile);
    EXPECT_EQ(read.size, 4096);
    EXPECT_EQ(read.actualName, written.actualName);
    EXPECT_EQ(read.key, "x 5");
    EXPECT_EQ(read.parentKey, "x 2");
    EXPECT_EQ(read.relationship, "4");
    EXPECT_EQ(read.created, "C");
    EXPECT_EQ(read.modified, "M");
    EXPECT_EQ(read.accessed, "A");
    EXPECT_EQ(read.mp3.Title, "Title");
    EXPECT_EQ(read.mp3.Artist, "Artist");
    EXPECT_EQ(read.mp3.Album, "Album");
    EXPECT_EQ(read.mp3.Comment, "Comment");
    EXPECT_EQ(read.mp3.Year, "1999");
    EXPECT_EQ(read.mp3.Genre, "Rock");
}

TEST(ParseCdItem, ToleratesItemsOfTheWrongShape) {
    const std::string seventeenSeparators(17, '\xFF');
    const struct {
        std::string bytes;
        bool wellFormed;
        bool isFile;
        std::int64_t size;
        std::string year;
    } cases[] = {
        {"1" + seventeenSeparators, true, true, 0, ""}, // the size field holds nothing
        {"0\xFF 12 \xFF" + std::string(15, '\xFF') + "2001", true, false, 12, "2001"},
        {"", false, false, 0, ""},
        {"1", false, true, 0, ""},
        {"1\xFF"
         "77",
         false, true, 77, ""},
        {"1" + seventeenSeparators +
             "19\xFF"
             "99",
         false, true, 0,
         "19\xCB\x99"
         "99"},
        {"\xFF\xFF\xFF", false, false, 0, ""},
    };
    for (const auto& c : cases) {
        CdItem item;
        EXPECT_EQ(ParseCdItem(c.bytes, item), c.wellFormed) << c.bytes.size();
        EXPECT_EQ(item.isFile, c.isFile) << c.bytes.size();
        EXPECT_EQ(item.size, c.size) << c.bytes.size();
        EXPECT_EQ(item.mp3.Year, c.year) << c.bytes.size();
    }
}

TEST(ParseCdItem, SplitsFieldsOfEveryLength) {
    // Fields of 0 to 19 bytes, so separators fall at every offset of the eight bytes the
    // splitter tests at once; the bytes around them are those next to the separator's value.
    const std::string filler("\xFE\x7F\x80\x00\xFD"
                             "a\x01",
                             7);
    for (std::size_t length = 0; length < 20; ++length) {
        std::vector<std::string> texts;
        std::string bytes = "1\xFF"
                            "42";
        for (std::size_t field = 0; field < kTextFieldCount; ++field) {
            std::string text;
            for (std::size_t i = 0; i < length; ++i) {
                // Offsetting by the field number gives each field different bytes, so a field
                // landing in the wrong place is caught.
                text += filler[(i + field) % filler.size()];
            }
            bytes += '\xFF' + text;
            texts.push_back(text);
        }
        StoredItem item;
        ASSERT_TRUE(SplitCdItem(bytes, item)) << length;
        EXPECT_EQ(item.size, 42u);
        for (std::size_t field = 0; field < kTextFieldCount; ++field) {
            EXPECT_EQ(item.texts[field], texts[field]) << length << " " << field;
        }
    }
}

TEST(ParseCdItem, SizeIsAWholeNumberOfBytes) {
    const struct {
        const char* field;
        std::int64_t size;
    } cases[] = {
        {"5368709120", 5368709120},
        {" 12 Songs", 12},
        {"12.7", 12},
        {"-5", 0},
        {"1e30", INT64_MAX},
        {"", 0},
        {"1e999", 0},
        {"9223372036854775807", INT64_MAX},
    };
    for (const auto& c : cases) {
        CdItem item;
        // The file flag and the size field plus 16 separators make a full record of 18 fields.
        EXPECT_TRUE(ParseCdItem("1\xFF"s + c.field + std::string(16, '\xFF'), item)) << c.field;
        EXPECT_EQ(item.size, c.size) << c.field;
    }
}

} // namespace
} // namespace kartotex
