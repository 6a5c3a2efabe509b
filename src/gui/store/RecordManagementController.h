#pragma once
// The commands of the main window on whole records: delete the current record, give it a new
// name, choose a record in the chooser Form10, and show the properties of the record in memory.

#include "core/app/Outcome.h"

#include <QObject>

#include <functional>

class QComboBox;
class QWidget;

namespace kartotex {

struct AppContext;
class CatalogueController;
class Form10;
class Form8;
class MainActions;
class RecordBrowser;

class RecordManagementController final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecordManagementController)

  public:
    RecordManagementController(AppContext& context, CatalogueController& catalogue,
                               const RecordBrowser& browser, QComboBox* cmbCdList,
                               MainActions& actions, Form8& progress, QWidget* window);

    // Deletes the current record from the catalogue once the user confirms it.
    void DeleteCd();
    // Asks for a new name of the current record and writes it into the list file.
    void RenameCd();
    // Shows the name of the record in memory and what its scan read of the medium.
    void ShowRecordProperties();
    Form10& Chooser() { return *Form10_; }

  private:
    // A record is current: the combo box holds names and one is selected.
    bool RecordChosen() const;
    // Runs a change of the stored records on a worker under the progress window showing `text`:
    // it copies and flushes the whole data file and may wait for another writer's lock.
    Outcome ChangeOnWorker(const QString& text, const std::function<Outcome()>& change);

    AppContext& context_;
    CatalogueController& catalogue_;
    const RecordBrowser& browser_;
    QComboBox* cmbCdList_;
    Form8& progress_;
    QWidget* window_;
    Form10* Form10_;
};

} // namespace kartotex
