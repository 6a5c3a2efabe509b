/*
 * Wires find and find-next of the main window to the find window (Form6), to a step-by-step search
 * of the record shown, and to a search of all stored records. findNextRow_ holds the row where the
 * next search of the shown record starts. Find resets it, each hit moves it past the hit, and
 * replacing the record or running off its end sets it back to 0. At 0, find-next opens the find
 * window instead. The all-records search either runs on a worker under the progress object, asking
 * after each hit whether to go on, or fills a results window whose chosen hits are shown through
 * ShowStoredItem.
 */
#include "gui/search/FindController.h"

#include "core/app/FindItems.h"
#include "core/app/Messages.h"
#include "core/search/RecordSearch.h"
#include "gui/browse/ItemController.h"
#include "gui/browse/RecordBrowser.h"
#include "gui/browse/RunItemFile.h"
#include "gui/search/FindResultsWindow.h"
#include "gui/shared/AppContext.h"
#include "gui/shared/BackgroundWork.h"
#include "gui/shared/CentreOnWindow.h"
#include "gui/shared/Form8.h"
#include "gui/shared/MainActions.h"
#include "gui/shared/OutcomeMessage.h"
#include "gui/store/CatalogueController.h"

#include <QAction>
#include <QTreeView>

#include <future>
#include <memory>

namespace kartotex {

FindController::FindController(AppContext& context, const Record& record, RecordBrowser& browser,
                               const MainActions& actions, const ViewMode& viewMode,
                               Form8& progress, CatalogueController& catalogue,
                               ItemController& items, QWidget* window)
    : QObject(window), context_(context), record_(record), browser_(browser), viewMode_(viewMode),
      progress_(progress), catalogue_(catalogue), items_(items), actions_(actions),
      window_(window) {
    for (QAction* find : {actions.mnuSearch, actions.itemButtons.search}) {
        connect(find, &QAction::triggered, this, &FindController::Find);
    }
    for (QAction* again : {actions.mnuSearchAgain, actions.itemButtons.searchAgain}) {
        connect(again, &QAction::triggered, this, &FindController::FindAgain);
    }
    // Row numbers of one record mean nothing in another.
    connect(&browser_, &RecordBrowser::RecordReplaced, this, [this] { findNextRow_ = 0; });
}

bool FindController::CanSearch() {
    // An empty tree gives false without any message.
    if (record_.tree.NodeCount() == 0) {
        return false;
    }
    if (viewMode_ != ViewMode::Tree) {
        context_.prompt.Message(window_, {QString::fromUtf8(messages::kFindTreeOnly),
                                          QString::fromUtf8(messages::kFindWarningTitle),
                                          QMessageBox::Information});
        return false;
    }
    return true;
}

void FindController::Find() {
    if (!CanSearch()) {
        return;
    }
    findNextRow_ = 0;
    // The window is made on first use and then kept; Form6_ is a QPointer, and Discarded deletes
    // the window later and nulls the pointer, so the next Find builds a new one from the context's
    // settings.
    if (Form6_.isNull()) {
        Form6_ = new Form6(context_.settings, window_);
        connect(Form6_, &Form6::SearchRequested, this, &FindController::Search);
        connect(Form6_, &Form6::Discarded, this, [this] {
            Form6_->deleteLater();
            Form6_ = nullptr;
        });
    }
    Form6_->ShowFinder();
}

void FindController::FindAgain() {
    if (!CanSearch()) {
        return;
    }
    // With no find window the defaults of FindSettings apply here, so F3 after the window was
    // discarded searches with those.
    const FindSettings settings = CurrentSettings();
    // A search of all records cannot go on from a row, so find-next opens the find window.
    if (settings.allRecords) {
        Find();
        return;
    }
    if (findNextRow_ != 0) {
        SearchRecordShown(settings);
    } else {
        Find();
    }
    // Focus returns to the tree and its click handler runs on every path, including those that
    // opened the find window.
    browser_.Strom()->setFocus();
    browser_.TreeClicked();
    // With 10 items and a hit on row 9, findNextRow_ becomes 10 and is set back to 0 here, so the
    // next F3 opens the find window rather than searching past the end.
    if (findNextRow_ >= record_.items.ItemCount()) {
        findNextRow_ = 0;
    }
}

FindSettings FindController::CurrentSettings() const {
    // Without the window its initial values apply.
    return Form6_.isNull() ? FindSettings{} : Form6_->Settings();
}

void FindController::Search() {
    const FindSettings settings = CurrentSettings();
    if (settings.allRecords) {
        SearchAllRecords(settings);
    } else {
        SearchRecordShown(settings);
    }
}

void FindController::SearchRecordShown(const FindSettings& settings) {
    // FindNextHit looks from findNextRow_ onward; with no hit the row stays as it is, so another
    // F3 repeats the message.
    const std::optional<std::size_t> hit =
        FindNextHit(record_.items, ItemMatcher(settings.query), findNextRow_);
    if (!hit) {
        context_.prompt.Message(window_, {QString::fromUtf8(messages::kFindInRecordDone),
                                          QString::fromUtf8(messages::kFindInRecordTitle),
                                          QMessageBox::Information});
        return;
    }
    // A hit on row 4 makes the next search start at row 5.
    findNextRow_ = *hit + 1;
    browser_.ShowNode(*hit);
    browser_.Strom()->setFocus();
}

void FindController::SearchAllRecords(const FindSettings& settings) {
    if (settings.resultsInList) {
        ShowResultsList(settings);
        return;
    }
    progress_.Begin(QString::fromUtf8(messages::kFindAllProgress));
    Outcome outcome;
    bool stopped = false;
    const std::function<void(int)> report = PacedProgress(progress_);
    // The callback runs on the worker for each hit, and its answer decides whether the search goes
    // on.
    const Outcome ran = RunInBackground([&] {
        outcome = FindInAllRecords(
            catalogue_.Paths(), settings.query,
            [this](const CdEntry& record, const StoredItem&) {
                // The question is asked on the window's thread while this one waits.
                auto answer = std::make_shared<std::promise<bool>>();
                std::future<bool> goOn = answer->get_future();
                PostTo(this, [this, answer, name = QString::fromStdString(record.name)] {
                    answer->set_value(AskGoOn(name));
                });
                // The worker blocks here until the window's thread has run the posted question, so
                // this relies on RunInBackground letting posted calls run while it waits.
                return goOn.get();
            },
            report, &stopped);
    });
    progress_.End();
    if (!ran.ok) {
        ShowOutcome(context_.prompt, window_, ran);
        return;
    }
    // When the search was stopped after a hit, neither its outcome nor the done message is shown;
    // otherwise the outcome is shown, and the done message follows only on success.
    if (stopped) {
        return;
    }
    ShowOutcome(context_.prompt, window_, outcome);
    if (outcome.ok) {
        context_.prompt.Message(window_, {QString::fromUtf8(messages::kFindAllDone),
                                          QString::fromUtf8(messages::kFindAllTitle),
                                          QMessageBox::Information});
    }
}

bool FindController::AskGoOn(const QString& name) {
    // Cancel stays the answer unless the message returns Retry, so anything but Retry ends the
    // search; the message is shown through progress_.SetAside.
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    progress_.SetAside([&] {
        answer = context_.prompt.Message(
            window_, {QString::fromStdString(messages::FoundInRecord(name.toStdString())),
                      QString::fromUtf8(messages::kFindAllTitle), QMessageBox::Information,
                      QMessageBox::Retry | QMessageBox::Cancel});
    });
    return answer == QMessageBox::Retry;
}

void FindController::ShowResultsList(const FindSettings& settings) {
    FindResultsWindow* results = NewResultsWindow();
    results->show();
    results->Start(catalogue_.Paths(), settings.query);
}

FindResultsWindow* FindController::NewResultsWindow() {
    // Parented to the main window; the text of the mnuSendToTemp action is handed to it.
    auto* results = new FindResultsWindow(actions_.mnuSendToTemp->text(), window_);
    connect(results, &FindResultsWindow::HitChosen, this, &FindController::ShowFoundItem);
    connect(results, &FindResultsWindow::StartRequested, this,
            [this, results](const FoundItem& hit, const QString& record) {
                // Only files are run; starting a folder hit does nothing.
                if (hit.isFile) {
                    RunItemFile(context_.prompt, hit.path, record, results, true);
                }
            });
    connect(results, &FindResultsWindow::SendRequested, this,
            [this](const FoundItem& hit, const QString& record, bool chooseFolder) {
                const ItemToSend item{hit.path, hit.isFile, record, {}};
                if (chooseFolder) {
                    items_.SendToChosenFolder(item);
                } else {
                    items_.SendToPresetFolder(item);
                }
            });
    connect(results, &FindResultsWindow::SearchEnded, this,
            [this, results](const Outcome& outcome) {
                ShowOutcome(context_.prompt, results, outcome);
            });
    CentreOnWindow(*results, *window_);
    return results;
}

void FindController::ShowFoundItem(const FoundItem& hit, const QString& record) {
    ShowStoredItem(record, hit.key);
}

void FindController::ShowStoredItem(const QString& record, const std::string& key) {
    const std::string name = record.toStdString();
    // The record is loaded only when it is not the one shown; record_ refers to the shown record,
    // so after ChooseRecord the row lookup below runs in the newly chosen one.
    if (catalogue_.CurrentCd().name != name) {
        const std::size_t found = FindCdEntry(catalogue_.CdTable(), name);
        // FindCdEntry gives an index at or past the table's size when no entry has the name.
        if (found >= catalogue_.CdTable().size()) {
            ShowOutcome(context_.prompt, window_, Outcome::Failure(messages::RecordNotFound(name)));
            return;
        }
        catalogue_.ChooseRecord(static_cast<int>(found));
    }
    // A key missing from the record selects nothing and tells nothing.
    if (const std::optional<std::size_t> row = record_.items.FindItemRow(key)) {
        browser_.ShowNode(*row);
    }
}

} // namespace kartotex
