/*
 * Reads the stored record list into cdTable_ and the combo box, keeps currentRecord_ as the entry
 * picked there, and loads that record on a worker thread into the browser. A user's pick in the
 * combo box and ChooseRecord both go through RecordSelected, which looks the entry up by the shown
 * text and calls LoadCd; LoadCdList ends the same way for the name it is given. Each load first
 * empties the browser, then hands it the loaded record and emits the summary, status and
 * current-record signals. A problem with the list is reported once per controller, and a damaged
 * list offers a repair, after which the list is read again.
 */
#include "gui/store/CatalogueController.h"

#include "core/app/CatalogueRepair.h"
#include "core/app/Messages.h"
#include "core/app/RecordLoadSave.h"
#include "core/browse/FormatSize.h"
#include "gui/browse/RecordBrowser.h"
#include "gui/shared/AppContext.h"
#include "gui/shared/BackgroundWork.h"
#include "gui/shared/Form8.h"
#include "gui/shared/OutcomeMessage.h"
#include "gui/shared/Prompt.h"

#include <QComboBox>

namespace kartotex {

// The count is of tree nodes; the size is the items' CdDataLength as FormatSize writes it.
QString RecordSummary(const Record& record) {
    return QString::number(record.tree.NodeCount()) + QStringLiteral(" objektů načteno (") +
           QString::fromStdString(FormatSize(record.items.CdDataLength())) + QStringLiteral(" )  ");
}

// paths_ is a value member, so the catalogue paths are copied once here; activated fires only on
// the user's choices, not on setCurrentIndex.
CatalogueController::CatalogueController(AppContext& context, const Record& record,
                                         const FileTypeTable& fileTypes, RecordBrowser& browser,
                                         QComboBox* cmbCdList, Form8& progress, QWidget* window)
    : QObject(window), context_(context), record_(record), fileTypes_(fileTypes), browser_(browser),
      cmbCdList_(cmbCdList), progress_(progress), window_(window),
      paths_(context.Files().catalogue) {
    connect(cmbCdList_, &QComboBox::activated, this, &CatalogueController::RecordSelected);
}

void CatalogueController::ForgetCurrentCd() {
    // A default CdEntry, whose name is empty, stands for a record not stored.
    currentRecord_ = CdEntry{};
    emit CurrentCdChanged();
}

void CatalogueController::LoadCdList(const std::string& shown) {
    RecordListRead list = ReadRecordList(paths_);
    cdTable_ = std::move(list.entries);
    QStringList names;
    names.reserve(static_cast<qsizetype>(cdTable_.size()));
    for (const CdEntry& entry : cdTable_) {
        names.append(QString::fromStdString(entry.name));
    }
    {
        // Clearing, filling and setting the index would each emit index signals; the blocker keeps
        // them quiet so the record is loaded once, below.
        const QSignalBlocker quiet(cmbCdList_);
        cmbCdList_->clear();
        cmbCdList_->addItems(names);
        const std::size_t found = FindCdEntry(cdTable_, shown);
        // No names gives no selection (-1); a found entry gives its row; a result at or past the
        // end counts as not found, e.g. with 5 entries any result of 5 or more selects row 0.
        cmbCdList_->setCurrentIndex(names.isEmpty()           ? -1
                                    : found < cdTable_.size() ? static_cast<int>(found)
                                                              : 0);
    }
    // Emitted before any repair; a reread after a repair emits again with the repaired names.
    emit RecordNamesChanged(names);
    // Told once: every save rereads the list, and it stays as it is unless the user lets the
    // repair mend it.
    if (!list.problem.empty() && !listProblemReported_) {
        listProblemReported_ = true;
        // The flag is already set, so the reread after a repair neither reports nor offers again,
        // which ends the recursion; the return keeps this pass from loading a second time. A
        // declined repair falls through and loads from the list as read.
        if (list.state != StoredFileState::Damaged) {
            ShowOutcome(context_.prompt, window_,
                        Outcome::Failure(std::move(list.problem), Severity::Warning));
        } else if (OfferRepair()) {
            LoadCdList(shown);
            return;
        }
    }
    if (!names.isEmpty()) {
        RecordSelected();
    }
}

// Returns true once the user agrees, whether the repair then succeeded or not; its outcome is
// shown here either way.
bool CatalogueController::OfferRepair() {
    const QMessageBox::StandardButton answer = context_.prompt.Message(
        window_, {QString::fromUtf8(messages::kOfferRepair), QStringLiteral("Chyba"),
                  QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No});
    if (answer != QMessageBox::Yes) {
        return false;
    }
    progress_.Begin(QStringLiteral("Opravuji..."));
    Outcome outcome;
    const std::function<void(int)> report = PacedProgress(progress_);
    const Outcome ran = RunInBackground([&] { outcome = RepairCatalogue(paths_, report); });
    // A failure of the worker itself replaces the repair's own outcome.
    if (!ran.ok) {
        outcome = ran;
    }
    progress_.End();
    ShowOutcome(context_.prompt, window_, outcome);
    return true;
}

// Rows outside the combo box are ignored; setCurrentIndex does not emit activated, so the load is
// started directly, even for the row already shown.
void CatalogueController::ChooseRecord(int row) {
    if (row < 0 || row >= cmbCdList_->count()) {
        return;
    }
    cmbCdList_->setCurrentIndex(row);
    RecordSelected();
}

void CatalogueController::ReloadAfterChange() {
    // The record shown, the current entry and the summary are all cleared before the list is
    // reread, so none of them still names a deleted or renamed record.
    browser_.ReplaceRecord(Record{});
    ForgetCurrentCd();
    emit SummaryChanged(QString());
    LoadCdList();
}

void CatalogueController::RecordSelected() {
    const std::string chosen = cmbCdList_->currentText().toStdString();
    const std::size_t found = FindCdEntry(cdTable_, chosen);
    // A name not in the table leaves currentRecord_ as it was, and LoadCd still runs with it.
    if (found < cdTable_.size()) {
        currentRecord_ = cdTable_[found];
    }
    LoadCd();
}

void CatalogueController::LoadCd() {
    // Nothing selected: the progress window is never opened.
    if (cmbCdList_->count() == 0 || cmbCdList_->currentIndex() < 0) {
        return;
    }
    progress_.Begin(QStringLiteral("Načítám..."));
    // The record shown goes first, so a load never holds two records at once.
    browser_.ReplaceRecord(Record{});
    Record loaded;
    std::optional<RecordExtras> extras;
    Outcome outcome;
    const FileTypeTable fileTypes = fileTypes_; // the worker reads its own copy
    const std::function<void(int)> report = PacedProgress(progress_);
    const Outcome ran = RunInBackground([&] {
        outcome = LoadRecord(paths_, currentRecord_, fileTypes, loaded, report);
        // The extras are read after the load, also when the load failed.
        extras = ReadExtrasOf(paths_, currentRecord_);
    });
    if (!ran.ok) {
        // What the load left half made is dropped, not shown.
        loaded.Clear();
        extras.reset();
        outcome = ran;
    }
    // The medium goes to the browser only when extras were read.
    browser_.ReplaceRecord(std::move(loaded),
                           extras ? std::optional(extras->medium) : std::nullopt);
    progress_.End();
    // The summary is built from record_ after the browser was given the loaded record.
    emit SummaryChanged(RecordSummary(record_));
    emit StatusChanged(QString::fromUtf8(messages::kStatusLoaded));
    emit CurrentCdChanged();
    // The outcome is shown last, after every signal has updated the window.
    ShowOutcome(context_.prompt, window_, outcome);
}

} // namespace kartotex
