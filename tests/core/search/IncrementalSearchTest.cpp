/*
 * Tests IncrementalSearch::Step. It takes the field's current text, the entry count and a function
 * giving an entry's text, and returns the position to select, or nothing for an empty list. The
 * object keeps its last hit between calls, so each case replays a typing sequence on a fresh
 * object. StartAtFirst makes the next step search from the top.
 */
#include "core/search/IncrementalSearch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kartotex {
namespace {

struct TypingCase {
    const char* what;
    std::vector<std::string> entries;
    // The field's text after each change, and the position each change selects.
    std::vector<std::string> texts;
    std::vector<std::optional<std::size_t>> selected;
};

TEST(IncrementalSearchTest, TypingSequencesSelectTheFirstHolderFromTheCurrentHit) {
    // In the last case "x" hits 1 ("xa"), and "xa" stays on 1. Shortening back to "x" restarts at
    // 0 and reaches 1 again. "a" is as long as "x", so it goes on from 1, which holds it. "ab"
    // then moves to 2, never back to 0.
    const TypingCase cases[] = {
        {"typing on keeps a hit that still holds the text, then moves on",
         {"..", "readme.txt", "Report.doc"},
         {"r", "re", "rep"},
         {1, 1, 2}},
        {"a shorter text searches again from the first entry",
         {"..", "readme.txt", "Report.doc"},
         {"r", "re", "rep", "re"},
         {1, 1, 2, 1}},
        {"a text no entry holds selects the first entry",
         {"readme.txt", "Report.doc"},
         {"q", "qx"},
         {0, 0}},
        {"the up entry is searched like any other", {"..", "a.txt"}, {".", ".t"}, {0, 1}},
        {"a new text as long as the old one goes on from the hit, not from the top",
         {"b", "a", "bb"},
         {"a", "b"},
         {1, 2}},
        {"lengths count characters, not bytes", {"b", "á", "bb"}, {"á", "b"}, {1, 2}},
        {"letter case is ignored, Czech letters too", {"x", "ŘEKA.mp3"}, {"ř", "řek"}, {1, 1}},
        {"an empty text is held by every entry but an empty one", {"", "a"}, {"a", ""}, {1, 1}},
        {"an empty list selects nothing", {}, {"a", ""}, {std::nullopt, std::nullopt}},
        {"typing on never goes back to an earlier entry",
         {"ab", "xa", "abx"},
         {"x", "xa", "x", "a", "ab"},
         {1, 1, 1, 1, 2}},
    };
    for (const TypingCase& c : cases) {
        IncrementalSearch search;
        std::vector<std::optional<std::size_t>> selected;
        for (const std::string& text : c.texts) {
            // at() throws if a position reaches past the entry count, which would fail the case.
            selected.push_back(search.Step(text, c.entries.size(), [&](std::size_t position) {
                return std::string_view(c.entries.at(position));
            }));
        }
        EXPECT_EQ(selected, c.selected) << c.what;
    }
}

// The index rebuilt shorter than where the last hit stood.
TEST(IncrementalSearchTest, AShorterListIsSearchedFromItsFirstEntry) {
    // After "x" selects 1, the list shrinks to one entry, so hit 1 no longer exists. Entry 0 is
    // the only one left and does not hold "xa", yet it is still selected as the first entry.
    const std::vector<std::string> entries = {"ab", "x", "a"};
    const auto textOf = [&entries](std::size_t position) {
        return std::string_view(entries.at(position));
    };
    IncrementalSearch search;
    EXPECT_EQ(search.Step("x", entries.size(), textOf), 1u);
    EXPECT_EQ(search.Step("xa", 1, textOf), 0u);
}

// Repeating "b" keeps hit 0 in column1. Switching to column2 with "x", as long as "b", goes on
// from 0 and finds 1. Without StartAtFirst, "b" would go on from 1 and reach 2; after it the
// search begins again at 0, which holds "b".
TEST(IncrementalSearchTest, StartAtFirstSearchesFromTheTopWithTheSameText) {
    const std::vector<std::string> column1 = {"ab", "b", "b"};
    const std::vector<std::string> column2 = {"b", "x", "b"};
    IncrementalSearch search;
    const auto in = [](const std::vector<std::string>& entries) {
        return [&entries](std::size_t position) { return std::string_view(entries[position]); };
    };
    ASSERT_EQ(search.Step("b", 3, in(column1)), 0u);
    ASSERT_EQ(search.Step("b", 3, in(column1)), 0u);
    EXPECT_EQ(search.Step("x", 3, in(column2)), 1u);
    search.StartAtFirst();
    EXPECT_EQ(search.Step("b", 3, in(column2)), 0u);
}

} // namespace
} // namespace kartotex
