#include "gui/browse/TreeModel.h"

#include "gui/shared/Pictures.h"

namespace kartotex {

TreeModel::TreeModel(const Record& record, QObject* parent)
    : QAbstractItemModel(parent), record_(record) {}

std::size_t TreeModel::ParentRowOf(const QModelIndex& index) const {
    return index.isValid() ? RowOf(index) : ItemTree::kNone;
}

QModelIndex TreeModel::IndexOfRow(std::size_t row) const {
    if (!record_.tree.HasNode(row)) {
        return {};
    }
    return createIndex(static_cast<int>(record_.tree.IndexInParent(row)), 0, row);
}

void TreeModel::BeginRemoveNode(std::size_t row) {
    const std::size_t parentRow = record_.tree.Parent(row);
    const QModelIndex parentIndex =
        parentRow == ItemTree::kNone ? QModelIndex() : IndexOfRow(parentRow);
    const int position = static_cast<int>(record_.tree.IndexInParent(row));
    beginRemoveRows(parentIndex, position, position);
}

QModelIndex TreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0) {
        return {};
    }
    const auto& children = record_.tree.Children(ParentRowOf(parent));
    if (static_cast<std::size_t>(row) >= children.size()) {
        return {};
    }
    return createIndex(row, 0, children[static_cast<std::size_t>(row)]);
}

QModelIndex TreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid()) {
        return {};
    }
    const std::size_t parentRow = record_.tree.Parent(RowOf(child));
    return parentRow == ItemTree::kNone ? QModelIndex() : IndexOfRow(parentRow);
}

int TreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0) {
        return 0;
    }
    return static_cast<int>(record_.tree.Children(ParentRowOf(parent)).size());
}

int TreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant TreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const CdItem& item = record_.items[RowOf(index)];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QString::fromStdString(item.displayText);
    case Qt::DecorationRole:
        return ItemIcon(item.image, item.selectedImage);
    case KeyRole:
        return QString::fromStdString(item.key);
    default:
        return {};
    }
}

Qt::ItemFlags TreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool TreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole) {
        return false;
    }
    emit LabelEdited(RowOf(index), value.toString());
    emit dataChanged(index, index);
    return true;
}

} // namespace kartotex
