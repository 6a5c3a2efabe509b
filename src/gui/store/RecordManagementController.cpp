/*
 * Wires the record commands of the menu and the button bar: delete, rename, the chooser and the
 * properties. The chooser gets the names each time CatalogueController reads the list, and its
 * choice goes to ChooseRecord. Delete and rename return at once when no record is current, then
 * ask the user, run the change on a worker through ChangeOnWorker, and on success reload the list
 * before showing the outcome. The properties dialog is built on the stack for the record the
 * browser holds.
 */
#include "gui/store/RecordManagementController.h"

#include "core/app/RecordDeleteRename.h"
#include "gui/browse/RecordBrowser.h"
#include "gui/shared/AppContext.h"
#include "gui/shared/BackgroundWork.h"
#include "gui/shared/CentreOnWindow.h"
#include "gui/shared/Form8.h"
#include "gui/shared/MainActions.h"
#include "gui/shared/OutcomeMessage.h"
#include "gui/store/CatalogueController.h"
#include "gui/store/Form10.h"
#include "gui/store/RecordProperties.h"

#include <QAction>
#include <QComboBox>

namespace kartotex {

// Form10 is parented to the window, so Qt deletes it with the window.
RecordManagementController::RecordManagementController(AppContext& context,
                                                       CatalogueController& catalogue,
                                                       const RecordBrowser& browser,
                                                       QComboBox* cmbCdList, MainActions& actions,
                                                       Form8& progress, QWidget* window)
    : QObject(window), context_(context), catalogue_(catalogue), browser_(browser),
      cmbCdList_(cmbCdList), progress_(progress), window_(window), Form10_(new Form10(window)) {
    for (QAction* remove : {actions.mnuDel, actions.recordButtons.deleteRecord}) {
        connect(remove, &QAction::triggered, this, &RecordManagementController::DeleteCd);
    }
    for (QAction* rename : {actions.mnuRen, actions.recordButtons.rename}) {
        connect(rename, &QAction::triggered, this, &RecordManagementController::RenameCd);
    }
    for (QAction* listing : {actions.mnuList, actions.recordButtons.listing}) {
        connect(listing, &QAction::triggered, Form10_, &Form10::ShowChooser);
    }
    connect(actions.mnuRecordProperties, &QAction::triggered, this,
            &RecordManagementController::ShowRecordProperties);
    // The chooser is filled on every read of the list, also while hidden.
    connect(&catalogue_, &CatalogueController::RecordNamesChanged, Form10_, &Form10::SetNames);
    connect(Form10_, &Form10::Chosen, &catalogue_, &CatalogueController::ChooseRecord);
}

bool RecordManagementController::RecordChosen() const {
    return cmbCdList_->count() > 0 && cmbCdList_->currentIndex() >= 0;
}

// The progress window stays open for the whole change; a failure of the worker itself is returned
// in place of the change's own outcome.
Outcome RecordManagementController::ChangeOnWorker(const QString& text,
                                                   const std::function<Outcome()>& change) {
    progress_.Begin(text, false);
    Outcome outcome;
    const Outcome ran = RunInBackground([&] { outcome = change(); });
    progress_.End();
    return ran.ok ? outcome : ran;
}

void RecordManagementController::DeleteCd() {
    if (!RecordChosen()) {
        return;
    }
    const QMessageBox::StandardButton answer = context_.prompt.Message(
        window_, {QStringLiteral("Opravdu smazat vybranou databázi?"), QStringLiteral("Smazat"),
                  QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No});
    if (answer != QMessageBox::Yes) {
        return;
    }
    // The paths and the name are copied so the worker does not read the controller's members while
    // it runs.
    const CataloguePaths paths = catalogue_.Paths();
    const std::string name = catalogue_.CurrentCd().name;
    const Outcome outcome = ChangeOnWorker(QStringLiteral("Mažu záznam..."),
                                           [&paths, &name] { return DeleteRecord(paths, name); });
    if (outcome.ok) {
        // Reloaded before the message, so the window already shows the list without the deleted
        // record.
        catalogue_.ReloadAfterChange();
    }
    ShowOutcome(context_.prompt, window_, outcome);
}

void RecordManagementController::RenameCd() {
    if (!RecordChosen()) {
        return;
    }
    const std::string current = catalogue_.CurrentCd().name;
    const QString answer =
        context_.prompt.Input(window_, QStringLiteral("Napište nové jméno záznamu"),
                              QStringLiteral("Přejmenovat"), QString::fromStdString(current));
    // A cancel or an emptied field both give an empty answer and end the command.
    if (answer.isEmpty()) {
        return;
    }
    const CataloguePaths paths = catalogue_.Paths();
    const std::string newName = answer.toStdString();
    const Outcome outcome =
        ChangeOnWorker(QStringLiteral("Přejmenovávám záznam..."), [&paths, &current, &newName] {
            return RenameRecord(paths, current, newName);
        });
    // Refusals of Information severity appear as a plain message with no icon and no reload; other
    // failures go to ShowOutcome.
    if (!outcome.ok && outcome.severity == Severity::Information) {
        // The refusals of the name itself are plain notes.
        context_.prompt.Message(window_, {QString::fromStdString(outcome.message),
                                          QStringLiteral("Chyba"), QMessageBox::NoIcon});
        return;
    }
    if (outcome.ok) {
        catalogue_.ReloadAfterChange();
    }
    ShowOutcome(context_.prompt, window_, outcome);
}

void RecordManagementController::ShowRecordProperties() {
    const Record& record = browser_.record();
    // With no items there is nothing to describe, so no dialog opens.
    if (record.items.ItemCount() == 0) {
        return;
    }
    // A scanned record not stored yet has no name but its root's text.
    std::string name = catalogue_.CurrentCd().name;
    if (name.empty()) {
        name = record.items[0].displayText();
    }
    RecordProperties properties(name, browser_.Medium(), window_);
    // Sized before centring, so CentreOnWindow works from the final size; exec blocks until the
    // dialog closes and the dialog is destroyed on return.
    properties.adjustSize();
    CentreOnWindow(properties, *window_);
    properties.exec();
}

} // namespace kartotex
