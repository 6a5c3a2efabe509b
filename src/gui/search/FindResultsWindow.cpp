/*
 * Shows the hits of a search of all records while a worker thread is still finding them. Run
 * starts a std::thread that calls the given Search with a FoundHitCollector. The collector turns
 * each hit into a FoundItem and numbers each record name once. It posts the hits in batches to the
 * window's thread, where Append passes them to the model only while their run number equals run_.
 * When the worker ends, it posts a call to Finish, which joins it, resorts the list and emits
 * SearchEnded. The worker reads only the atomic cancel_ from the window, and StopSearch must join
 * it before a new run starts or the window goes.
 */
#include "gui/search/FindResultsWindow.h"

#include "core/app/FindItems.h"
#include "core/app/Messages.h"
#include "core/app/SearchRecords.h"
#include "core/app/WorkFailure.h"
#include "core/store/ItemTable.h"
#include "gui/shared/BackgroundWork.h"
#include "gui/shared/FitColumns.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <cstddef>
#include <thread>
#include <unordered_map>

namespace kartotex {
// Gathers the hits on the worker and hands them to the window in batches, at most every ~100 ms,
// except that the batch that completes the first 1,000 goes at once: the list's first screens
// never wait for the pace.
class FoundHitCollector final {
  public:
    // `run` goes into every posted batch, so the window can drop the batches of a search it has
    // replaced.
    FoundHitCollector(FindResultsWindow* window, std::uint64_t run) : window_(window), run_(run) {}

    void Add(const CdEntry& record, const StoredItem& stored) {
        // The first name seen gets number 0, the next new one 1, and so on; a repeated name keeps
        // its number and is not sent again. So the n-th name in newRecords, counted across
        // batches, is the one numbered n.
        auto [known, added] =
            numbers_.try_emplace(record.name, static_cast<std::uint32_t>(numbers_.size()));
        if (added) {
            batch_.newRecords.push_back(record.name);
        }
        // Clearing first keeps the table at a single row, so row_[0] is always this hit.
        row_.Clear(); // only the hits are decoded
        row_.AppendStored(stored);
        batch_.items.push_back(FoundItemOf(row_[0], known->second));
    }
    void Flush(bool forced) {
        // True only for the flush whose batch crosses the 1,000 mark. For example, 980 handed over
        // plus a batch of 25 gives 1,005, so that batch goes at once; after that handedOver_ is
        // past the mark and the pace rules again.
        const bool firstHitsComplete =
            handedOver_ < kFirstHits && handedOver_ + batch_.items.size() >= kFirstHits;
        // Even a due flush posts nothing when there is neither a hit nor a new record name to hand
        // over.
        if (!pacer_.Due(forced || firstHitsComplete) ||
            (batch_.items.empty() && batch_.newRecords.empty())) {
            return;
        }
        // Counted before the batch is moved away, for the next crossing test.
        handedOver_ += batch_.items.size();
        PostTo(window_, [window = window_, run = run_, batch = std::move(batch_)]() mutable {
            window->Append(run, std::move(batch));
        });
        // A moved-from batch is in an unspecified state, so it is reset to empty before the next
        // Add.
        batch_ = {};
    }

  private:
    static constexpr std::size_t kFirstHits = 1000;

    FindResultsWindow* window_;
    std::uint64_t run_;
    // The number of hits posted so far by this collector.
    std::size_t handedOver_ = 0;
    // Each record name mapped to its number, for this run only.
    std::unordered_map<std::string, std::uint32_t> numbers_;
    FoundBatch batch_;
    ItemTable row_;
    ReportPacer pacer_;
};

// Every widget is a child of the window. Qt::Window makes it a top-level window despite its
// parent, and WA_DeleteOnClose deletes it once it is closed.
FindResultsWindow::FindResultsWindow(const QString& sendToCaption, QWidget* parent)
    : QWidget(parent, Qt::Window), model_(new FindResultsModel(this)),
      lstResults_(new QTreeView(this)), lblCount_(new QLabel(this)),
      cmdCancel_(new QPushButton(QStringLiteral("&Zavřít"), this)), menu_(new QMenu(this)) {
    setObjectName(QStringLiteral("FindResults"));
    setWindowTitle(QStringLiteral("Výsledky hledání"));
    setAttribute(Qt::WA_DeleteOnClose);

    lstResults_->setObjectName(QStringLiteral("lstResults"));
    lstResults_->setModel(model_);
    lstResults_->setRootIsDecorated(false);
    lstResults_->setUniformRowHeights(true);
    // The hits stay in the order they were found until the user sorts; a sort of many hits
    // takes a moment, which the cursor tells.
    QHeaderView* header = lstResults_->header();
    // Column -1 means no column shows as sorted.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setSortIndicatorShown(true);
    header->setSectionsClickable(true);
    connect(header, &QHeaderView::sortIndicatorChanged, this,
            [this](int column, Qt::SortOrder order) {
                // The sort runs at once on this thread, so the wait cursor covers all of it and is
                // put back right after.
                QApplication::setOverrideCursor(Qt::WaitCursor);
                model_->sort(column, order);
                QApplication::restoreOverrideCursor();
            });
    lstResults_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstResults_->setContextMenuPolicy(Qt::CustomContextMenu);
    // Widths are in average character widths; column 1, for example, gets room for 48 characters.
    const int unit = fontMetrics().averageCharWidth();
    for (const auto& [column, characters] : {std::pair{0, 16}, std::pair{1, 48}, std::pair{2, 10},
                                             std::pair{3, 20}, std::pair{4, 24}}) {
        lstResults_->setColumnWidth(column, characters * unit);
    }
    // Activation is Enter or a double-click, as the platform defines it.
    connect(lstResults_, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { ChooseRow(index.row()); });

    menu_->setObjectName(QStringLiteral("mnuResults"));
    QAction* start = menu_->addAction(QStringLiteral("Spustit"));
    start->setObjectName(QStringLiteral("mnuRun"));
    QMenu* sendTo = menu_->addMenu(QStringLiteral("Odeslat do"));
    sendTo->setObjectName(QStringLiteral("mnuSendTo"));
    QAction* preset = sendTo->addAction(sendToCaption);
    preset->setObjectName(QStringLiteral("mnuSendToTemp"));
    QAction* chosen = sendTo->addAction(QStringLiteral("Nalistuj"));
    chosen->setObjectName(QStringLiteral("mnuListuj"));
    // Wraps a menu action so it runs only while a row is selected, and hands it a copy of that hit
    // and the name of its record.
    const auto onSelected = [this](auto act) {
        return [this, act] {
            if (const int row = SelectedRow(); row >= 0) {
                const FoundItem hit = model_->Hit(row);
                act(hit, QString::fromStdString(model_->RecordName(hit)));
            }
        };
    };
    connect(start, &QAction::triggered, this,
            onSelected([this](const FoundItem& hit, const QString& record) {
                emit StartRequested(hit, record);
            }));
    connect(preset, &QAction::triggered, this,
            onSelected([this](const FoundItem& hit, const QString& record) {
                emit SendRequested(hit, record, false);
            }));
    connect(chosen, &QAction::triggered, this,
            onSelected([this](const FoundItem& hit, const QString& record) {
                emit SendRequested(hit, record, true);
            }));
    // The menu opens only over a row; a click on empty space shows nothing.
    connect(lstResults_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        if (lstResults_->indexAt(pos).isValid()) {
            menu_->popup(lstResults_->viewport()->mapToGlobal(pos));
        }
    });

    lblCount_->setObjectName(QStringLiteral("lblCount"));
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    // While the search runs the button stops it; once it has ended, the button closes the window.
    connect(cmdCancel_, &QPushButton::clicked, this, [this] {
        if (searching_) {
            cancel_ = true;
        } else {
            close();
        }
    });

    // Each batch the model takes in updates the count, still under the "in progress" text until
    // Finish replaces it.
    connect(model_, &QAbstractItemModel::rowsInserted, this,
            [this] { ShowCount(QString::fromUtf8(messages::kFindAllProgress)); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstResults_, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblCount_, 1);
    bottom->addWidget(cmdCancel_);
    layout->addLayout(bottom);
    // Room for 130 average characters across and 30 lines down.
    resize(130 * unit, 30 * fontMetrics().height());
}

FindResultsWindow::~FindResultsWindow() {
    // Cancels and joins the worker before the members it uses are destroyed.
    StopSearch();
}

// The hit callback returns false once cancel_ is set, which stops the search. The progress
// callback flushes too, so a batch that is due still goes while no new hit comes.
void FindResultsWindow::Start(const CataloguePaths& paths, const FindQuery& query) {
    Run([this, paths, query](FoundHitCollector& hits, bool& stopped) {
        return FindInAllRecords(
            paths, query,
            [this, &hits](const CdEntry& record, const StoredItem& item) {
                hits.Add(record, item);
                hits.Flush(false);
                return !cancel_;
            },
            [&hits](int) { hits.Flush(false); }, &stopped);
    });
}

void FindResultsWindow::Start(const CataloguePaths& paths, std::shared_ptr<const Query> query) {
    // The shared query moves into the lambda and stays alive as long as the worker runs.
    Run([this, paths, query = std::move(query)](FoundHitCollector& hits, bool& stopped) {
        return SearchRecords(
            paths, *query,
            [&hits](const CdEntry& record, const QueryHit& hit) {
                hits.Add(record, *hit.item);
                hits.Flush(false);
                // This search stops through its cancel_ pointer, not through the callback's
                // result.
                return true;
            },
            [&hits](int) { hits.Flush(false); }, &stopped, &cancel_);
    });
}

void FindResultsWindow::Run(Search search) {
    // Stopping joins the previous worker first. Its batches that are still queued carry the old
    // number, so the increment below makes Append drop them.
    StopSearch();
    ++run_;
    model_->Clear();
    // Reset only after the join, since StopSearch set it; the new search would otherwise stop at
    // once.
    cancel_ = false;
    searching_ = true;
    cmdCancel_->setText(QStringLiteral("&Zrušit"));
    ShowCount(QString::fromUtf8(messages::kFindAllProgress));
    worker_ = std::thread([this, run = run_, search = std::move(search)] {
        Outcome outcome;
        bool stopped = false;
        try {
            // Created inside the try, so a throw from the collector ends the run like a throw from
            // the search.
            FoundHitCollector hits(this, run);
            outcome = search(hits, stopped);
            // Hands over the rest, whatever the pace.
            hits.Flush(true);
        } catch (...) {
            // Out of memory, above all: the search ends as if stopped, and says why.
            outcome = FailureOf(std::current_exception());
            stopped = true;
        }
        PostTo(this, [this, run, outcome, stopped] {
            // A search replaced by a newer one was joined when the newer one started.
            if (run == run_) {
                // A cancel the search itself did not report still shows as cancelled.
                Finish(outcome, stopped || cancel_);
            }
        });
    });
}

void FindResultsWindow::Append(std::uint64_t run, FoundBatch batch) {
    if (run == run_) {
        model_->Append(std::move(batch));
    }
}

void FindResultsWindow::MoveSelection(int rows) {
    const int count = model_->rowCount();
    if (count == 0) {
        return;
    }
    const int current = SelectedRow();
    // For example, with 10 rows, row 8 selected and rows = 5, the sum 13 is clamped to row 9. With
    // no selection, row 0 is chosen whatever the sign of rows.
    const int row = current < 0 ? 0 : std::clamp(current + rows, 0, count - 1);
    lstResults_->setCurrentIndex(model_->index(row, 0));
}

bool FindResultsWindow::ChooseHit() {
    if (model_->rowCount() == 0) {
        return false;
    }
    const int row = SelectedRow();
    // With nothing selected, the first hit is chosen.
    ChooseRow(row >= 0 ? row : 0);
    return true;
}

void FindResultsWindow::ChooseRow(int row) {
    // A copy: the list may grow while the record loads.
    const FoundItem hit = model_->Hit(row);
    emit HitChosen(hit, QString::fromStdString(model_->RecordName(hit)));
}

void FindResultsWindow::Finish(const Outcome& outcome, bool stopped) {
    JoinWorker(); // it has ended: asking for this was its last act
    searching_ = false;
    cmdCancel_->setText(QStringLiteral("&Zavřít"));
    model_->Resort();
    // Fitted only now, once all rows are in; only the size and modified columns are fitted.
    FitColumns(*lstResults_, {FindResultsModel::SizeColumn, FindResultsModel::ModifiedColumn});
    ShowCount(QString::fromUtf8(stopped ? messages::kFindAllCancelled : messages::kFindAllDone));
    emit SearchEnded(outcome);
}

void FindResultsWindow::ShowCount(const QString& state) {
    // The state text, then the hit label, then the number of rows in the model.
    lblCount_->setText(state + QString::fromUtf8(messages::kFindAllHitCount) +
                       QString::number(model_->rowCount()));
}

int FindResultsWindow::SelectedRow() const {
    const QModelIndex current = lstResults_->currentIndex();
    // A current row that is no longer selected counts as none.
    return current.isValid() && lstResults_->selectionModel()->isSelected(current) ? current.row()
                                                                                   : -1;
}

void FindResultsWindow::StopSearch() {
    // Set before the join, so a running search sees it and ends.
    cancel_ = true;
    JoinWorker();
}

void FindResultsWindow::JoinWorker() {
    // The joinable check makes a second call harmless; Finish and then the destructor both join.
    if (worker_.joinable()) {
        worker_.join();
    }
}

void FindResultsWindow::keyPressEvent(QKeyEvent* event) {
    // Escape closes the window, as it closes every window the program opens beside the main one.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FindResultsWindow::closeEvent(QCloseEvent* event) {
    // Stops the search before the window is deleted on close.
    StopSearch();
    event->accept();
}

} // namespace kartotex
