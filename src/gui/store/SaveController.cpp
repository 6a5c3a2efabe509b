/*
 * The save command turns the record in memory into a record of the catalogue. SaveCd picks the
 * path from the catalogue's current record. A record with no name there is stored as new, under a
 * name the user settles, with the extras, fingerprints and details that RecordScanned left. Any
 * other record is written back in place. Both paths open the progress window and then hand a save
 * function to Finish. Finish runs it on a worker, then reloads the record list or closes the
 * window and shows the failure.
 */
#include "gui/store/SaveController.h"

#include "core/app/Messages.h"
#include "core/app/RecordLoadSave.h"
#include "gui/shared/AppContext.h"
#include "gui/shared/BackgroundWork.h"
#include "gui/shared/Form8.h"
#include "gui/shared/MainActions.h"
#include "gui/shared/OutcomeMessage.h"
#include "gui/store/CatalogueController.h"

#include <QAction>

namespace kartotex {
namespace {

const QString kNamePrompt = QStringLiteral("Jméno CD: ");
const QString kSaveTitle = QStringLiteral("Uložit");

} // namespace

SaveController::SaveController(AppContext& context, const Record& record,
                               CatalogueController& catalogue, MainActions& actions,
                               Form8& progress, QWidget* window)
    : QObject(window), context_(context), record_(record), catalogue_(catalogue),
      progress_(progress), window_(window) {
    // The menu item and the toolbar button run the same save with afterScan false, so a save
    // started by hand always asks for the name.
    for (QAction* save : {actions.mnuSave, actions.recordButtons.save}) {
        connect(save, &QAction::triggered, this, [this] { SaveCd(false); });
    }
}

void SaveController::SaveCd(bool afterScan) {
    // An empty tree has nothing to store, so the command does nothing and no window is opened.
    if (record_.tree.NodeCount() == 0) {
        return;
    }
    // An empty name means the record in memory never came from the catalogue, so it must be stored
    // as new.
    if (catalogue_.CurrentCd().name.empty()) {
        SaveScannedRecord(afterScan);
    } else {
        SaveLoadedRecord();
    }
}

void SaveController::SaveScannedRecord(bool afterScan) {
    const bool autoSave = scanned_.saveAfterScan;
    const QString proposal = scanned_.name;
    QString name;
    // The name is taken without asking only when the scan's completion calls and the user chose to
    // save after the scan.
    if (afterScan && autoSave) {
        name = proposal;
        // An automatic save has no one to name the record, so an empty proposal stops the save
        // with a message.
        if (name.isEmpty()) {
            context_.prompt.Message(window_, {QString::fromUtf8(messages::kAutoSaveFailed)});
            return;
        }
    } else {
        // Input returns empty on cancel, so an empty typed name also ends the save.
        name = context_.prompt.Input(window_, kNamePrompt, kSaveTitle, proposal);
        if (name.isEmpty()) {
            EndWithoutSaving();
            return;
        }
    }
    // Repeats until the name is free, the catalogue refuses it, or the user gives up.
    for (;;) {
        const NameCheck check = CheckNewRecordName(catalogue_.Paths(), name.toStdString());
        if (check.verdict == NameVerdict::Free) {
            break;
        }
        // A refusal is final: no new name is asked, and the check's message is shown once the
        // progress window is closed.
        if (check.verdict == NameVerdict::Refused) {
            EndWithoutSaving();
            ShowOutcome(context_.prompt, window_, Outcome::Failure(check.message));
            return;
        }
        // A name already in use during an automatic save is asked for again with no default. A
        // save by hand first shows the check's message and then offers the proposal again.
        if (autoSave) {
            name = context_.prompt.Input(window_, QString::fromUtf8(messages::kNameInUseAskAgain),
                                         kSaveTitle, QString());
        } else {
            context_.prompt.Message(window_, {QString::fromStdString(check.message),
                                              QStringLiteral("Chyba"), QMessageBox::Information});
            name = context_.prompt.Input(window_, kNamePrompt, kSaveTitle, proposal);
        }
        if (name.isEmpty()) {
            EndWithoutSaving();
            return;
        }
    }

    // Shown once the name is settled, so it never stands over the questions about the name.
    progress_.Begin(QStringLiteral("Ukládám..."));
    const std::string chosen = name.toStdString();
    Finish([&](const ProgressCallback& report) {
        return StoreRecordAs(catalogue_.Paths(), chosen, record_.items, report, scannedExtras_,
                             scannedFingerprints_, scannedDetails_);
    });
}

void SaveController::SaveLoadedRecord() {
    progress_.Begin(QStringLiteral("Ukládám..."));
    const std::string name = catalogue_.CurrentCd().name;
    // An in-place save passes no scan extras, fingerprints or details; the stored record's name
    // picks the block that is written over.
    Finish([&](const ProgressCallback& report) {
        return SaveRecordInPlace(catalogue_.Paths(), name, record_.items, report);
    });
}

void SaveController::EndWithoutSaving() {
    progress_.End();
}

void SaveController::Finish(const std::function<Outcome(const ProgressCallback&)>& save) {
    // The worker only reads the record; the modal progress window keeps every edit away.
    Outcome outcome;
    // The progress callback is built from the progress window before the worker starts and is
    // handed to the save.
    const ProgressCallback report = PacedProgress(progress_);
    const Outcome ran = RunInBackground([&] { outcome = save(report); });
    // A failure to run the worker at all replaces whatever the save function left.
    if (!ran.ok) {
        outcome = ran;
    }
    if (outcome.ok) {
        emit StatusChanged(QString::fromUtf8(messages::kStatusSaved));
        // The list is read again before the window closes, so a new or rewritten record shows at
        // once.
        catalogue_.LoadCdList();
        progress_.End();
        return;
    }
    // The record stays in memory, so the user can save it again once the cause is mended.
    EndWithoutSaving();
    ShowOutcome(context_.prompt, window_, outcome);
}

} // namespace kartotex
