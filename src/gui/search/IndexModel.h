#pragma once
// The entries of the index window as a model over the record in memory: one row number an entry,
// in the order of the last sort; the columns "Jméno", "Cíl", "Velikost" and "Popis" are read
// from the item table when shown. The header of the sorted column carries an arrow.

#include "core/filetypes/FileTypeTable.h"
#include "core/store/Record.h"
#include "gui/search/IndexColumn.h"

#include <QAbstractTableModel>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kartotex {

class IndexModel final : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IndexModel)

  public:
    IndexModel(const Record& record, const FileTypeTable& fileTypes, QObject* parent = nullptr);

    // New entries, from a build of the index; an empty list empties it.
    void SetRows(std::vector<std::uint32_t> rows);
    // The same entries in a new order; selections follow their entries.
    void Reorder(std::vector<std::uint32_t> rows);
    const std::vector<std::uint32_t>& Rows() const { return rows_; }
    std::size_t RowOf(int entry) const { return rows_[static_cast<std::size_t>(entry)]; }
    // The text of a column of an entry, as shown.
    std::string EntryText(std::size_t entry, IndexColumn column) const;
    // The header of `column` shows a downward arrow for an ascending order, an upward one for a
    // descending order; no column: no header shows one.
    void SetSortArrow(std::optional<IndexColumn> column, Qt::SortOrder order);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

  signals:
    // The user committed a new text for the entry.
    void LabelEdited(int entry, const QString& text);

  private:
    const Record& record_;
    const FileTypeTable& fileTypes_;
    std::vector<std::uint32_t> rows_;
    std::optional<IndexColumn> arrowColumn_;
    Qt::SortOrder arrowOrder_ = Qt::AscendingOrder;
};

} // namespace kartotex
