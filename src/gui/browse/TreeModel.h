#pragma once
// The tree `Strom` as a model over the record in memory: one node per item, in the order the
// items' relationships give. Nothing is copied: rows are read from the item table on demand.

#include "core/store/Record.h"

#include <QAbstractItemModel>

namespace kartotex {

class TreeModel final : public QAbstractItemModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TreeModel)

  public:
    static constexpr int KeyRole = Qt::UserRole + 1;

    explicit TreeModel(const Record& record, QObject* parent = nullptr);

    // Call around any change of the record's tree.
    void BeginRebuild() { beginResetModel(); }
    void EndRebuild() { endResetModel(); }
    // Call around removing the node of `row` (with its descendants) from the tree.
    void BeginRemoveNode(std::size_t row);
    void EndRemoveNode() { endRemoveRows(); }

    QModelIndex IndexOfRow(std::size_t row) const;
    std::size_t RowOf(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

  signals:
    // The user committed a new label for the item of `row`.
    void LabelEdited(std::size_t row, const QString& text);

  private:
    QModelIndex NodeIndex(std::size_t indexInParent, std::size_t row) const;
    std::size_t ParentRowOf(const QModelIndex& index) const;

    const Record& record_;
};

} // namespace kartotex
