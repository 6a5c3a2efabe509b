#pragma once
// The rows of the record in memory, with the indexes every look-up goes through: keys find
// their row through a hash index and folders find the rows they hold through a location index.
// Rows change only through the calls below, so the indexes and the live count always agree
// with the rows.

#include "core/base/ChunkedVector.h"
#include "core/store/CdItem.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kartotex {

class ItemTable final {
  public:
    // Rows in use, deleted rows included.
    std::size_t ItemCount() const { return rows_.size(); }
    // Rows with a key, not deleted: the item count a save stores.
    std::size_t LiveItemCount() const { return liveItemCount_; }

    const CdItem& operator[](std::size_t row) const { return rows_[row]; }

    // Room for `rows` rows, so a load of a known size does not grow the table piecewise.
    void Reserve(std::size_t rows);

    // Appends a row and returns its number. A row with a key counts as live.
    std::size_t Append(CdItem item);

    void SetDisplayText(std::size_t row, std::string text);
    void SetComment(std::size_t row, std::string text);
    void SetSize(std::size_t row, std::uint64_t size);
    // Places the row anew relative to the row `parentKey` names.
    void Relink(std::size_t row, std::string parentKey, std::string relationship);

    // The row whose key equals `key` exactly; an empty key finds nothing.
    std::optional<std::size_t> FindItemRow(std::string_view key) const;

    // Rows whose location equals `location`, in row order, deleted rows included. Locations
    // compare exactly, except in a record whose root location uses "\\" (one made where file
    // names ignore letter case), where they compare ignoring case.
    const std::vector<std::size_t>& RowsAt(std::string_view location) const;

    // Marks the row deleted: key, relationship, actual name and display text become empty, and
    // the live count goes down by one.
    void BlankRow(std::size_t row);

    void Clear();

    // The stored length of the record: the bytes its live rows take in the data file.
    std::int64_t CdDataLength() const;

  private:
    // The location index's key of a location.
    std::string LocationKey(std::string_view location) const;

    ChunkedVector<CdItem> rows_;
    std::size_t liveItemCount_ = 0;
    bool locationsIgnoreCase_ = false;                      // decided by the root row
    std::unordered_map<std::string, std::size_t> rowByKey_; // keys that do not name their own row
    std::unordered_map<std::string, std::vector<std::size_t>> rowsByLocation_;
    // The folder of the last appended row. A copy of the table starts without it, since it
    // points into the table's own index.
    struct LastFolder {
        std::string location;
        std::vector<std::size_t>* rows = nullptr;
        LastFolder() = default;
        LastFolder(const LastFolder&) {}
        LastFolder& operator=(const LastFolder&) {
            location.clear();
            rows = nullptr;
            return *this;
        }
    };
    LastFolder lastFolder_;
};

} // namespace kartotex
