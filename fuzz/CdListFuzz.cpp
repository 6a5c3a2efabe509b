// The list file: any bytes parse into entries up to the first damage, sort, and are found again
// by name; reading the same bytes from a file gives the sorted entries.

#include "FuzzSupport.h"

#include "core/base/TextRules.h"
#include "core/store/CdList.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace kartotex;
using kartotex::fuzz::Require;

namespace {

// Keeps entry order, so comparing two results checks order as well as content; the target sorts
// copies where only content counts.
std::vector<std::string> Names(const std::vector<CdEntry>& entries) {
    std::vector<std::string> names;
    for (const CdEntry& entry : entries) {
        names.push_back(entry.name);
    }
    return names;
}

// Accepts any number from 0 up and the one negative value kNotWholeNumber; any other negative
// breaks the check.
bool NumberFromFile(std::int64_t number) {
    return number == kNotWholeNumber || number >= 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const CdListReadResult parsed = ParseCdList(fuzz::Bytes(data, size));
    Require(parsed.state == StoredFileState::Sound || parsed.state == StoredFileState::Damaged,
            "parsing bytes finds them sound or damaged, never missing or unreadable");
    for (const CdEntry& entry : parsed.entries) {
        Require(NumberFromFile(entry.position) && NumberFromFile(entry.length) &&
                    NumberFromFile(entry.itemCount),
                "a list number is a whole number from 0 up or kNotWholeNumber");
        Require(entry.name.find_first_of("\r\n") == std::string::npos, "a record name is one line");
    }

    // Sorting a copy leaves parsed.entries in file order for the comparison below.
    std::vector<CdEntry> sorted = parsed.entries;
    SortCdList(sorted);
    std::vector<std::string> before = Names(parsed.entries);
    std::vector<std::string> after = Names(sorted);
    // Sorting both name lists compares only what they hold: an entry dropped or doubled by
    // SortCdList fails, a new order does not.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    Require(before == after, "sorting keeps every entry");
    for (const CdEntry& entry : sorted) {
        // FindCdEntry may return another entry whose name differs only in case, so the check
        // compares names ignoring case rather than indices.
        const std::size_t found = FindCdEntry(sorted, entry.name);
        Require(found < sorted.size() && EqualsIgnoringCase(sorted[found].name, entry.name),
                "every listed name is found");
    }

    // The same bytes go through ReadCdList from disk, whose state and names must match the
    // in-memory parse after SortCdList.
    const std::filesystem::path listFile = fuzz::ScratchFolder() / "cdlist.idx";
    fuzz::WriteFile(listFile, fuzz::Bytes(data, size));
    const CdListReadResult read = ReadCdList(listFile);
    Require(read.state == parsed.state && Names(read.entries) == Names(sorted),
            "reading the file gives the parsed entries, sorted");
    return 0;
}
