#include "core/store/ItemTable.h"

#include "core/base/TextRules.h"
#include "core/store/CdItemFormat.h"

namespace kartotex {

std::size_t ItemTable::Append(CdItem item) {
    const std::size_t row = rows_.size();
    if (!item.key.empty()) {
        rowByKey_.try_emplace(item.key, row);
    }
    rowsByLocation_[LowerCase(item.location)].push_back(row);
    rows_.push_back(std::move(item));
    return row;
}

std::optional<std::size_t> ItemTable::FindItemRow(std::string_view key) const {
    if (key.empty()) {
        return std::nullopt;
    }
    const auto found = rowByKey_.find(std::string(key));
    if (found == rowByKey_.end()) {
        return std::nullopt;
    }
    return found->second;
}

const std::vector<std::size_t>& ItemTable::RowsAt(std::string_view location) const {
    static const std::vector<std::size_t> kNone;
    const auto found = rowsByLocation_.find(LowerCase(location));
    return found == rowsByLocation_.end() ? kNone : found->second;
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
    if (liveItemCount_ > 0) {
        --liveItemCount_;
    }
}

void ItemTable::Clear() {
    rows_.clear();
    liveItemCount_ = 0;
    rowByKey_.clear();
    rowsByLocation_.clear();
}

double ItemTable::CdDataLength() const {
    double total = 0;
    for (const CdItem& item : rows_) {
        if (!item.key.empty()) {
            total += static_cast<double>(ItemDataLength(item));
        }
    }
    return total;
}

} // namespace kartotex
