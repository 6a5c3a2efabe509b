#pragma once
// The hits of a search of all records as a table: record, path on the medium, size, date of the
// last change and comment. It grows as the search reads the data file and sorts by any column:
// sizes by their bytes, dates by their time, texts in Czech order (paths by their folder, then by
// the name in it).

#include "core/base/ChunkedVector.h"

#include <QAbstractTableModel>

#include <cstdint>
#include <string>
#include <vector>

namespace kartotex {

class ItemView;

// One hit, as the list shows it. Texts are UTF-8.
struct FoundItem {
    std::uint32_t record = 0; // in the record names of the model
    std::string key;
    std::string path;
    std::uint64_t size = 0;
    std::string modified;
    std::string comment;
    bool isFile = false;
};

// The row of a hit in the record numbered `record`.
FoundItem FoundItemOf(const ItemView& item, std::uint32_t record);

// Hits as the search passes them on: the names of records met for the first time (numbered on
// from the names given before) and the hits found since the last batch.
struct FoundBatch {
    std::vector<std::string> newRecords;
    std::vector<FoundItem> items;
};

class FindResultsModel final : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FindResultsModel)

  public:
    enum Column { RecordColumn, PathColumn, SizeColumn, ModifiedColumn, CommentColumn };

    explicit FindResultsModel(QObject* parent = nullptr);

    // Adds the hits after the rows there are; a sorted list sorts them in with Resort.
    void Append(FoundBatch batch);
    // Drops every hit and record name; the column sorted by stays.
    void Clear();
    // Sorts again by the column last sorted by, if any.
    void Resort();

    const FoundItem& Hit(int row) const;
    const std::string& RecordName(const FoundItem& hit) const { return records_[hit.record]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  private:
    QString CellText(const FoundItem& hit, int column) const;
    // The hits in the order of `column`, ascending; equal ones in the order they were found.
    std::vector<std::uint32_t> AscendingOrder(int column) const;

    std::vector<std::string> records_;
    std::vector<FoundItem> hits_;      // in the order they were found
    std::vector<std::uint32_t> order_; // the hits in the order shown
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

} // namespace kartotex
