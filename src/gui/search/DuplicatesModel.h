#pragma once
// The groups of files stored more than once, as a two-level model: a group (the file's name, how
// many copies, the bytes all copies but the largest waste) and below it each copy (its record,
// its path on the medium, its size).

#include "core/duplicates/Duplicates.h"

#include <QAbstractItemModel>

#include <vector>

namespace kartotex {

class DuplicatesModel final : public QAbstractItemModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DuplicatesModel)

  public:
    // The columns: the file (or the record of a copy), the path, the size.
    static constexpr int kSizeColumn = 2;

    explicit DuplicatesModel(QObject* parent = nullptr);

    void SetGroups(std::vector<DuplicateGroup> groups);
    const std::vector<DuplicateGroup>& Groups() const { return groups_; }
    // The copy a row below a group shows; null for a group's own row.
    const DuplicateMember* Copy(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    std::vector<DuplicateGroup> groups_;
};

} // namespace kartotex
