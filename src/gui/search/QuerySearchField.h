#pragma once
// The search field of the main window's toolbar row: a query over all stored records, searched
// once the typing pauses, its hits in a results list beside the main window that leaves the
// keyboard in the field; each new query cancels the search of the one before. A query that
// cannot be read is told beside the field, where it goes wrong, and nothing is searched. Enter
// shows the selected hit, else the first; the arrow keys choose among the hits without leaving
// the field, and Escape closes the list.

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTimer;

namespace kartotex {

class CatalogueController;
class FindController;
class FindResultsWindow;

class QuerySearchField final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuerySearchField)

  public:
    // How long the typing must pause before the query is searched.
    static constexpr int kPauseMilliseconds = 250;

    QuerySearchField(FindController& finder, const CatalogueController& catalogue, QWidget* parent);

    // Gives the field the keyboard with its text selected, so typing replaces the query.
    void TakeKeyboard();
    // The results list of the field's queries while it is open, else null.
    FindResultsWindow* Results() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void QueryEdited();
    void Search();
    void ShowHit();

    FindController& finder_;
    const CatalogueController& catalogue_;
    QLineEdit* txtQuery_;
    QLabel* lblQueryError_;
    QTimer* tmrQuery_;
    QPointer<FindResultsWindow> results_;
    bool showHitAtEnd_ = false; // Enter came before the query's hits
};

} // namespace kartotex
