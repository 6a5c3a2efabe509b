#pragma once
// "Aktualizovat..." of the record menu: the stored record shown, scanned again from the folder
// the user chooses with the record's own choices, its comments and display texts kept; the
// summary of what changed, then a save in place of the record on "Uložit" and the updated
// record shown. Anything else leaves the stored record and the window as they were.

#include "core/app/RecordUpdate.h"
#include "core/scan/ScanRun.h"
#include "core/store/Record.h"
#include "gui/scan/Form3.h"

#include <QObject>
#include <QString>

#include <optional>

class QAction;
class QWidget;

namespace kartotex {

struct AppContext;
class CatalogueController;
class Form8;

class UpdateController final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UpdateController)

  public:
    UpdateController(AppContext& context, const Record& record, CatalogueController& catalogue,
                     QAction* command, Form8& progress, QWidget* window);

    void UpdateCommand();
    // The same for the record shown, scanned from `place` without asking for a folder (the
    // medium just mounted there).
    void UpdateFrom(const QString& place);

  signals:
    // The busy window is shown and the scan is about to begin.
    void ScanStarted();
    void StatusChanged(const QString& text);

  private:
    // The record's own choices, else a filter of schemes.idx the user names.
    std::optional<ScanOptions> ChoicesFor(const std::optional<RecordExtras>& extras);
    // Scans on a worker under the busy window; asks before an update from another medium.
    std::optional<RecordUpdate> Scan(const std::optional<RecordExtras>& extras,
                                     const QString& place, const ScanOptions& choices);
    RecordUpdate ScanOnWorker(const std::optional<RecordExtras>& extras, const QString& place,
                              const ScanOptions& choices, bool force);
    // Saves the update in place; false when it was not saved, which is told.
    bool Store(const RecordUpdate& update);
    // With the fingerprints choice, those of the files the stored update has none for (new and
    // changed ones) are read from `place`.
    void ReadMissingFingerprints(const QString& place);
    // Only a record read from the catalogue can be updated.
    void EnableCommand();

    AppContext& context_;
    const Record& record_;
    CatalogueController& catalogue_;
    QAction* command_;
    Form8& progress_;
    QWidget* window_;
    BusyWalk busyWalk_;
};

} // namespace kartotex
