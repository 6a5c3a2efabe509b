#include "gui/store/SaveController.h"

#include "core/store/CdList.h"
#include "gui/shared/AppContext.h"
#include "gui/shared/Form8.h"
#include "gui/shared/MainActions.h"
#include "gui/store/CatalogueController.h"

#include <QAction>

namespace kartotex {
namespace {

const QString kNamePrompt = QStringLiteral("Jméno CD: ");
const QString kSaveTitle = QStringLiteral("Uložit");

MessageRequest FailureMessage(SaveOutcome outcome) {
    switch (outcome) {
    case SaveOutcome::NameHasLineBreak:
        return {QStringLiteral("Jméno záznamu nesmí obsahovat konec řádku."),
                QStringLiteral("Chyba"), QMessageBox::Warning};
    case SaveOutcome::NotStored:
        return {QStringLiteral("Záznam tohoto jména v seznamu záznamů (data/cdlist.idx) není. "
                               "Záznam nebyl uložen."),
                QStringLiteral("Chyba"), QMessageBox::Critical};
    case SaveOutcome::CatalogueDamaged:
        return {QStringLiteral("Katalog (data/cdlist.idx, data/cddata.idx) je poškozen, záznam "
                               "do něj nelze uložit. Soubory nebyly změněny."),
                QStringLiteral("Chyba"), QMessageBox::Critical};
    case SaveOutcome::WriteFailed:
    case SaveOutcome::Saved:
        break;
    }
    return {QStringLiteral("Záznam se nepodařilo zapsat do katalogu (data/cdlist.idx, "
                           "data/cddata.idx). Soubory nebyly změněny."),
            QStringLiteral("Chyba"), QMessageBox::Critical};
}

} // namespace

SaveController::SaveController(AppContext& context, const Record& record,
                               CatalogueController& catalogue, MainActions& actions,
                               Form8& progress, QWidget* window)
    : QObject(window), context_(context), record_(record), catalogue_(catalogue),
      progress_(progress), window_(window) {
    for (QAction* save : {actions.mnuSave, actions.tool1.save}) {
        connect(save, &QAction::triggered, this, [this] { SaveCd(false); });
    }
}

void SaveController::SaveCd(bool afterScan) {
    if (record_.tree.NodeCount() == 0) {
        return;
    }
    if (catalogue_.CurrentCd().name.empty()) {
        StoreNewRecord(afterScan);
    } else {
        SaveInPlace();
    }
}

void SaveController::StoreNewRecord(bool afterScan) {
    const bool autoSave = scanDialog_.autoSaveChecked && scanDialog_.autoSaveChecked();
    const auto proposal = [this] {
        return scanDialog_.proposedName ? scanDialog_.proposedName() : QString();
    };
    QString name;
    if (afterScan && autoSave) {
        name = proposal();
        if (name.isEmpty()) {
            context_.prompt.Message(
                window_,
                {QStringLiteral("Chyba při automatickém ukládání. Prosím uložte záznam ručně...")});
            return;
        }
    } else {
        name = context_.prompt.Input(window_, kNamePrompt, kSaveTitle, proposal());
        if (name.isEmpty()) {
            EndWithoutSaving();
            return;
        }
    }
    progress_.Begin(QStringLiteral("Ukládám..."));

    while (FindCdEntry(catalogue_.CdTable(), name.toStdString()) < catalogue_.CdTable().size()) {
        if (autoSave) {
            name = context_.prompt.Input(
                window_,
                QStringLiteral("CD Vámi zadaného jména již existuje. Vložte prosím nové jméno"),
                kSaveTitle, QString());
        } else {
            context_.prompt.Message(window_, {QStringLiteral("CD tohoto jména již existuje.."),
                                              QStringLiteral("Chyba"), QMessageBox::Information});
            name = context_.prompt.Input(window_, kNamePrompt, kSaveTitle, proposal());
        }
        if (name.isEmpty()) {
            EndWithoutSaving();
            return;
        }
    }

    Finish(kartotex::StoreNewRecord(catalogue_.Paths(), name.toStdString(), record_.items,
                                    [this](int percent) { progress_.SetProgress(percent); }));
}

void SaveController::SaveInPlace() {
    progress_.Begin(QStringLiteral("Ukládám..."));
    Finish(kartotex::SaveInPlace(catalogue_.Paths(), catalogue_.CurrentCd().name, record_.items,
                                 [this](int percent) { progress_.SetProgress(percent); }));
}

void SaveController::EndWithoutSaving() {
    if (scanDialog_.hideBusyWindow) {
        scanDialog_.hideBusyWindow();
    }
    progress_.End();
}

void SaveController::Finish(SaveOutcome outcome) {
    if (outcome == SaveOutcome::Saved) {
        emit StatusChanged(QStringLiteral("Záznam uložen..."));
        catalogue_.LoadCdList();
        progress_.End();
        return;
    }
    // The record stays in memory, so the user can save it again once the cause is mended.
    EndWithoutSaving();
    context_.prompt.Message(window_, FailureMessage(outcome));
}

} // namespace kartotex
