/*
 * Tests FindScanFilter against a scheme file where "#" lines start named sections and the lines
 * that follow are that section's entries. A name matched without regard to case, accented letters
 * included, returns the section's entries. An unknown name or a section with no entries fails with
 * its own message, and a path that cannot be read fails with the program's error prefix.
 */
#include "core/app/ScanFilters.h"
#include "core/app/Messages.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace kartotex {
namespace {

TEST(FindScanFilter, FindsAFilterByItsNameIgnoringCase) {
    test::TempFolder home;
    const auto schemes = home.path() / "schemes.idx";
    // Windows-1250 bytes: "Prázdný".
    test::WriteFile(schemes, "#Hudba\r\nmp3\r\nWAV\r\nflac\r\n#Pr\xE1zdn\xFD\r\n");
    // Each case gives the expected ok flag, entries and message; for "hudba" the entries must come
    // in the order shown, not in the order of the file.
    const struct {
        const char* name;
        bool ok;
        std::vector<std::string> entries;
        std::string message;
    } cases[] = {
        {"hudba", true, {"flac", "mp3", "WAV"}, ""},
        {"Filmy", false, {}, messages::FilterNotFound("Filmy")},
        {"prázdný", false, {}, messages::kNoFilterEntries},
    };
    for (const auto& c : cases) {
        const FilterChoice filter = FindScanFilter(schemes, c.name);
        EXPECT_EQ(filter.outcome.ok, c.ok) << c.name;
        EXPECT_EQ(filter.entries, c.entries) << c.name;
        EXPECT_EQ(filter.outcome.message, c.message) << c.name;
    }
}

TEST(FindScanFilter, AnUnreadableFileIsAnErrorNumber) {
    test::TempFolder home;
    const auto schemes = home.path() / "schemes.idx";
    // A folder in place of the scheme file makes the read fail, so the error path is taken instead
    // of the not-found message.
    std::filesystem::create_directory(schemes);
    const FilterChoice filter = FindScanFilter(schemes, "Hudba");
    EXPECT_FALSE(filter.outcome.ok);
    EXPECT_EQ(filter.outcome.message.rfind("Chyba progrmu... ( ", 0), 0u) << filter.outcome.message;
}

} // namespace
} // namespace kartotex
