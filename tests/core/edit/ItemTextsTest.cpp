/*
 * Checks the two text edits of an item: RenameItem changes only the display text, even to an empty
 * one, and StoreComment stores a comment of up to 2000 characters, turns an empty one into "-" and
 * reports the outcome with the length it counted.
 */
#include "core/edit/ItemTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace kartotex {
namespace {

// A root "x 0" and one file "x 1" whose comment starts as "-", so a refused comment shows as that
// "-" kept.
Record OneFileRecord() {
    Record record;
    CdItem root;
    root.key = "x 0";
    record.AddItem(root);
    CdItem file;
    file.key = "x 1";
    file.parentKey = "x 0";
    file.relationship = kLastChild;
    file.isFile = true;
    file.actualName = file.displayText = "a.txt";
    file.comment = "-";
    record.AddItem(file);
    return record;
}

std::string Repeat(const std::string& piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

TEST(RenameItemTest, ChangesOnlyTheDisplayText) {
    Record r = OneFileRecord();
    EXPECT_TRUE(RenameItem(r, "x 1", ""));
    EXPECT_EQ(r.items[1].displayText(), "");
    EXPECT_EQ(r.items[1].actualName(), "a.txt");
    EXPECT_FALSE(RenameItem(r, "x 7", "b"));
}

// The limit counts characters, not bytes: 2000 "č" take 4000 bytes yet are stored, while 1999 "ř"
// plus CR and LF count 2001 and are refused.
TEST(StoreCommentTest, LengthLimitCountsCharacters) {
    struct Case {
        std::string comment;
        CommentStore outcome;
        std::size_t length;
    } cases[] = {
        {Repeat("a", 2000), CommentStore::Stored, 2000},
        {Repeat("č", 2000), CommentStore::Stored, 2000}, // two bytes each in memory
        {Repeat("a", 2001), CommentStore::TooLong, 2001},
        {Repeat("ř", 1999) + "\r\n", CommentStore::TooLong, 2001},
    };
    for (const Case& c : cases) {
        Record r = OneFileRecord();
        const CommentStoreResult result = StoreComment(r, "x 1", c.comment);
        EXPECT_EQ(result.outcome, c.outcome) << c.length;
        EXPECT_EQ(result.length, c.length);
        EXPECT_EQ(r.items[1].comment(), c.outcome == CommentStore::Stored ? c.comment : "-");
    }
    EXPECT_EQ(CommentTooLongMessage(2001),
              "Komentář je příliš dlouhý... (maximálně 2000 znaků, nyní je 2001). ");
}

TEST(StoreCommentTest, EmptyStoresDashAndUnknownKeyStoresNothing) {
    Record r = OneFileRecord();
    // A comment other than "-" is set first, so storing "" visibly replaces it.
    r.items.SetComment(1, "old");
    CommentStoreResult result = StoreComment(r, "x 1", "");
    EXPECT_EQ(result.outcome, CommentStore::Stored);
    EXPECT_EQ(result.text, "-");
    EXPECT_EQ(r.items[1].comment(), "-");
    result = StoreComment(r, "x 5", "new");
    EXPECT_EQ(result.outcome, CommentStore::NoItem);
    EXPECT_EQ(r.items[1].comment(), "-");
}

} // namespace
} // namespace kartotex
