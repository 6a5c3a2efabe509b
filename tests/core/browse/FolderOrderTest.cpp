/*
 * Tests two orderings. DateOrderValue turns "day.month.year" text, with an optional "h:mm:ss"
 * time, into a number that orders like the moment, and gives -1 for any other text.
 * FolderListOrder returns the positions of folder entries sorted by a column. ".." always stays
 * first and folders always stay ahead of files. Each group is sorted by the column in the chosen
 * direction, and ties fall back to the comparator passed in. Entries that compare equal under
 * everything keep their original order in both directions.
 */
#include "core/browse/FolderOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kartotex {
namespace {

// The ".." text alone marks an entry as the way up. Size and date default to 0 and empty for
// entries that need neither.
FolderEntry Entry(const std::string& text, bool isFile, std::int64_t bytes = 0,
                  const std::string& modified = "") {
    FolderEntry entry;
    entry.text = text;
    entry.isFile = isFile;
    entry.isUp = text == "..";
    entry.bytes = bytes;
    entry.modified = modified;
    return entry;
}

// The comparator compares texts as bytes, so "Nine" and "Ten" sort before lower-case names. The
// positions returned are mapped back to texts to keep the expected lists readable.
std::vector<std::string> Sorted(const std::vector<FolderEntry>& entries, FolderColumn column,
                                bool descending) {
    const auto byText = [&](std::size_t a, std::size_t b) {
        return entries[a].text < entries[b].text;
    };
    std::vector<std::string> texts;
    for (const std::size_t position : FolderListOrder(entries, column, descending, byText)) {
        texts.push_back(entries[position].text);
    }
    return texts;
}

TEST(DateOrderValue, OrdersLikeTheMomentsAndRefusesOtherTexts) {
    // Each text names a later moment than the one before it.
    const std::vector<std::string> ascending = {
        "31.12.1999 23:59:59", "1.1.2000",  "1.1.2000 00:00:01", "9.1.2026",
        "10.1.2026",           "31.1.2026", "1.2.2026 1:02:03",  "13.12.2026 02:04:05"};
    // Each neighbour must compare strictly below the next. This covers days and months with and
    // without a leading zero, and a date with no time against the same date one second later.
    for (std::size_t i = 1; i < ascending.size(); ++i) {
        EXPECT_LT(DateOrderValue(ascending[i - 1]), DateOrderValue(ascending[i]))
            << ascending[i - 1] << " / " << ascending[i];
    }
    // This earliest date is at least 0, which keeps -1 apart as the mark for text that cannot be
    // read.
    EXPECT_GE(DateOrderValue("1.1.1970"), 0);
    // Unreadable inputs include empty or blank text, too few or too many date parts, a time
    // without seconds, a five-digit year, and a time with four parts.
    for (const char* unreadable : {"", "   ", "x", "1.2", "1.2.3.4", "1.2.2026 10:00", "1.2.20260",
                                   "1.2.2026 01:02:03:04"}) {
        EXPECT_EQ(DateOrderValue(unreadable), -1) << unreadable;
    }
}

class FolderListOrderTest : public ::testing::Test {
  protected:
    // Sizes and dates chosen so that text order and value order differ (9 / 10, 9.1. / 10.1.).
    std::vector<FolderEntry> entries = {Entry("b.txt", true, 10, "10.1.2026"),
                                        Entry("Ten", false, 10, "9.1.2026 12:00:00"),
                                        Entry("..", false),
                                        Entry("a.txt", true, 9, "9.1.2026"),
                                        Entry("c.txt", true, 100, ""),
                                        Entry("Nine", false, 9, "10.1.2026"),
                                        Entry("d.txt", true, 10, "1.1.2027")};
};

TEST_F(FolderListOrderTest, SortsEachGroupByTheColumnWithUpAndFoldersFirst) {
    struct Case {
        FolderColumn column;
        bool descending;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {FolderColumn::Name, false, {"..", "Nine", "Ten", "a.txt", "b.txt", "c.txt", "d.txt"}},
        {FolderColumn::Name, true, {"..", "Ten", "Nine", "d.txt", "c.txt", "b.txt", "a.txt"}},
        // Equal sizes fall back to the name.
        {FolderColumn::Size, false, {"..", "Nine", "Ten", "a.txt", "b.txt", "d.txt", "c.txt"}},
        {FolderColumn::Size, true, {"..", "Ten", "Nine", "c.txt", "d.txt", "b.txt", "a.txt"}},
        // An empty date comes first.
        {FolderColumn::Modified, false, {"..", "Ten", "Nine", "c.txt", "a.txt", "b.txt", "d.txt"}},
        {FolderColumn::Modified, true, {"..", "Nine", "Ten", "d.txt", "b.txt", "a.txt", "c.txt"}},
        // No entry has a created date: the name decides.
        {FolderColumn::Created, false, {"..", "Nine", "Ten", "a.txt", "b.txt", "c.txt", "d.txt"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sorted(entries, c.column, c.descending), c.expected)
            << "column " << static_cast<int>(c.column) << (c.descending ? " descending" : "");
    }
}

TEST_F(FolderListOrderTest, KeepsEntriesEqualInEverythingAsTheyStood) {
    entries = {Entry("x", true, 1), Entry("x", true, 1), Entry("x", true, 1)};
    // The comparator never orders two entries, so only the sort's stability decides the result.
    // Descending must not reverse entries that are equal.
    const auto same = [](std::size_t, std::size_t) { return false; };
    EXPECT_EQ(FolderListOrder(entries, FolderColumn::Size, false, same),
              (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(FolderListOrder(entries, FolderColumn::Size, true, same),
              (std::vector<std::size_t>{0, 1, 2}));
}

} // namespace
} // namespace kartotex
