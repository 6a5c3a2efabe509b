#pragma once
// The scan run of the main window: the readiness test of the chosen place, the walk on a worker
// thread while the busy window shows the folder being walked, and the new record in place of the
// loaded one once the walk completed. A cancelled or refused run leaves the loaded record as it
// was.

#include "core/filetypes/FileTypeTable.h"
#include "core/scan/ScanRun.h"

#include <QObject>
#include <QString>

#include <atomic>

class QComboBox;

namespace kartotex {

struct AppContext;
class CatalogueController;
class Form3;
class Form8;
class RecordBrowser;

// What to scan and how, as the new-record dialog (or the wizard through it) chose it.
struct ScanRequest {
    QString place;      // a folder, or a volume's mount point followed by "/"
    QString volumeRoot; // the chosen volume's mount point; empty for a folder scan
    ScanOptions options;
};

class ScanController final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScanController)

  public:
    ScanController(AppContext& context, const FileTypeTable& fileTypes, RecordBrowser& browser,
                   CatalogueController& catalogue, QComboBox* cmbCdList, Form8& progress,
                   QWidget* window);
    ~ScanController() override;

    // Returns when the run has ended: completed, or given up (ScanAborted).
    void RunScan(const ScanRequest& request);

    // Set when the user gave up at the readiness prompt or cancelled the walk.
    bool ScanAborted() const { return scanAborted_; }
    void ClearScanAborted() { scanAborted_ = false; }

    // For a save that gives up while the busy window is shown.
    void HideBusyWindow();

  signals:
    // The busy window is shown and the walk is about to begin.
    void ScanStarted();
    void StatusChanged(const QString& text);
    void SummaryChanged(const QString& text);

  private:
    bool WaitUntilReady(const ScanRequest& request);
    ScanResult WalkOnWorker(const ScanRequest& request);
    void ShowNewRecord(ScanResult&& result);

    AppContext& context_;
    const FileTypeTable& fileTypes_;
    RecordBrowser& browser_;
    CatalogueController& catalogue_;
    QComboBox* cmbCdList_;
    Form8& progress_;
    QWidget* window_;
    Form3* Form3_ = nullptr;
    std::atomic_bool cancel_{false};
    bool scanAborted_ = false;
};

} // namespace kartotex
