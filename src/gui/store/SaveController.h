#pragma once
// The save command of the main window: the record in memory goes to the catalogue, as a new
// record named by the user or in place of its stored block, and the record list is read again.

#include "core/app/Outcome.h"
#include "core/store/LoadCd.h"
#include "core/store/Record.h"

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace kartotex {

struct AppContext;
class CatalogueController;
class Form8;
class MainActions;

// What the save reads from the scan's windows.
struct ScanDialogLink {
    std::function<QString()> proposedName; // the new-record dialog's name field
    std::function<bool()> autoSaveChecked; // its "save after the scan" switch
    std::function<void()> hideBusyWindow;  // hides the scan's busy window when the save gives up
};

class SaveController final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SaveController)

  public:
    SaveController(AppContext& context, const Record& record, CatalogueController& catalogue,
                   MainActions& actions, Form8& progress, QWidget* window);

    void SetScanDialog(ScanDialogLink link) { scanDialog_ = std::move(link); }

    // Stores a scanned record (its name asked for, or taken from the new-record dialog when
    // `afterScan` and automatic saving are on) or writes a loaded one back in place; a completed
    // save reloads the record list.
    void SaveCd(bool afterScan);

  signals:
    void StatusChanged(const QString& text);

  private:
    // A record not yet in the catalogue: settles its name, then stores it as a new record.
    void SaveScannedRecord(bool afterScan);
    // A record loaded from the catalogue: written back over its stored block.
    void SaveLoadedRecord();
    // The save ends with nothing written: the user gave up, or the catalogue refused it.
    void EndWithoutSaving();
    // Runs the save on a worker, then reloads the record list or tells why it failed.
    void Finish(const std::function<Outcome(const ProgressCallback&)>& save);

    AppContext& context_;
    const Record& record_;
    CatalogueController& catalogue_;
    Form8& progress_;
    QWidget* window_;
    ScanDialogLink scanDialog_;
};

} // namespace kartotex
