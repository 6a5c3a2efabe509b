#pragma once
// The stored records as the main window shows them: reading the record list into `cmbCdList`,
// choosing a record and loading it into the record in memory.

#include "core/filetypes/FileTypeTable.h"
#include "core/store/Catalogue.h"
#include "core/store/CdList.h"
#include "core/store/Record.h"

#include <QObject>
#include <QStringList>

#include <string>

#include <vector>

class QComboBox;

namespace kartotex {

struct AppContext;
class Form8;
class RecordBrowser;

class CatalogueController final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CatalogueController)

  public:
    CatalogueController(AppContext& context, const Record& record, const FileTypeTable& fileTypes,
                        RecordBrowser& browser, QComboBox* cmbCdList, Form8& progress,
                        QWidget* window);

    const CataloguePaths& Paths() const { return paths_; }
    const std::vector<CdEntry>& CdTable() const { return cdTable_; }
    const CdEntry& CurrentCd() const { return currentRecord_; }
    // A scanned record not yet stored has no name.
    void ForgetCurrentCd();

    // Rereads, sorts and shows the record list and loads the record named `shown`, else its
    // first record.
    void LoadCdList(const std::string& shown = {});
    // Loads the current record into memory, the tree and the list.
    void LoadCd();
    // Makes the record at `row` of the record list current and loads it, also when it is the
    // one shown.
    void ChooseRecord(int row);
    // After a record was deleted or renamed: drops the record shown, rereads the record list and
    // loads its first record.
    void ReloadAfterChange();

  signals:
    void SummaryChanged(const QString& text);
    // The record list was read: its names in order.
    void RecordNamesChanged(const QStringList& names);
    void StatusChanged(const QString& text);
    // The record in memory is another stored record, or none that is stored.
    void CurrentCdChanged();

  private:
    void RecordSelected();
    // Asks whether to repair the damaged catalogue and repairs it on "Ano"; true when it ran.
    bool OfferRepair();

    AppContext& context_;
    const Record& record_;
    const FileTypeTable& fileTypes_;
    RecordBrowser& browser_;
    QComboBox* cmbCdList_;
    Form8& progress_;
    QWidget* window_;
    CataloguePaths paths_;
    std::vector<CdEntry> cdTable_;
    CdEntry currentRecord_;
    bool listProblemReported_ = false;
};

// The summary of the record shown, for the first panel of the status bar.
QString RecordSummary(const Record& record);

} // namespace kartotex
