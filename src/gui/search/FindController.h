#pragma once
// Find (Ctrl+F) and find next (F3) of the main window: the find window, the search of the record
// shown, which selects each hit in the tree, and the search of all stored records under the
// progress window, which names the record of each hit. Searching works in the tree view only.

#include "core/store/Record.h"
#include "gui/search/FindResultsModel.h"
#include "gui/search/Form6.h"
#include "gui/shared/ViewMode.h"

#include <QObject>
#include <QPointer>

#include <cstddef>

class QWidget;

namespace kartotex {

struct AppContext;
class CatalogueController;
class FindResultsWindow;
class Form8;
class ItemController;
class MainActions;
class RecordBrowser;

class FindController final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FindController)

  public:
    // `viewMode` is the main window's, read at each command.
    FindController(AppContext& context, const Record& record, RecordBrowser& browser,
                   const MainActions& actions, const ViewMode& viewMode, Form8& progress,
                   CatalogueController& catalogue, ItemController& items, QWidget* window);

    // "&Najít": the find window, the search starting at the first row.
    void Find();
    // "Najít &další": the search of the record shown goes on behind the last hit.
    void FindAgain();

    // The row the next search of the record shown starts at; 0 when none is under way.
    std::size_t FindNextRow() const { return findNextRow_; }
    // The find window while it is open (shown or hidden), else null.
    Form6* FindWindow() const { return Form6_; }

    // A results list of a search of all records, not shown yet, centred over the main window: a
    // hit chosen in it is shown, and its pop-up menu opens or sends the hit.
    FindResultsWindow* NewResultsWindow();

    // Loads the stored record named `record` unless it is the one shown, and selects the item
    // of that key in the tree; a record no longer stored is told.
    void ShowStoredItem(const QString& record, const std::string& key);

  private:
    // False, after telling the user, when searching cannot start: no record shown, or not the
    // tree view.
    bool CanSearch();
    void Search();
    FindSettings CurrentSettings() const;
    void SearchRecordShown(const FindSettings& settings);
    void SearchAllRecords(const FindSettings& settings);
    void ShowResultsList(const FindSettings& settings);
    void ShowFoundItem(const FoundItem& hit, const QString& record);
    // Asks, on this thread, whether to go on after a hit in the record named `name`.
    bool AskGoOn(const QString& name);

    AppContext& context_;
    const Record& record_;
    RecordBrowser& browser_;
    const ViewMode& viewMode_;
    Form8& progress_;
    CatalogueController& catalogue_;
    ItemController& items_;
    const MainActions& actions_;
    QWidget* window_;
    QPointer<Form6> Form6_;
    std::size_t findNextRow_ = 0;
};

} // namespace kartotex
