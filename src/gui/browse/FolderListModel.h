#pragma once
// The entries of the folder the main list shows, with the columns of the details style.

#include "core/browse/FolderNavigation.h"

#include <QAbstractTableModel>
#include <QCollator>

#include <vector>

namespace kartotex {

class FolderListModel final : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FolderListModel)

  public:
    explicit FolderListModel(QObject* parent = nullptr);

    // Shows the entries in the order the user last sorted by, or as given when he has not.
    void SetEntries(std::vector<FolderEntry> entries);
    const std::vector<FolderEntry>& Entries() const { return entries_; }
    // Shows a new label at once where it was edited.
    void SetEntryText(int position, const QString& text);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // Sorts by a column (see FolderListOrder) and keeps that order for the next folders.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  signals:
    // The user committed a new label for the entry at `position`.
    void LabelEdited(int position, const QString& text);

  private:
    // The positions of the entries in the chosen order.
    std::vector<std::size_t> SortedOrder() const;
    void Reorder(const std::vector<std::size_t>& order);

    std::vector<FolderEntry> entries_;
    int sortColumn_ = -1; // none: the order the entries came in
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    QCollator collator_;
};

} // namespace kartotex
