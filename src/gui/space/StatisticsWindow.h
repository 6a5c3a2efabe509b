#pragma once
// "Statistika": what fills the whole catalogue or one stored record, chosen above: the bar chart
// of the file groups, and the list of the totals, the 20 largest folders and files, the oldest
// and newest change, records by size and media by free space; exportable as CSV. The records are
// read on a worker under the progress window.

#include "core/space/SpaceStatistics.h"

#include <QDialog>

class QComboBox;
class QTreeWidget;

namespace kartotex {

struct AppContext;
class Form8;
class GroupChart;

class StatisticsWindow final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatisticsWindow)

  public:
    StatisticsWindow(AppContext& context, Form8& progress, const FileTypeTable& fileTypes,
                     QWidget* parent);

    // Lists the stored records to choose from and shows the figures of `record` (empty: of the
    // whole catalogue).
    void Open(const std::string& record);
    // Reads the figures of what is chosen afresh.
    void Gather();
    // Asks for a file and writes the figures shown into it as CSV.
    void ExportCsv();

    const SpaceStatistics& Statistics() const { return statistics_; }

  private:
    void ShowFigures();

    AppContext& context_;
    Form8& progress_;
    const FileTypeTable& fileTypes_;
    SpaceStatistics statistics_;
    QComboBox* cmbScope_;
    GroupChart* picChart_;
    QTreeWidget* lstFigures_;
};

} // namespace kartotex
