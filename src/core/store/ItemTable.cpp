#include "core/store/ItemTable.h"

#include "core/base/TextRules.h"
#include "core/store/CdItemFormat.h"

namespace kartotex {
namespace {

constexpr std::size_t kNoRow = static_cast<std::size_t>(-1);

// The number of a key of the form "x N" (no leading zeros), or kNoRow.
std::size_t NumberOfKey(std::string_view key) {
    if (key.size() < 3 || key[0] != 'x' || key[1] != ' ' || (key[2] == '0' && key.size() > 3)) {
        return kNoRow;
    }
    std::size_t number = 0;
    for (std::size_t i = 2; i < key.size(); ++i) {
        if (key[i] < '0' || key[i] > '9' || number > kNoRow / 20) {
            return kNoRow;
        }
        number = number * 10 + static_cast<std::size_t>(key[i] - '0');
    }
    return number;
}

} // namespace

void ItemTable::Reserve(std::size_t rows) {
    rows_.reserve(rows);
}

std::size_t ItemTable::Append(CdItem item) {
    const std::size_t row = rows_.size();
    // Most keys name their own row; only the others need the hash index.
    if (!item.key.empty() && NumberOfKey(item.key) != row) {
        rowByKey_.try_emplace(item.key, row);
    }
    if (row == 0) {
        locationsIgnoreCase_ = item.location.find('\\') != std::string::npos;
    }
    // Rows of one folder come one after another in a scan and a load: reuse the last folder.
    if (lastFolder_.rows == nullptr || item.location != lastFolder_.location) {
        lastFolder_.location = item.location;
        lastFolder_.rows = &rowsByLocation_[LocationKey(item.location)];
    }
    lastFolder_.rows->push_back(row);
    if (!item.key.empty()) {
        ++liveItemCount_;
    }
    rows_.push_back(std::move(item));
    return row;
}

void ItemTable::SetDisplayText(std::size_t row, std::string text) {
    rows_[row].displayText = std::move(text);
}

void ItemTable::SetComment(std::size_t row, std::string text) {
    rows_[row].comment = std::move(text);
}

void ItemTable::SetSize(std::size_t row, std::uint64_t size) {
    rows_[row].size = size;
}

void ItemTable::Relink(std::size_t row, std::string parentKey, std::string relationship) {
    rows_[row].parentKey = std::move(parentKey);
    rows_[row].relationship = std::move(relationship);
}

std::optional<std::size_t> ItemTable::FindItemRow(std::string_view key) const {
    if (key.empty()) {
        return std::nullopt;
    }
    std::size_t first = kNoRow;
    const std::size_t number = NumberOfKey(key);
    if (number < rows_.size() && rows_[number].key == key) {
        first = number;
    }
    if (!rowByKey_.empty()) {
        const auto found = rowByKey_.find(std::string(key));
        if (found != rowByKey_.end() && found->second < first) {
            first = found->second;
        }
    }
    if (first == kNoRow) {
        return std::nullopt;
    }
    return first;
}

const std::vector<std::size_t>& ItemTable::RowsAt(std::string_view location) const {
    static const std::vector<std::size_t> kNone;
    const auto found = rowsByLocation_.find(LocationKey(location));
    return found == rowsByLocation_.end() ? kNone : found->second;
}

std::string ItemTable::LocationKey(std::string_view location) const {
    return locationsIgnoreCase_ ? LowerCase(location) : std::string(location);
}

void ItemTable::BlankRow(std::size_t row) {
    CdItem& item = rows_[row];
    if (item.key.empty()) {
        return;
    }
    const auto found = rowByKey_.find(item.key);
    if (found != rowByKey_.end() && found->second == row) {
        rowByKey_.erase(found);
    }
    item.key.clear();
    item.relationship.clear();
    item.actualName.clear();
    item.displayText.clear();
    --liveItemCount_;
}

void ItemTable::Clear() {
    rows_.clear();
    liveItemCount_ = 0;
    locationsIgnoreCase_ = false;
    rowByKey_.clear();
    rowsByLocation_.clear();
    lastFolder_ = LastFolder();
}

std::int64_t ItemTable::CdDataLength() const {
    std::int64_t total = 0;
    rows_.ForEach([&total](const CdItem& item) {
        if (!item.key.empty()) {
            total += static_cast<std::int64_t>(ItemDataLength(item));
        }
    });
    return total;
}

} // namespace kartotex
