#pragma once
// The scan filters of schemes.idx: named lists of name endings that decide which files a scan
// keeps. A line beginning with "#" starts a filter and names it; the lines after it, up to the
// next such line, are the filter's entries, exactly as the user typed them. Lines before the
// first header belong to no filter. Filters are numbered 0, 1, 2... in the order of their headers.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kartotex {

inline constexpr const char* kSchemesFileName = "schemes.idx";

// The lines of schemes.idx as stored (Windows-1250 bytes, without line ends). Rewrites work on
// the stored bytes, so every line they do not change is written back byte for byte.
using SchemeLines = std::vector<std::string>;

// The six built-in filters, written as the whole file when schemes.idx does not exist.
std::string BuiltInSchemesFile();

// The filter names in filter order. A name is shown up to its first comma.
std::vector<std::string> SchemeNames(const SchemeLines& lines);

// The entries of filter `index` in file order; none when there is no such filter.
std::vector<std::string> SchemeEntries(const SchemeLines& lines, std::size_t index);

// The entries in the order the filter list shows them: alphabetical, ignoring letter case;
// entries that differ only in case keep their file order.
std::vector<std::string> SortedSchemeEntries(std::vector<std::string> entries);

// The file without filter `index`: its header and all its entries.
SchemeLines WithoutScheme(SchemeLines lines, std::size_t index);

// The file with a new filter of that name at its end. Names are not checked for duplicates; an
// empty name changes nothing.
SchemeLines WithNewScheme(SchemeLines lines, std::string_view name);

enum class ExtensionAddOutcome {
    Added,
    AlreadyListed, // the filter already holds the entry, ignoring letter case
    Unchanged,     // nothing typed, or no such filter
};

struct ExtensionAdd {
    ExtensionAddOutcome outcome = ExtensionAddOutcome::Unchanged;
    SchemeLines lines;
};

// The file with `extension` as the first entry of filter `index`. An entry typed with a leading
// "#" is stored as it is and so starts a filter of its own.
ExtensionAdd WithExtensionAdded(SchemeLines lines, std::size_t index, std::string_view extension);

// The file without the entries of filter `index` that equal `extension` ignoring letter case.
SchemeLines WithoutExtension(SchemeLines lines, std::size_t index, std::string_view extension);

// Reading and rewriting schemes.idx. Failures are error numbers as the filter window shows them
// in "Chyba progrmu... ( N)": 53 file not found, 61 disk full, 70 permission denied, 75 path or
// file access error, 76 path not found (and a few more, see SchemeErrorNumber); 0 is success.
struct SchemesRead {
    SchemeLines lines;
    int errorNumber = 0;
};

// Reads the file; when it does not exist, writes the built-in filters first.
SchemesRead ReadSchemes(const std::filesystem::path& file);

// Replaces the file by `lines`, each ended by CR LF, through its "$$$" copy.
int WriteSchemes(const std::filesystem::path& file, const SchemeLines& lines);

// The error number of a failed file call's errno.
int SchemeErrorNumber(int error, const std::filesystem::path& file);

// The changing operations, each one reading the file, computing the change and writing it back,
// so a file that disappears on the way can never let the built-in filters replace it.
int DeleteScheme(const std::filesystem::path& file, std::size_t index);
int CreateScheme(const std::filesystem::path& file, std::string_view name);
int DeleteExtension(const std::filesystem::path& file, std::size_t index,
                    std::string_view extension);

struct ExtensionAddResult {
    ExtensionAddOutcome outcome = ExtensionAddOutcome::Unchanged;
    int errorNumber = 0;
};
ExtensionAddResult AddExtension(const std::filesystem::path& file, std::size_t index,
                                std::string_view extension);

// The filter test of the scan: a file name passes when an entry is "*" or "*.*", or when the
// name ends with an entry, ignoring letter case (a plain tail match: "mp3" keeps "notmp3").
// With no entries no file passes.
class ScanFilter final {
  public:
    explicit ScanFilter(const std::vector<std::string>& entries);
    bool Passes(std::string_view fileName) const;

  private:
    bool keepsAll_ = false;
    // Entries in lower case; ASCII ones are matched without lowering the whole name.
    std::vector<std::string> asciiTails_;
    std::vector<std::string> otherTails_;
};

bool PassesFilter(const std::vector<std::string>& entries, std::string_view fileName);

} // namespace kartotex
