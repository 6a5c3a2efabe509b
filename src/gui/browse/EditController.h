#pragma once
// The user's edits of the record in memory from the main window: renaming items in the tree or
// the list, deleting them, and writing or clearing the comment of the selected item.

#include "core/store/Record.h"
#include "gui/shared/ViewMode.h"

#include <QObject>

class QWidget;

namespace kartotex {

struct AppContext;
class Form8;
class MainActions;
class RecordBrowser;

class EditController final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EditController)

  public:
    // `viewMode` is the main window's, read at each command: the tree's or the list's selection.
    EditController(AppContext& context, Record& record, RecordBrowser& browser,
                   const MainActions& actions, Form8& progress, const ViewMode& viewMode,
                   QWidget* window);

    // Puts the label of the selected node (tree) or list entry into edit mode.
    void StartRename();
    // Deletes the selected node or list entry with everything below it, after asking.
    void DeleteCommand();
    // Asks `owner`'s user whether to delete the item of `key`, shown as `text`, and deletes it
    // with everything below it under the progress window; the record root is refused. True
    // when the user agreed (the item is then gone, unless only a folder's question was No).
    bool DeleteAsking(const std::string& key, const QString& text, bool isRoot, QWidget* owner);
    // "Uložit" under the comment box.
    void StoreComment();
    // "Smazat" under the comment box: the comment becomes "-".
    void ClearComment();

    // The comment box has changed since it last received the focus.
    bool bolTxtChange() const { return bolTxtChange_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool TreeMode() const { return viewMode_ == ViewMode::Tree; }
    void TreeLabelEdited(std::size_t row, const QString& text);
    void ListLabelEdited(int position, const QString& text);
    void CommentChanged();
    // The comment box's text in the catalogue's form, with CR LF line ends.
    QString CommentText() const;

    AppContext& context_;
    Record& record_;
    RecordBrowser& browser_;
    Form8& progress_;
    const ViewMode& viewMode_;
    QWidget* window_;
    bool bolTxtChange_ = false;
};

} // namespace kartotex
