#include "gui/browse/TreeModel.h"

#include "gui/shared/Pictures.h"

namespace kartotex {
namespace {

// Qt hashes a model index as its internal id plus its row shifted by four, and keeps every
// persistent index, among them each node the view holds expanded, in a hash of that value. Item
// rows as ids would fill long runs of neighbouring buckets, where each removal walks the whole
// run: collapsing a big expanded tree took minutes. The id is the row times an odd constant,
// which scatters neighbouring rows, and the constant's inverse gives the row back.
constexpr quintptr kRowScatter = static_cast<quintptr>(0x9E3779B97F4A7C15ULL);

constexpr quintptr InverseOf(quintptr odd) {
    quintptr inverse = odd; // right in the lowest three bits; each step doubles that
    for (int step = 0; step < 6; ++step) {
        inverse *= 2 - odd * inverse;
    }
    return inverse;
}
constexpr quintptr kRowGather = InverseOf(kRowScatter);
static_assert(kRowScatter * kRowGather == 1);

} // namespace

TreeModel::TreeModel(const Record& record, QObject* parent)
    : QAbstractItemModel(parent), record_(record) {}

QModelIndex TreeModel::NodeIndex(std::size_t indexInParent, std::size_t row) const {
    return createIndex(static_cast<int>(indexInParent), 0,
                       static_cast<quintptr>(row) * kRowScatter);
}

std::size_t TreeModel::RowOf(const QModelIndex& index) const {
    return static_cast<std::size_t>(index.internalId() * kRowGather);
}

std::size_t TreeModel::ParentRowOf(const QModelIndex& index) const {
    return index.isValid() ? RowOf(index) : ItemTree::kNone;
}

QModelIndex TreeModel::IndexOfRow(std::size_t row) const {
    if (!record_.tree.HasNode(row)) {
        return {};
    }
    return NodeIndex(record_.tree.IndexInParent(row), row);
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
    return NodeIndex(static_cast<std::size_t>(row), children[static_cast<std::size_t>(row)]);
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
    const ItemView item = record_.items[RowOf(index)];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QString::fromUtf8(item.displayText());
    case Qt::DecorationRole:
        return ItemIcon(item.image(), item.selectedImage());
    case KeyRole:
        return QString::fromUtf8(item.key());
    default:
        return {};
    }
}

Qt::ItemFlags TreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    // The tree only loses nodes between rebuilds, so a node without children never gets any.
    // The view keeps a persistent index for every expanded node that might have children.
    return record_.tree.Children(RowOf(index)).empty() ? flags | Qt::ItemNeverHasChildren : flags;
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
