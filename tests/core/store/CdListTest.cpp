#include "core/store/CdList.h"
#include "core/base/TextRules.h"
#include "core/base/Utf8.h"
#include "core/store/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace kartotex {
namespace {

using namespace std::string_literals;

std::vector<CdEntry> EntriesNamed(const std::vector<std::string>& names) {
    std::vector<CdEntry> entries;
    for (std::size_t i = 0; i < names.size(); ++i) {
        entries.push_back({names[i], static_cast<std::int64_t>(i + 1), 0, 0});
    }
    return entries;
}

std::vector<std::string> NamesOf(const std::vector<CdEntry>& entries) {
    std::vector<std::string> names;
    for (const CdEntry& entry : entries) {
        names.push_back(entry.name);
    }
    return names;
}

std::vector<std::string> Sorted(const std::vector<std::string>& names) {
    std::vector<CdEntry> entries = EntriesNamed(names);
    SortCdList(entries);
    return NamesOf(entries);
}

// The exchange passes over the record list, written out as plainly as they read: the reference
// that the fast sort must match.
bool GreaterByCodePoints(const std::string& a, const std::string& b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t ca = NextCodePoint(a, i);
        const char32_t cb = NextCodePoint(b, j);
        if (ca != cb) {
            return ca > cb;
        }
    }
    return i < a.size();
}

void ReferenceSort(std::vector<CdEntry>& rows) {
    const int count = static_cast<int>(rows.size());
    for (int limit = count - 2; limit >= 0; --limit) {
        for (int i = 0; i <= limit; ++i) {
            CdEntry& a = rows[static_cast<std::size_t>(i)];
            CdEntry& b = rows[static_cast<std::size_t>(i) + 1];
            const double va = LeadingNumber(a.name);
            const double vb = LeadingNumber(b.name);
            bool exchange = false;
            if (va > 0 && vb > 0) {
                exchange = vb < va;
            } else {
                exchange = (va == 0 && vb > 0) || GreaterByCodePoints(a.name, b.name);
            }
            if (exchange) {
                std::swap(a, b);
            }
        }
    }
}

TEST(SortCdList, ListsNumberedNamesFirstThenByCodePoint) {
    const struct {
        std::vector<std::string> stored;
        std::vector<std::string> listed;
    } cases[] = {
        {{"10", "9", "Beta", "alfa", "2"}, {"2", "9", "10", "Beta", "alfa"}},
        {{"CD 9", "CD 10"}, {"CD 10", "CD 9"}},
        // Code points, not the bytes of the code page (there Š is 0x8A and Á 0xC1).
        {{"Šárka", "Ábel", "Zuzana", "žena", "éra"}, {"Zuzana", "Ábel", "éra", "Šárka", "žena"}},
        {{"Abcd", "Abc", "abc", "ABC"}, {"ABC", "Abc", "Abcd", "abc"}},
        {{"12 Songs", "2 Songs", "1 2 3", "50"}, {"2 Songs", "12 Songs", "50", "1 2 3"}},
        {{"2.5", "2", "1e2", "99", "3,5"}, {"2", "2.5", "3,5", "99", "1e2"}},
        // Equal numbers and equal names keep the order of the list file.
        {{"5 B", "5 A", "05", "x", "x"}, {"5 B", "5 A", "05", "x", "x"}},
        {{"Hudba", " 7 ", "\t3"}, {"\t3", " 7 ", "Hudba"}},
        {{}, {}},
        {{"jediný"}, {"jediný"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Sorted(c.stored), c.listed);
    }
    // Equal names stay in file order: their positions tell them apart.
    std::vector<CdEntry> same = EntriesNamed({"x", "5 B", "x", "5 B"});
    SortCdList(same);
    EXPECT_EQ(same[0].position, 2);
    EXPECT_EQ(same[1].position, 4);
    EXPECT_EQ(same[2].position, 1);
    EXPECT_EQ(same[3].position, 3);
}

TEST(SortCdList, GivesExactlyTheOrderOfTheExchangePasses) {
    // Pieces that make names with positive, zero and negative leading numbers, equal numbers,
    // prefixes of one another, Czech letters, and texts below the digits ("(", "-", " ", "0").
    const std::vector<std::string> pieces = {"1", "2", "9", "10", "0",  "-",  "+",  ".",  " ",
                                             "e", "a", "B", "č",  "Č",  "Š",  "á",  "(",  "x",
                                             "Z", "ž", "5", "ý",  "\t", "CD", "7 ", "-3", "1e"};
    // Names that begin with one of these make lists whose rule is a weak order: a digit from 1
    // or a letter.
    const std::vector<std::string> tameStarts = {"1", "2", "9", "10", "5", "a", "B",
                                                 "č", "Č", "Š", "á",  "x", "Z", "ž"};
    std::mt19937 random(20240611);
    for (int round = 0; round < 4000; ++round) {
        const bool tame = round % 2 == 0;
        const std::size_t count = random() % 40;
        std::vector<std::string> names;
        for (std::size_t i = 0; i < count; ++i) {
            std::string name = tame ? tameStarts[random() % tameStarts.size()] : "";
            const std::size_t length = random() % 4 + (tame ? 0 : 1);
            for (std::size_t p = 0; p < length; ++p) {
                name += pieces[random() % pieces.size()];
            }
            names.push_back(name);
        }
        std::vector<CdEntry> fast = EntriesNamed(names);
        std::vector<CdEntry> reference = fast;
        SortCdList(fast);
        ReferenceSort(reference);
        ASSERT_EQ(fast.size(), reference.size());
        for (std::size_t i = 0; i < fast.size(); ++i) {
            ASSERT_EQ(fast[i].position, reference[i].position) << "round " << round;
        }
    }
}

TEST(SortCdList, MatchesTheExchangePassesOnAwkwardNames) {
    // Names as users type them, with the awkward ones mixed in: parentheses and others below the
    // digits, names equal but for letter case, empty names, Czech letters, numbers read as 0 or
    // negative, and names of blanks that read as positive, in lists long enough for many groups.
    const std::vector<std::string> starts = {
        "(", "((", "",  "#",  "0",  "00", "-",  "-2", "+",   " 7",  "\t3", "1",     "2",
        "9", "10", "7", "12", "CD", "cd", "Cd", "č",  "Č",   "ž",   "Ž",   "Šárka", "šárka",
        "a", "A",  ")", "[",  ".",  ".5", "0x", "1e", "2.5", "éra", "Éra", "z"};
    const std::vector<std::string> tails = {"", "", "1", "2", ")", " ", "a", "A", "č", "(", "x"};
    std::mt19937 random(77);
    for (int round = 0; round < 1200; ++round) {
        // Some rounds draw from a few starts only, as a real list repeats its kinds of names.
        const std::size_t kinds = round % 3 == 0 ? starts.size() : random() % 6 + 2;
        std::vector<std::string> drawn;
        for (std::size_t k = 0; k < kinds; ++k) {
            drawn.push_back(starts[random() % starts.size()]);
        }
        const std::size_t count = random() % (round % 12 == 0 ? 200 : 60);
        std::vector<std::string> names;
        for (std::size_t i = 0; i < count; ++i) {
            names.push_back(drawn[random() % drawn.size()] + tails[random() % tails.size()] +
                            tails[random() % tails.size()]);
        }
        std::vector<CdEntry> fast = EntriesNamed(names);
        std::vector<CdEntry> reference = fast;
        SortCdList(fast);
        ReferenceSort(reference);
        ASSERT_EQ(fast.size(), reference.size());
        for (std::size_t i = 0; i < fast.size(); ++i) {
            ASSERT_EQ(fast[i].position, reference[i].position)
                << "round " << round << ", row " << i;
        }
    }
}

TEST(SortCdList, PutsParenthesisedNamesWhereThePassesDo) {
    // A name reading as 0 below the digits and a positive one swap whichever comes first, so the
    // passes reverse the pattern of the two kinds; each kind comes out in its own order. A name
    // above every positive one ends the list and changes the pattern.
    EXPECT_EQ(Sorted({"(b)", "5", "(a)", "3", "4"}),
              (std::vector<std::string>{"3", "4", "(a)", "5", "(b)"}));
    EXPECT_EQ(Sorted({"(b)", "5", "Hudba", "(a)", "3"}),
              (std::vector<std::string>{"3", "(a)", "(b)", "5", "Hudba"}));
}

TEST(ReadCdList, ReadsBothFormsOfNumberLines) {
    test::TempFolder folder;
    const auto file = folder.path() / "cdlist.idx";
    test::WriteFile(file, "Hudba\r\n 1 \r\n 120 \r\n 3 \r\n"
                          "\x8Akoda\r\n121\r\n40\r\n1\r\n"
                          "Filmy\r\n\t161  \r\n 0\r\n0 \r\n");
    const CdListReadResult list = ReadCdList(file);
    EXPECT_EQ(list.state, StoredFileState::Sound);
    ASSERT_EQ(list.entries.size(), 3u);
    EXPECT_EQ(list.entries[0].name, "Filmy");
    EXPECT_EQ(list.entries[0].position, 161);
    EXPECT_EQ(list.entries[1].name, "Hudba");
    EXPECT_EQ(list.entries[1].position, 1);
    EXPECT_EQ(list.entries[1].length, 120);
    EXPECT_EQ(list.entries[1].itemCount, 3);
    EXPECT_EQ(list.entries[2].name, "Škoda");
    EXPECT_EQ(list.entries[2].position, 121);
    EXPECT_EQ(list.entries[2].length, 40);
    EXPECT_EQ(list.entries[2].itemCount, 1);
}

TEST(ReadCdList, AMissingFileIsAnEmptyListAndIsNotCreated) {
    test::TempFolder folder;
    const auto file = folder.path() / "cdlist.idx";
    const CdListReadResult list = ReadCdList(file);
    EXPECT_EQ(list.state, StoredFileState::Missing);
    EXPECT_FALSE(list.Unusable());
    EXPECT_TRUE(list.entries.empty());
    EXPECT_FALSE(std::filesystem::exists(file)); // creating the files is start-up's job
}

TEST(ReadCdList, AFolderInPlaceOfTheFileIsUnreadable) {
    test::TempFolder folder;
    const auto file = folder.path() / "cdlist.idx";
    std::filesystem::create_directory(file);
    const CdListReadResult list = ReadCdList(file);
    EXPECT_EQ(list.state, StoredFileState::Unreadable);
    EXPECT_TRUE(list.Unusable());
}

TEST(ReadCdList, KeepsTheEntriesBeforeDamageAndLeavesTheFile) {
    const std::string good = "B\r\n 1 \r\n 10 \r\n 1 \r\nA\r\n 11 \r\n 5 \r\n 1 \r\n";
    const struct {
        std::string bytes;
        std::size_t kept;
        bool damaged;
    } cases[] = {
        {good, 2, false},
        {good.substr(0, good.size() - 2), 2, false}, // the last line end is missing only
        {good + "C\r\n", 2, true},
        {good + "C\r\n 16 \r\n", 2, true},
        {good + "C\r\n 16 \r\n 3 \r\n", 2, true},
        {good + "\r\n", 2, false}, // empty lines at the end are no damage
        {good + "\r\n\n\r\r\n", 2, false},
        {good + " \r\n", 2, true}, // a blank is not an empty line
        {good + "\r\nC\r\n 16 \r\n 3 \r\n 1 \r\n", 2, true},
        {"B\r\r\n 1 \r\r\n 10 \r\r\n 1 \r\r\n" + good, 3, false}, // CR CR LF ends one line
        {"B\r\n 1 \r\n ten \r\n 1 \r\n" + good, 0, true},
        {"B\r\n 1 \r\n 10 \r\n\r\n" + good, 0, true},
        {"B\r\n 1 \r\n 10 \r\n 1 \r\nC\r\n   \r\n 5 \r\n 1 \r\n" + good, 1, true},
        {"B\r\n-\r\n 10 \r\n 1 \r\n", 0, true},
        {"\xFF\xFE\x00\x01\r\r\n\n"s, 0, true},
    };
    for (const auto& c : cases) {
        test::TempFolder folder;
        const auto file = folder.path() / "cdlist.idx";
        test::WriteFile(file, c.bytes);
        const CdListReadResult list = ReadCdList(file);
        EXPECT_EQ(list.entries.size(), c.kept) << c.bytes;
        EXPECT_EQ(list.state == StoredFileState::Damaged, c.damaged) << c.bytes;
        EXPECT_EQ(test::FileBytes(file), c.bytes);
    }
}

TEST(ParseCdList, NumbersThatAreNotWholeAreMarkedNotDamage) {
    // Each line holds a digit, so the list reads on; the numbers describe no block.
    const CdListReadResult list = ParseCdList("B\r\n 1.5 \r\n -10 \r\n 1e30 \r\n"
                                              "A\r\n 0 \r\n 2.0 \r\n 9007199254740992 \r\n"
                                              "C\r\n18446744073709551615\r\n9.1e31\r\n1e999\r\n"
                                              "D\r\n 9223372036854775807 \r\n-1e30\r\nNaN 1\r\n");
    EXPECT_EQ(list.state, StoredFileState::Sound);
    ASSERT_EQ(list.entries.size(), 4u);
    for (const CdEntry& beyond : {list.entries[2], list.entries[3]}) {
        EXPECT_EQ(beyond.position, kNotWholeNumber) << beyond.name;
        EXPECT_EQ(beyond.length, kNotWholeNumber) << beyond.name;
    }
    EXPECT_EQ(list.entries[2].itemCount, 0); // out of range of a double: no number at all
    EXPECT_EQ(list.entries[3].itemCount, 0); // "NaN" is no number
    EXPECT_EQ(list.entries[0].position, kNotWholeNumber);
    EXPECT_EQ(list.entries[0].length, kNotWholeNumber);
    EXPECT_EQ(list.entries[0].itemCount, kNotWholeNumber);
    EXPECT_EQ(list.entries[1].position, 0);
    EXPECT_EQ(list.entries[1].length, 2);
    EXPECT_EQ(list.entries[1].itemCount, 9007199254740992);
}

TEST(ParseCdList, KeepsTheOrderOfTheFile) {
    const CdListReadResult list = ParseCdList("B\r\n 1 \r\n 10 \r\n 1 \r\nA\r\n11\r\n5\r\n1\r\n");
    ASSERT_EQ(list.entries.size(), 2u);
    EXPECT_EQ(list.entries[0].name, "B");
    EXPECT_EQ(list.entries[1].name, "A");
}

TEST(FindCdEntry, IgnoresLetterCase) {
    const std::vector<CdEntry> entries = EntriesNamed({"Hudba", "Žluté", "HUDBA"});
    EXPECT_EQ(FindCdEntry(entries, "hUDBA"), 0u);
    EXPECT_EQ(FindCdEntry(entries, "žluté"), 1u);
    EXPECT_EQ(FindCdEntry(entries, "Filmy"), 3u);
}

} // namespace
} // namespace kartotex
