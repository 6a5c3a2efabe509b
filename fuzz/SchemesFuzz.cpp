// schemes.idx: any file reads into filters whose names and entries account for its lines, the
// scan filter keeps every name that ends with one of its entries, and writing the lines back
// and reading them again changes nothing.

#include "FuzzSupport.h"

#include "core/scan/Schemes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using namespace kartotex;
using kartotex::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path file = fuzz::ScratchFolder() / kSchemesFileName;
    fuzz::WriteFile(file, fuzz::Bytes(data, size));
    const SchemesRead read = ReadSchemes(file);
    // The file was just written, so any error number here is a failure to read, not an absent
    // file.
    Require(read.errorNumber == 0, "an existing file is read");

    const std::vector<std::string> names = SchemeNames(read.lines);
    std::size_t entryCount = 0;
    for (std::size_t index = 0; index < names.size(); ++index) {
        const std::vector<std::string> entries = SchemeEntries(read.lines, index);
        entryCount += entries.size();
        std::vector<std::string> sorted = SortedSchemeEntries(entries);
        // Comparing both ranges by count means an entry given twice must also appear twice after
        // sorting.
        Require(std::is_permutation(sorted.begin(), sorted.end(), entries.begin(), entries.end()),
                "sorting keeps every entry");
        const ScanFilter filter(entries);
        for (const std::string& entry : entries) {
            // Prefixing "name" shows that the filter matches names by their ending, not only names
            // equal to an entry.
            Require(filter.Passes(entry) && filter.Passes("name" + entry),
                    "a name that ends with an entry passes");
            // Whether entry + "x" passes is not fixed, since another entry may be a suffix of it;
            // only the agreement of both forms is required.
            Require(PassesFilter(entries, entry + "x") == filter.Passes(entry + "x"),
                    "both forms of the filter agree");
        }
        Require(SchemeNames(WithoutScheme(read.lines, index)).size() + 1 == names.size(),
                "deleting a filter removes one name");
    }
    // A bound rather than an equality: lines that are neither a name nor an entry are allowed.
    Require(names.size() + entryCount <= read.lines.size(), "names and entries are lines");
    // names.size() is one past the last filter's index.
    Require(SchemeEntries(read.lines, names.size()).empty(), "a filter past the last has none");

    Require(WriteSchemes(file, read.lines) == 0, "the file is written back");
    const SchemesRead again = ReadSchemes(file);
    // Lines as read are compared, so the rewritten file may differ from the fuzzed bytes as long
    // as it reads back to the same lines.
    Require(again.errorNumber == 0 && again.lines == read.lines,
            "lines written back read back byte for byte");
    return 0;
}
