#pragma once
// The scan run of the main window: the readiness test of the chosen place, the walk on a worker
// thread while the busy window shows the folder being walked, the new record in place of the
// loaded one once the walk completed, and its save when the request asks for one. A cancelled or
// refused run leaves the loaded record as it was.

#include "core/filetypes/FileTypeTable.h"
#include "gui/scan/Form3.h"
#include "gui/scan/ScanRequest.h"

#include <QObject>
#include <QString>

class QComboBox;

namespace kartotex {

struct AppContext;
class CatalogueController;
class Form8;
class RecordBrowser;
class SaveController;

class ScanController final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScanController)

  public:
    ScanController(AppContext& context, const FileTypeTable& fileTypes, RecordBrowser& browser,
                   CatalogueController& catalogue, SaveController& saver, QComboBox* cmbCdList,
                   Form8& progress, QWidget* window);
    ~ScanController() override;

    // Returns when the run has ended: completed (and saved, when the request asks for it), or
    // given up (ScanAborted).
    void RunScan(const ScanRequest& request);

    // Set when the user gave up at the readiness prompt or cancelled the walk.
    bool ScanAborted() const { return scanAborted_; }
    void ClearScanAborted() { scanAborted_ = false; }

  signals:
    // The busy window is shown and the walk is about to begin.
    void ScanStarted();
    void StatusChanged(const QString& text);
    void SummaryChanged(const QString& text);

  private:
    bool WaitUntilReady(const ScanRequest& request);
    ScanResult WalkOnWorker(const ScanRequest& request);
    void ShowNewRecord(ScanResult&& result, const ScanRequest& request);

    AppContext& context_;
    const FileTypeTable& fileTypes_;
    RecordBrowser& browser_;
    CatalogueController& catalogue_;
    SaveController& saver_;
    QComboBox* cmbCdList_;
    Form8& progress_;
    QWidget* window_;
    BusyWalk busyWalk_;
    bool scanAborted_ = false;
};

} // namespace kartotex
