/*
 * Turns the main window's rename and delete commands, the label commits of the tree and list
 * models, and the info panel's comment box and buttons into edits of the record in memory. Each
 * command reads `viewMode_` to act on either the tree's or the list's selection, and most do
 * nothing on a record with no nodes. Deletion always goes through DeleteAsking, which asks first,
 * removes under the progress window with the tree model told of each removed node, and then
 * reselects the tree's current node. `bolTxtChange_` is cleared when the comment box gains the
 * focus and set by each text change, and StoreComment writes only while it is set.
 */
#include "gui/browse/EditController.h"

#include "core/edit/DeleteItem.h"
#include "core/edit/ItemTexts.h"
#include "gui/browse/FolderListModel.h"
#include "gui/browse/FolderListView.h"
#include "gui/browse/InfoPanel.h"
#include "gui/browse/RecordBrowser.h"
#include "gui/browse/TreeModel.h"
#include "gui/shared/AppContext.h"
#include "gui/shared/Form8.h"
#include "gui/shared/MainActions.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeView>

namespace kartotex {

EditController::EditController(AppContext& context, Record& record, RecordBrowser& browser,
                               const MainActions& actions, Form8& progress,
                               const ViewMode& viewMode, QWidget* window)
    : QObject(window), context_(context), record_(record), browser_(browser), progress_(progress),
      viewMode_(viewMode), window_(window) {
    // The menu command and the item button both start the same rename.
    for (QAction* rename : {actions.RenameItem, actions.itemButtons.rename}) {
        connect(rename, &QAction::triggered, this, &EditController::StartRename);
    }
    for (QAction* remove : {actions.mnuDelete, actions.itemButtons.deleteItem}) {
        connect(remove, &QAction::triggered, this, &EditController::DeleteCommand);
    }
    // Committed labels come back from the models here, so a rename reaches the record only through
    // these two slots.
    connect(browser_.Tree(), &TreeModel::LabelEdited, this, &EditController::TreeLabelEdited);
    connect(browser_.List(), &FolderListModel::LabelEdited, this, &EditController::ListLabelEdited);

    InfoPanel* panel = browser_.Frame2();
    // The filter lets eventFilter see the box gain the focus and clear the change flag.
    panel->CommentBox()->installEventFilter(this);
    connect(panel->CommentBox(), &QPlainTextEdit::textChanged, this,
            &EditController::CommentChanged);
    connect(panel->StoreButton(), &QPushButton::clicked, this, &EditController::StoreComment);
    connect(panel->ClearButton(), &QPushButton::clicked, this, &EditController::ClearComment);
}

void EditController::StartRename() {
    if (record_.tree.NodeCount() == 0) {
        return;
    }
    if (TreeMode()) {
        QTreeView* tree = browser_.Strom();
        const QModelIndex current = tree->currentIndex();
        // A node can be current without being selected, for example after a deletion; only a
        // selected one is put into edit mode.
        if (current.isValid() && tree->selectionModel()->isSelected(current)) {
            tree->edit(current);
        }
        return;
    }
    // SelectedPosition gives -1 when the list's current entry is not selected.
    const int position = browser_.lstManazer()->SelectedPosition();
    // ".." stands for the folder one level up; its label is not that folder's to change here.
    if (position < 0 || browser_.List()->Entries()[static_cast<std::size_t>(position)].isUp) {
        return;
    }
    browser_.lstManazer()->EditSelected();
}

void EditController::TreeLabelEdited(std::size_t row, const QString& text) {
    if (record_.tree.NodeCount() == 0) {
        return;
    }
    // The tree model's row is the item's row in `record_.items`; the rename goes by that item's
    // key.
    RenameItem(record_, record_.items[row].key(), text.toStdString());
}

void EditController::ListLabelEdited(int position, const QString& text) {
    const auto& entries = browser_.List()->Entries();
    // The position comes from the model's signal, so it is checked against the entries before it
    // is used as an index.
    if (record_.tree.NodeCount() == 0 || position < 0 ||
        static_cast<std::size_t>(position) >= entries.size() ||
        entries[static_cast<std::size_t>(position)].isUp) {
        return;
    }
    // The list's label changes only when the record took the new name, so a refused rename keeps
    // the old text on screen.
    if (RenameItem(record_, entries[static_cast<std::size_t>(position)].key, text.toStdString())) {
        browser_.List()->SetEntryText(position, text);
    }
}

void EditController::DeleteCommand() {
    if (record_.tree.NodeCount() == 0) {
        return;
    }
    std::string key;
    QString text;
    bool isRoot = false;
    if (TreeMode()) {
        key = browser_.SelectedNodeKey().toStdString();
        const auto row = record_.items.FindItemRow(key);
        // A key the items do not know means nothing to delete.
        if (!row) {
            return;
        }
        // The record root is the first child of `ItemTree::kNone`, the first top-level node.
        isRoot = *row == record_.tree.Children(ItemTree::kNone).front();
        text = QString::fromUtf8(record_.items[*row].displayText());
    } else {
        const int position = browser_.lstManazer()->SelectedPosition();
        if (position < 0) {
            return;
        }
        const FolderEntry& entry = browser_.List()->Entries()[static_cast<std::size_t>(position)];
        // The list marks the root by `ItemKey(0)`; it is tested before `isUp` so the root still
        // reaches DeleteAsking and its refusal message.
        isRoot = entry.key == ItemKey(0);
        if (!isRoot && entry.isUp) {
            return; // ".." would take the listed folder's parent with it
        }
        key = entry.key;
        text = QString::fromStdString(entry.text);
    }
    // The folder list is refilled only after an agreed deletion; the tree model followed each
    // removal through the remover's callbacks.
    if (DeleteAsking(key, text, isRoot, window_)) {
        browser_.FillFolderList();
    }
}

bool EditController::DeleteAsking(const std::string& key, const QString& text, bool isRoot,
                                  QWidget* owner) {
    // The root is refused with a message and false, so the caller refills nothing.
    if (isRoot) {
        context_.prompt.Message(owner, {QStringLiteral("Hlavní kořen nelze smazat..."),
                                        QStringLiteral("Smazat"), QMessageBox::Information});
        return false;
    }
    const auto answer = context_.prompt.Message(
        owner,
        {QStringLiteral("Opravdu si přejete smazat '") + text + QStringLiteral("' ?"),
         QStringLiteral("Smazat"), QMessageBox::Question, QMessageBox::Yes | QMessageBox::No});
    if (answer != QMessageBox::Yes) {
        return false;
    }

    progress_.Begin(QStringLiteral("Mažu"), false);
    TreeModel* model = browser_.Tree();
    // Each node the remover takes out of the record is wrapped in the tree model's BeginRemoveNode
    // and EndRemoveNode, keeping the tree view in step with `record_.items`.
    ItemRemover remover(record_, {[model](std::size_t row) { model->BeginRemoveNode(row); },
                                  [model] { model->EndRemoveNode(); }});
    bool deleteConfirmed = false;
    // This callback answers the question about a folder that still holds items; it yields true
    // only for Yes.
    remover.DeleteItem(key, DeleteMode::User, deleteConfirmed, [this, owner] {
        QMessageBox::StandardButton answer = QMessageBox::No;
        // `answer` is written by reference inside SetAside, so the prompt must have run by the
        // time SetAside returns for the result to be read after it.
        progress_.SetAside([&] {
            answer = context_.prompt.Message(owner, {QString::fromUtf8(kNonEmptyFolderQuestion),
                                                     QString::fromUtf8(kNonEmptyFolderTitle),
                                                     QMessageBox::Question,
                                                     QMessageBox::Yes | QMessageBox::No});
        });
        return answer == QMessageBox::Yes;
    });
    progress_.End();

    // The tree moved its current node off the removed one; the commands act on it selected.
    QTreeView* tree = browser_.Strom();
    const QModelIndex current = tree->currentIndex();
    // After the removal the tree's current node may be left unselected, and StartRename and the
    // comment commands only act on a selected node.
    if (current.isValid() && !tree->selectionModel()->isSelected(current)) {
        tree->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
    }
    // True even when a folder's question was answered No and the item stayed.
    return true;
}

QString EditController::CommentText() const {
    // The box ends lines with LF; each becomes CR LF, so "a\nb" turns into "a\r\nb".
    return browser_.Frame2()->CommentBox()->toPlainText().replace(QLatin1Char('\n'),
                                                                  QStringLiteral("\r\n"));
}

void EditController::CommentChanged() {
    bolTxtChange_ = true;
    // The counter measures the CR LF form, the same text StoreComment passes on.
    const std::size_t length = CommentLength(CommentText().toStdString());
    browser_.Frame2()->CharacterCount()->setText(
        QStringLiteral("Délka ") + QString::number(length) + QStringLiteral(" / 2000"));
}

bool EditController::eventFilter(QObject* watched, QEvent* event) {
    // Each focus-in starts a fresh count of changes; the event is still passed on, not consumed.
    if (watched == browser_.Frame2()->CommentBox() && event->type() == QEvent::FocusIn) {
        bolTxtChange_ = false;
    }
    return QObject::eventFilter(watched, event);
}

void EditController::StoreComment() {
    const QString key = browser_.SelectedNodeKey();
    // With no nodes or no selected node there is no item to store the comment on.
    if (record_.tree.NodeCount() == 0 || key.isEmpty()) {
        return;
    }
    if (bolTxtChange_) {
        QPlainTextEdit* box = browser_.Frame2()->CommentBox();
        const CommentStoreResult result =
            kartotex::StoreComment(record_, key.toStdString(), CommentText().toStdString());
        // A comment over the limit is reported with its length, and the return leaves the text in
        // the box for editing.
        if (result.outcome == CommentStore::TooLong) {
            context_.prompt.Message(window_,
                                    {QString::fromStdString(CommentTooLongMessage(result.length)),
                                     QStringLiteral("Chyba"), QMessageBox::NoIcon});
            return;
        }
        // An empty box shows the no-comment text instead of staying blank.
        if (box->toPlainText().isEmpty()) {
            box->setPlainText(QString::fromUtf8(kNoComment));
        }
        QApplication::beep();
        // Any outcome other than Stored falls through and reloads the item's comment.
        if (result.outcome == CommentStore::Stored) {
            return;
        }
    }
    // Nothing to store: the item's stored comment goes back into the box.
    if (TreeMode()) {
        // Focusing the view and repeating its click handler reloads the comment; taking the focus
        // away from the box also means the next focus-in clears the change flag.
        browser_.Strom()->setFocus();
        browser_.TreeClicked();
    } else {
        browser_.lstManazer()->VisibleView()->setFocus();
        browser_.ListClicked();
    }
}

void EditController::ClearComment() {
    // setPlainText emits textChanged, so CommentChanged sets the change flag and the StoreComment
    // that follows writes the no-comment text.
    browser_.Frame2()->CommentBox()->setPlainText(QString::fromUtf8(kNoComment));
    StoreComment();
}

} // namespace kartotex
