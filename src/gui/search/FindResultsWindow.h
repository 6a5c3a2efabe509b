#pragma once
// The results list of a search of all records: one row per hit, filled as the data file is read
// on a worker thread, with the count and "Zrušit" while it runs ("Zavřít" once it has ended).
// A new search started in the window cancels the one running and begins an empty list. Enter or
// a double-click asks for the hit's record and item to be shown; the pop-up menu opens a file or
// sends the item. The window goes when it is closed (Escape too), and its search with it.

#include "core/app/Outcome.h"
#include "core/search/FindQuery.h"
#include "core/search/Query.h"
#include "core/store/Catalogue.h"
#include "gui/search/FindResultsModel.h"

#include <QPointer>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

class QLabel;
class QMenu;
class QPushButton;
class QTreeView;

namespace kartotex {

class FoundHitCollector;

class FindResultsWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FindResultsWindow)

  public:
    // `sendToCaption` is the caption of the preset send-to entry.
    FindResultsWindow(const QString& sendToCaption, QWidget* parent);
    ~FindResultsWindow() override;

    // Starts the search; the list fills as it goes.
    void Start(const CataloguePaths& paths, const FindQuery& query);
    void Start(const CataloguePaths& paths, std::shared_ptr<const Query> query);
    // Moves the selection `rows` rows down (up when negative), within the list; with nothing
    // selected, down selects the first hit.
    void MoveSelection(int rows);
    FindResultsModel* Results() const { return model_; }
    // Asks for the selected hit, else the first, to be shown; false when the list is empty.
    bool ChooseHit();
    // From a start until the window has the search's end.
    bool Searching() const { return searching_; }

  signals:
    // The hit at `row` was chosen with Enter or a double-click.
    void HitChosen(const FoundItem& hit, const QString& record);
    void StartRequested(const FoundItem& hit, const QString& record);
    // To the preset folder when `chooseFolder` is false, else to a folder the user chooses.
    void SendRequested(const FoundItem& hit, const QString& record, bool chooseFolder);
    // The search ended (to its end, cancelled or failed).
    void SearchEnded(const Outcome& outcome);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    friend class FoundHitCollector;
    // The search run on the worker: it hands each hit to the collector and tells whether it was
    // stopped.
    using Search = std::function<Outcome(FoundHitCollector& hits, bool& stopped)>;

    void Run(Search search);
    // A batch of the search numbered `run`; the batches of a search replaced since are dropped.
    void Append(std::uint64_t run, FoundBatch batch);
    void Finish(const Outcome& outcome, bool stopped);
    void ChooseRow(int row);
    void ShowCount(const QString& state);
    // The hit the pop-up menu or the keyboard works on, or -1.
    int SelectedRow() const;
    void StopSearch();
    void JoinWorker();

    FindResultsModel* model_;
    QTreeView* lstResults_;
    QLabel* lblCount_;
    QPushButton* cmdCancel_;
    QMenu* menu_;
    std::thread worker_;
    std::atomic_bool cancel_{false};
    bool searching_ = false; // from Start until the window has the search's end
    std::uint64_t run_ = 0;  // the number of the search the list shows
};

} // namespace kartotex
