#pragma once
// The list of stored records: reading the list file and sorting its entries.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kartotex {

// One stored record as the list file describes it. Position is 1-based.
struct CdEntry {
    std::string name;
    double position = 0;
    double length = 0;
    double itemCount = 0;
};

struct CdListReadResult {
    std::vector<CdEntry> entries; // sorted with SortCdList (ParseCdList: in file order)
    bool damaged = false;         // the file ends inside an entry or a number line is no number
};

// The entries of a list file's content in the order of the file (not sorted), up to any damage.
CdListReadResult ParseCdList(std::string_view bytes);

// Reads the list file and sorts it. A missing file is created empty. A damaged file keeps the
// entries read before the damage and is never rewritten because of it.
CdListReadResult ReadCdList(const std::filesystem::path& listFile);

// Names that begin with a positive number first, in ascending order of that number; then the
// others in ascending code-point order, case-sensitively. Equal names keep their order.
void SortCdList(std::vector<CdEntry>& entries);

// The first entry whose name equals `name` ignoring letter case, or entries.size().
std::size_t FindCdEntry(const std::vector<CdEntry>& entries, std::string_view name);

inline constexpr const char* kDamagedListMessage =
    "Seznam záznamů (data/cdlist.idx) je poškozen. Zobrazeny jsou jen záznamy přečtené před "
    "poškozením; soubor nebyl změněn.";

} // namespace kartotex
