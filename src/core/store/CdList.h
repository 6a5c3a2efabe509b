#pragma once
// The list of stored records: reading the list file and sorting its entries.

#include "core/base/Files.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kartotex {

// A number line of the list file that does not hold a whole number from 0 to INT64_MAX (it is
// negative, has a fraction or is too large). Such a number describes no block of the data file.
inline constexpr std::int64_t kNotWholeNumber = -1;

// One stored record as the list file describes it. Position is 1-based, in bytes like the
// length; each number is kNotWholeNumber when its line holds none.
struct CdEntry {
    std::string name;
    std::int64_t position = 0;
    std::int64_t length = 0;
    std::int64_t itemCount = 0;
};

struct CdListReadResult {
    std::vector<CdEntry> entries; // sorted with SortCdList (ParseCdList: in file order)
    // Damaged: the file ends inside an entry or a number line is no number. Empty lines after
    // the last entry are no damage.
    StoredFileState state = StoredFileState::Sound;

    // The list cannot be trusted to name every stored record, so nothing may be added to it.
    bool Unusable() const {
        return state == StoredFileState::Unreadable || state == StoredFileState::Damaged;
    }
};

// The entries of a list file's content in the order of the file (not sorted), up to any damage.
CdListReadResult ParseCdList(std::string_view bytes);

// Reads the list file, its entries in the file's order. A missing file reads as an empty list.
CdListReadResult ReadCdListInFileOrder(const std::filesystem::path& listFile);

// Reads the list file and sorts it. A missing file reads as an empty list and is not created. A
// damaged file keeps the entries read before the damage and is never rewritten because of it.
CdListReadResult ReadCdList(const std::filesystem::path& listFile);

// Sorts the entries as exchange passes over neighbouring rows do (ExchangePassOrder): names that
// begin with a positive number first, in ascending order of that number; then the others in
// ascending code-point order, case-sensitively; equal names keep their order. Names below the
// digits by code points ("(", "#", "0", a blank...) mix the two in the passes' own way.
void SortCdList(std::vector<CdEntry>& entries);

// The first entry whose name equals `name` ignoring letter case, or entries.size().
std::size_t FindCdEntry(const std::vector<CdEntry>& entries, std::string_view name);

// The entry that a change of the record named `name` rewrites (a save in place, a delete, a new
// name): the first of exactly that name, else the first of that name ignoring letter case.
std::optional<std::size_t> FindEntryToChange(const std::vector<CdEntry>& entries,
                                             std::string_view name);

// A number line as a record first stored writes it, and as a delete rewrites the positions after
// it: a blank, the digits, a blank and the line end.
std::string BlankedNumberLine(std::int64_t value);

} // namespace kartotex
