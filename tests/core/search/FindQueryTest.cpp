/*
 * Tests ItemMatcher, the rule behind find queries, on an item in an ItemTable and on the same item
 * written with WriteCdItem and split back into stored fields. The in-memory path and the data-file
 * path must therefore agree case by case. It also checks lowering of code-page bytes against
 * decoding first and then lowering, and it checks how FindNextHit walks a table.
 */
#include "core/search/FindQuery.h"
#include "core/base/Cp1250.h"
#include "core/base/TextRules.h"
#include "core/search/RecordSearch.h"
#include "core/store/CdItemFormat.h"
#include "support/CatalogueBuilder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace kartotex {
namespace {

struct MatchCase {
    const char* label;
    FindQuery query;
    const char* name;
    const char* comment;
    const char* title;
    const char* genre;
    bool hit;
};

// The display text is set to "renamed" so a case can show that it is never searched. The year is
// fixed so a query for it can show that years are ignored.
CdItem ItemOf(const MatchCase& c) {
    CdItem item = MakeItem(3, c.name, "/cd/", true, "x 0", "4");
    item.displayText = "renamed";
    item.comment = c.comment;
    item.mp3.Title = c.title;
    item.mp3.Genre = c.genre;
    item.mp3.Year = "1999";
    return item;
}

FindQuery Names(const char* text, bool whole = false, bool comments = true) {
    return {text, whole, comments, FindTarget::NamesAndComments};
}

FindQuery Mp3(const char* text, FindTarget target, bool whole = false) {
    return {text, whole, true, target};
}

// An empty text hits any named item, but as a whole field it hits only an empty field. For MP3
// targets an empty tag is hit only by the whole-field form. The "all" MP3 target covers the title
// but never the genre or the year.
const MatchCase kCases[] = {
    {"contained, case ignored", Names("song"), "MySong.mp3", "-", "", "", true},
    {"whole field only", Names("song", true), "MySong.mp3", "-", "", "", false},
    {"whole field in any case", Names("song", true), "SONG", "-", "", "", true},
    {"Czech capitals lowered", Names("čeřů"), "ČEŘŮ.txt", "-", "", "", true},
    {"Czech small text finds capitals", Names("ŽLUŤ"), "žluťoučký", "-", "", "", true},
    {"display text is not searched", Names("renamed"), "a.txt", "-", "", "", false},
    {"comment searched", Names("live"), "a.txt", "Live in Praha", "", "", true},
    {"comment not searched", Names("live", false, false), "a.txt", "Live", "", "", false},
    {"dash finds an item without comment", Names("-", true), "a.txt", "-", "", "", true},
    {"empty text finds a named item", Names(""), "a.txt", "", "", "", true},
    {"empty text, whole field: empty comment", Names("", true), "a.txt", "", "", "", true},
    {"empty text, whole field: nothing empty", Names("", true), "a.txt", "x", "", "", false},
    {"mp3 all: title", Mp3("hey", FindTarget::Mp3All), "a.mp3", "-", "Hey Jude", "", true},
    {"mp3 all: never genre", Mp3("rock", FindTarget::Mp3All), "a.mp3", "-", "", "Rock", false},
    {"mp3 all: never year", Mp3("1999", FindTarget::Mp3All), "a.mp3", "-", "", "", false},
    {"mp3 artist is not the title", Mp3("jude", FindTarget::Mp3Artist), "a.mp3", "-", "Hey Jude",
     "", false},
    {"mp3 ignores names", Mp3("a.mp3", FindTarget::Mp3All), "a.mp3", "a.mp3", "", "", false},
    {"mp3 empty text on an empty tag", Mp3("", FindTarget::Mp3Title), "a", "-", "", "", false},
    {"mp3 empty whole text on an empty tag", Mp3("", FindTarget::Mp3Title, true), "a", "-", "", "",
     true},
    {"a letter the code page lacks", Names("ひ"), "aひb", "-", "", "", true},
};

class MatchingRule : public ::testing::TestWithParam<MatchCase> {};

// The record in memory and the data file follow one rule: both are tested on every case.
TEST_P(MatchingRule, HoldsInMemoryAndInTheDataFile) {
    const MatchCase& c = GetParam();
    const CdItem item = ItemOf(c);
    const ItemMatcher matcher(c.query);
    const ItemTable table = TableOf({item});
    EXPECT_EQ(matcher.Matches(table[0]), c.hit) << "in memory";

    std::string bytes;
    WriteCdItem(bytes, item);
    // The trailing byte WriteCdItem adds after the item is removed before the bytes go to
    // SplitCdItem.
    bytes.pop_back();
    StoredItem stored;
    ASSERT_TRUE(SplitCdItem(bytes, stored));
    // Texts the code page cannot hold exactly, as in the "ひ" case, are only required to fail on
    // stored data.
    if (Cp1250FieldHoldsExactly(c.name) && Cp1250FieldHoldsExactly(c.query.text)) {
        EXPECT_EQ(matcher.MatchesStored(stored), c.hit) << "stored";
    } else {
        // The stored name became "?"s: it cannot be told from other such names.
        EXPECT_FALSE(matcher.MatchesStored(stored)) << "stored";
    }
}

// Test names may hold only letters, digits and underscores, so each other character of the label
// becomes '_'.
INSTANTIATE_TEST_SUITE_P(Cases, MatchingRule, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.label; *p != '\0'; ++p) {
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    }
    return name;
});

// Each of the 256 bytes must lower to the same character that decoding the byte and then lowering
// the text gives. This keeps the stored search and the in-memory search folding case alike.
TEST(Cp1250Lowering, AgreesWithLowerCaseForEveryByte) {
    for (int byte = 0; byte < 256; ++byte) {
        const char original = static_cast<char>(byte);
        char lowered = 0;
        LowerCp1250({&original, 1}, &lowered);
        const std::string expected = LowerCase(DecodeCp1250({&original, 1}));
        EXPECT_EQ(DecodeCp1250({&lowered, 1}), expected) << "byte " << byte;
    }
}

// Row 2 is blanked, so a search starting at 2 passes over it and over "other" to reach row 4,
// "mysong". Starting at 5, past the last row, finds nothing.
TEST(FindNextHit, GoesOnFromTheRowPassingOverDeletedRows) {
    ItemTable table = TableOf({MakeItem(0, "/cd/", "/cd/", false, "", ""),
                               MakeItem(1, "song.mp3", "/cd/", true, "x 0", "4"),
                               MakeItem(2, "Song.txt", "/cd/", true, "x 0", "4"),
                               MakeItem(3, "other", "/cd/", true, "x 0", "4"),
                               MakeItem(4, "mysong", "/cd/", true, "x 0", "4")});
    table.BlankRow(2);
    const ItemMatcher matcher(Names("song", false, false));
    EXPECT_EQ(FindNextHit(table, matcher, 0), 1u);
    EXPECT_EQ(FindNextHit(table, matcher, 2), 4u);
    EXPECT_EQ(FindNextHit(table, matcher, 5), std::nullopt);
    EXPECT_EQ(FindNextHit(table, ItemMatcher(Names("nothing")), 0), std::nullopt);
}

} // namespace
} // namespace kartotex
