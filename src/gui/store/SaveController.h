#pragma once
// The save command of the main window: the record in memory goes to the catalogue, as a new
// record named by the user or in place of its stored block, and the record list is read again.

#include "core/app/Outcome.h"
#include "core/companion/RecordExtras.h"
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

// What the user chose for a scanned record before its scan.
struct ScannedRecordChoices {
    QString name;               // suggested when the record is saved
    bool saveAfterScan = false; // its scan's window stores it as soon as the scan completes
};

class SaveController final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SaveController)

  public:
    SaveController(AppContext& context, const Record& record, CatalogueController& catalogue,
                   MainActions& actions, Form8& progress, QWidget* window);

    // The record in memory was just scanned with these choices; its save keeps `extras` (the
    // medium and the scan's choices) and the fingerprints and details the scan read in the
    // companion database. They stay until the next scan.
    void RecordScanned(ScannedRecordChoices choices, RecordExtras extras = {},
                       std::vector<RowFingerprint> fingerprints = {},
                       std::vector<RowDetails> details = {}) {
        scanned_ = std::move(choices);
        scannedExtras_ = std::move(extras);
        scannedFingerprints_ = std::move(fingerprints);
        scannedDetails_ = std::move(details);
    }

    // Stores a scanned record (its name asked for, or the name chosen for the scan when
    // `afterScan` and the scan's save after it are on) or writes a loaded one back in place; a
    // completed save reloads the record list.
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
    ScannedRecordChoices scanned_;
    RecordExtras scannedExtras_;
    std::vector<RowFingerprint> scannedFingerprints_;
    std::vector<RowDetails> scannedDetails_;
};

} // namespace kartotex
