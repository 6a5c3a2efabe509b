#include "gui/search/FindResultsModel.h"

#include "core/browse/FormatSize.h"
#include "core/browse/ItemPath.h"
#include "core/scan/DateText.h"
#include "core/store/ItemTable.h"

#include <QCollatorSortKey>
#include <QLocale>

#include <algorithm>
#include <functional>
#include <optional>

namespace kartotex {
namespace {

// A comment on one line of the list.
QString OneLine(const std::string& text) {
    QString line = QString::fromStdString(text);
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return line;
}

} // namespace

FoundItem FoundItemOf(const ItemView& item, std::uint32_t record) {
    FoundItem found;
    found.record = record;
    found.key = item.key();
    found.path = ItemPathOnMedium(item);
    found.size = item.size();
    found.modified = item.modified();
    found.comment = item.comment();
    found.isFile = item.isFile();
    return found;
}

FindResultsModel::FindResultsModel(QObject* parent)
    : QAbstractTableModel(parent), collator_(QLocale(QLocale::Czech, QLocale::CzechRepublic)) {
    collator_.setNumericMode(true);
}

void FindResultsModel::Append(FoundBatch batch) {
    records_.insert(records_.end(), std::make_move_iterator(batch.newRecords.begin()),
                    std::make_move_iterator(batch.newRecords.end()));
    if (batch.items.empty()) {
        return;
    }
    const auto first = static_cast<int>(order_.size());
    beginInsertRows({}, first, first + static_cast<int>(batch.items.size()) - 1);
    for (FoundItem& item : batch.items) {
        order_.push_back(static_cast<std::uint32_t>(hits_.size()));
        hits_.push_back(std::move(item));
    }
    endInsertRows();
}

void FindResultsModel::Resort() {
    if (sortColumn_ >= 0) {
        sort(sortColumn_, sortOrder_);
    }
}

const FoundItem& FindResultsModel::Hit(int row) const {
    return hits_[order_[static_cast<std::size_t>(row)]];
}

int FindResultsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(order_.size());
}

int FindResultsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 5;
}

QVariant FindResultsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole)) {
        return {};
    }
    const FoundItem& hit = Hit(index.row());
    switch (index.column()) {
    case RecordColumn:
        return QString::fromStdString(RecordName(hit));
    case PathColumn:
        return QString::fromStdString(hit.path);
    case SizeColumn:
        return QString::fromStdString(FormatSize(hit.size));
    case ModifiedColumn:
        return QString::fromStdString(hit.modified);
    case CommentColumn:
        return OneLine(hit.comment);
    default:
        return {};
    }
}

QVariant FindResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    static const char* const kCaptions[] = {"Záznam", "Cesta", "Velikost", "Změněno", "Komentář"};
    return section >= 0 && section < 5 ? QString::fromUtf8(kCaptions[section]) : QVariant();
}

std::vector<std::uint32_t> FindResultsModel::AscendingOrder(int column) const {
    std::vector<std::uint32_t> order(hits_.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    const auto sortBy = [&order](const auto& keys) {
        std::stable_sort(order.begin(), order.end(),
                         [&keys](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
    };
    switch (column) {
    case SizeColumn: {
        std::vector<std::uint64_t> sizes;
        sizes.reserve(hits_.size());
        for (const FoundItem& hit : hits_) {
            sizes.push_back(hit.size);
        }
        sortBy(sizes);
        break;
    }
    case ModifiedColumn: {
        // A text that names no time goes first.
        std::vector<std::optional<std::int64_t>> times;
        times.reserve(hits_.size());
        for (const FoundItem& hit : hits_) {
            times.push_back(DateTextOrder(hit.modified));
        }
        sortBy(times);
        break;
    }
    case RecordColumn: {
        // Few records hold many hits: each name is placed once.
        std::vector<std::uint32_t> byName(records_.size());
        for (std::uint32_t i = 0; i < byName.size(); ++i) {
            byName[i] = i;
        }
        std::stable_sort(byName.begin(), byName.end(), [this](std::uint32_t a, std::uint32_t b) {
            return collator_.compare(QString::fromStdString(records_[a]),
                                     QString::fromStdString(records_[b])) < 0;
        });
        std::vector<std::uint32_t> place(records_.size());
        for (std::uint32_t i = 0; i < byName.size(); ++i) {
            place[byName[i]] = i;
        }
        std::vector<std::uint32_t> ranks;
        ranks.reserve(hits_.size());
        for (const FoundItem& hit : hits_) {
            ranks.push_back(place[hit.record]);
        }
        sortBy(ranks);
        break;
    }
    default: {
        std::vector<QCollatorSortKey> keys;
        keys.reserve(hits_.size());
        for (const FoundItem& hit : hits_) {
            keys.push_back(collator_.sortKey(
                QString::fromStdString(column == PathColumn ? hit.path : hit.comment)));
        }
        std::stable_sort(order.begin(), order.end(), [&keys](std::uint32_t a, std::uint32_t b) {
            return keys[a].compare(keys[b]) < 0;
        });
        break;
    }
    }
    return order;
}

void FindResultsModel::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= columnCount()) {
        return;
    }
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<std::uint32_t> hitsBefore;
    hitsBefore.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex& index : before) {
        hitsBefore.push_back(order_[static_cast<std::size_t>(index.row())]);
    }
    order_ = AscendingOrder(column);
    if (order == Qt::DescendingOrder) {
        std::reverse(order_.begin(), order_.end());
    }
    sortColumn_ = column;
    sortOrder_ = order;
    std::vector<std::uint32_t> rowOf(order_.size());
    for (std::uint32_t row = 0; row < order_.size(); ++row) {
        rowOf[order_[row]] = row;
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        after.append(index(static_cast<int>(rowOf[hitsBefore[static_cast<std::size_t>(i)]]),
                           before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

} // namespace kartotex
