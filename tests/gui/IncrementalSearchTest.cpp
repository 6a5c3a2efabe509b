/*
 * Checks IncrementalSearch::Step, which takes the typed text, an entry count and a function giving
 * each entry's text, and returns the index to select or nothing. Each case feeds a sequence of
 * texts to one search object, so every step depends on the hit and the text length left by the
 * step before. As the cases trace it, a hit is an entry holding the text with letter case ignored.
 * A text at least as long as the last is searched from the current hit onward, and a shorter one
 * from the first entry. A text found nowhere selects the first entry, and Restart sends the next
 * search back to entry 0.
 */
#include "gui/shared/IncrementalSearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kartotex {
namespace {

// One typed text and the entry index the search must return after it.
struct Typed {
    const char* text;
    int selected; // 0-based; -1 for nothing
};

// A named list of entries and the texts typed into one search, in order.
struct SequenceCase {
    const char* name;
    std::vector<std::string> entries;
    std::vector<Typed> steps;
};

class IncrementalSearchTest : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(IncrementalSearchTest, SelectsAfterEachChange) {
    const SequenceCase& c = GetParam();
    IncrementalSearch search;
    // One search object serves every step, so each expected index depends on where the previous
    // step left the hit.
    for (const Typed& step : c.steps) {
        // Entries are read only through this callback, by index, below the count passed in.
        const auto selected = search.Step(QString::fromUtf8(step.text), c.entries.size(),
                                          [&c](std::size_t entry) { return c.entries.at(entry); });
        // An empty result is mapped to -1 so it compares with the case's expected value.
        EXPECT_EQ(selected ? static_cast<int>(*selected) : -1, step.selected)
            << c.name << ", typed " << step.text;
    }
}

// Traced on the first case: "r" hits readme.txt (1); the longer "re" still holds there; "rep" goes
// past readme.txt to Report.doc (2), letter case ignored; the shorter "re" starts from the first
// entry and finds readme.txt again. In the second case "a" is as long as "x", so it is searched
// from "xa" (1) and never reaches back to "ab" (0).
INSTANTIATE_TEST_SUITE_P(
    Sequences, IncrementalSearchTest,
    ::testing::Values(
        SequenceCase{"typing on keeps the hit, then moves on",
                     {"..", "readme.txt", "Report.doc"},
                     {{"r", 1}, {"re", 1}, {"rep", 2}, {"re", 1}}},
        SequenceCase{"typing on never goes back to an earlier entry",
                     {"ab", "xa", "abx"},
                     {{"x", 1}, {"xa", 1}, {"x", 1}, {"a", 1}, {"ab", 2}}},
        SequenceCase{"no hit selects the first entry and starts there next",
                     {"alfa", "beta", "gama"},
                     {{"g", 2}, {"gz", 0}, {"gza", 0}, {"a", 0}}},
        SequenceCase{"letter case ignored, Czech letters too",
                     {"dům", "ČAJ.txt", "Úterý"},
                     {{"čaj", 1}, {"ÚT", 2}, {"DŮ", 0}}},
        SequenceCase{"the up entry is searched like any other",
                     {"..", "a.txt"},
                     {{".", 0}, {"..", 0}, {"t", 1}}},
        SequenceCase{"an empty text holds in every non-empty text", {"", "b"}, {{"b", 1}, {"", 1}}},
        SequenceCase{"an empty list selects nothing", {}, {{"a", -1}, {"", -1}}}),
    [](const ::testing::TestParamInfo<SequenceCase>& info) {
        // Test names must be identifiers, so the case index is used instead of its description.
        return "Case" + std::to_string(info.index);
    });

// A text of the same length is typed on from the hit, unless the search was restarted.
TEST(IncrementalSearchRestartTest, RestartSearchesFromTheFirstEntryAgain) {
    const std::vector<std::string> entries = {"b", "a", "ab"};
    const auto textOf = [&entries](std::size_t entry) { return entries.at(entry); };
    // Without Restart, "b" is as long as "a" and is searched from the hit at 1, reaching "ab" at
    // 2; after Restart it starts at entry 0 and finds "b" itself.
    for (const bool restart : {false, true}) {
        IncrementalSearch search;
        EXPECT_EQ(search.Step(QStringLiteral("a"), entries.size(), textOf), 1U);
        if (restart) {
            search.Restart();
        }
        EXPECT_EQ(search.Step(QStringLiteral("b"), entries.size(), textOf), restart ? 0U : 2U);
    }
}

// A list rebuilt shorter than where the last hit stood.
TEST(IncrementalSearchRestartTest, AShorterListIsSearchedFromItsFirstEntry) {
    const std::vector<std::string> entries = {"ab", "x", "a"};
    const auto textOf = [&entries](std::size_t entry) { return entries.at(entry); };
    IncrementalSearch search;
    EXPECT_EQ(search.Step(QStringLiteral("x"), entries.size(), textOf), 1U);
    // After the hit at entry 1 the count drops to 1; "xa" is not in entry 0, the only one left, so
    // the first entry is returned.
    EXPECT_EQ(search.Step(QStringLiteral("xa"), 1, textOf), 0U);
}

} // namespace
} // namespace kartotex
