/*
 * Presents chosen item rows of a record as a four-column table. rows_ maps each table row to an
 * item row, and data() formats that item when asked, through IndexColumnText. SetRows replaces the
 * entries with a model reset. Reorder keeps the same entries and moves the persistent indexes, so
 * selections follow them. Edits to the name column are not applied here; setData passes them on
 * through LabelEdited.
 */
#include "gui/search/IndexModel.h"

#include "gui/shared/Pictures.h"

#include <QApplication>
#include <QStyle>

namespace kartotex {

// Only references are kept, so the record and the file type table must outlive the model.
IndexModel::IndexModel(const Record& record, const FileTypeTable& fileTypes, QObject* parent)
    : QAbstractTableModel(parent), record_(record), fileTypes_(fileTypes) {}

void IndexModel::SetRows(std::vector<std::uint32_t> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void IndexModel::Reorder(std::vector<std::uint32_t> rows) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    if (!before.isEmpty()) {
        // Where each row stands now, so the few persistent indexes (selection, current entry)
        // follow their entries.
        std::vector<int> positionOfRow(record_.items.ItemCount(), -1);
        // positionOfRow is indexed by item row and is -1 for items not listed, so `rows` must hold
        // the same entries as rows_. For example, reordering rows_ {7,2,5} to {5,7,2} sets
        // positionOfRow[2] to 2, so a selection on row 1 (item 2) moves to row 2.
        for (std::size_t entry = 0; entry < rows.size(); ++entry) {
            positionOfRow[rows[entry]] = static_cast<int>(entry);
        }
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& index : before) {
            // RowOf still reads the old rows_, which is why rows_ is replaced only after this
            // loop.
            after.append(this->index(positionOfRow[RowOf(index.row())], index.column()));
        }
        changePersistentIndexList(before, after);
    }
    rows_ = std::move(rows);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

std::string IndexModel::EntryText(std::size_t entry, IndexColumn column) const {
    return IndexColumnText(record_.items[rows_[entry]], column, fileTypes_);
}

void IndexModel::SetSortArrow(std::optional<IndexColumn> column, Qt::SortOrder order) {
    arrowColumn_ = column;
    arrowOrder_ = order;
    // The whole header is signalled because the previous arrow may sit in another column.
    emit headerDataChanged(Qt::Horizontal, 0, kIndexColumnCount - 1);
}

int IndexModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int IndexModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kIndexColumnCount;
}

QVariant IndexModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const auto column = static_cast<IndexColumn>(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // The edit role returns the shown text, so an editor opens with it.
        return QString::fromStdString(EntryText(static_cast<std::size_t>(index.row()), column));
    case Qt::DecorationRole:
        if (column == IndexColumn::Name) {
            return TypePicture(record_.items[RowOf(index.row())].image());
        }
        return {};
    default:
        return {};
    }
}

QVariant IndexModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        static const char* const kTitles[kIndexColumnCount] = {"Jméno", "Cíl", "Velikost", "Popis"};
        return section >= 0 && section < kIndexColumnCount ? QString::fromUtf8(kTitles[section])
                                                           : QVariant();
    }
    if (role == Qt::DecorationRole && arrowColumn_ && section == static_cast<int>(*arrowColumn_)) {
        return QApplication::style()->standardIcon(
            arrowOrder_ == Qt::AscendingOrder ? QStyle::SP_ArrowDown : QStyle::SP_ArrowUp);
    }
    return {};
}

Qt::ItemFlags IndexModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == static_cast<int>(IndexColumn::Name)) {
        flags |= Qt::ItemIsEditable;
    }
    return flags;
}

bool IndexModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole ||
        index.column() != static_cast<int>(IndexColumn::Name)) {
        return false;
    }
    // The record is not changed here. dataChanged makes the view read the record again, so the
    // cell shows the old text unless a LabelEdited listener updates the item.
    emit LabelEdited(index.row(), value.toString());
    emit dataChanged(index, index);
    return true;
}

} // namespace kartotex
