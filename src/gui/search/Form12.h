#pragma once
// The index window "Rejstřík": every item of the record in memory in one flat list with its
// name, path on the medium, size and type; a type-ahead search in the names or the paths,
// sorting by any column, and the item commands of a pop-up menu. The list is a snapshot of the
// record, built when the window is opened and after a delete made in it; when another record
// replaces the one in memory it is rebuilt while the window is shown, else emptied.

#include "core/filetypes/FileTypeTable.h"
#include "core/search/IncrementalSearch.h"
#include "core/store/Record.h"
#include "gui/search/IndexColumn.h"

#include <QDialog>

#include <optional>

class QAction;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTreeView;

namespace kartotex {

class EditController;
class Form8;
class IndexModel;
class ItemController;
class Prompt;
class RecordBrowser;

class Form12 final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Form12)

  public:
    // `parent` is the main window, whose progress window, item commands and presentations the
    // index works with.
    Form12(Record& record, const FileTypeTable& fileTypes, Prompt& prompt, Form8& progress,
           ItemController& items, EditController& edits, RecordBrowser& browser, QWidget* parent);
    ~Form12() override;

    // "Rejstřík" (Ctrl+L): builds the list and shows the window without blocking, or brings it
    // forward.
    void Open();
    // Fills the list from the record's live rows under the progress window; false, told to the
    // user, when the work failed (out of memory) and the list stays empty.
    bool BuildIndex();
    // The caption of the send-to entry: the preset folder, or ".> Nedefinováno <".
    void SetSendToCaption(const QString& caption);

    IndexModel* Model() const { return model_; }

  protected:
    bool event(QEvent* event) override;

  private:
    void BuildMenu();
    // The selected entry, if any.
    std::optional<int> SelectedEntry() const;
    // The key of the selected entry's item; empty when none is selected.
    std::string SelectedKey() const;
    void SearchStep(const QString& text);
    void ChooseSearchColumn(IndexColumn column);
    void SortBy(int section);
    void StartSelected();
    void RenameSelected();
    void EntryRenamed(int entry, const QString& text);
    void DeleteSelected();
    void PropertiesOfSelected();
    void RecordReplaced();

    Record& record_;
    const FileTypeTable& fileTypes_;
    Prompt& prompt_;
    Form8& progress_;
    ItemController& items_;
    EditController& edits_;
    RecordBrowser& browser_;
    IndexModel* model_;
    QLineEdit* txtFind_;
    QRadioButton* Option1_;
    QRadioButton* Option2_;
    QTreeView* lstSeznam_;
    QMenu* mnuListMenu_ = nullptr;
    QAction* mnuSendToTemp_ = nullptr;
    IncrementalSearch search_;
    IndexColumn searchColumn_ = IndexColumn::Name;
    std::optional<IndexColumn> sortColumn_; // none until the first sort of this record's index
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    bool shownBefore_ = false;
};

} // namespace kartotex
