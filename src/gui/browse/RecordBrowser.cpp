/*
 * Keeps a tree view, a folder list and an information panel in step with one record held by
 * reference. Both views' selection signals lead to TreeClicked or ListClicked, but only for the
 * view that is not hidden, so the panel follows whichever presentation is shown; a list click also
 * moves the tree's current node. Replacing the record is bracketed by BeginRebuild and EndRebuild,
 * which wrap a model reset in the RecordReplacing and RecordReplaced signals; the root is then
 * selected and the list refilled. A flag lets a caller select a list entry without the panel or
 * tree reacting.
 */
#include "gui/browse/RecordBrowser.h"

#include "gui/browse/FolderListModel.h"
#include "gui/browse/FolderListView.h"
#include "gui/browse/InfoPanel.h"
#include "gui/browse/TreeModel.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTreeView>

namespace kartotex {

// The two models are children of this object; the views and panel get `parent` as their Qt parent,
// so that widget owns them.
RecordBrowser::RecordBrowser(Record& record, QWidget* parent)
    : QObject(parent), record_(record), treeModel_(new TreeModel(record, this)),
      listModel_(new FolderListModel(this)), Strom_(new QTreeView(parent)),
      lstManazer_(new FolderListView(listModel_, parent)), Frame2_(new InfoPanel(parent)) {
    Strom_->setObjectName(QStringLiteral("Strom"));
    Strom_->setModel(treeModel_);
    Strom_->setHeaderHidden(true);
    Strom_->setUniformRowHeights(true);
    Strom_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Strom_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The panel follows the selection of the presentation shown, however it changed: by the
    // mouse, the keyboard or the program.
    QItemSelectionModel* treeSelection = Strom_->selectionModel();
    // Both currentChanged and selectionChanged lead here, so one click may refresh the panel
    // twice; each call reads the selection afresh.
    connect(treeSelection, &QItemSelectionModel::currentChanged, this,
            &RecordBrowser::TreeSelectionChanged);
    connect(treeSelection, &QItemSelectionModel::selectionChanged, this,
            &RecordBrowser::TreeSelectionChanged);
    QItemSelectionModel* listSelection = lstManazer_->VisibleView()->selectionModel();
    connect(listSelection, &QItemSelectionModel::currentChanged, this,
            &RecordBrowser::ListSelectionChanged);
    connect(listSelection, &QItemSelectionModel::selectionChanged, this,
            &RecordBrowser::ListSelectionChanged);
    connect(lstManazer_, &FolderListView::EntryActivated, this, &RecordBrowser::ListActivated);
}

void RecordBrowser::BeginRebuild() {
    // RecordReplacing goes out before the reset begins, while rows listeners have read are still
    // valid.
    emit RecordReplacing();
    treeModel_->BeginRebuild();
}

void RecordBrowser::EndRebuild() {
    treeModel_->EndRebuild();
    // The panel spoke of an item of the record that is gone.
    Frame2_->ClearItemInfo();
    emit RecordReplaced();
}

void RecordBrowser::ReplaceRecord(Record&& next, std::optional<MediumIdentity> medium) {
    BeginRebuild();
    // The record is swapped inside the model reset, so the view never reads a half-replaced tree.
    record_ = std::move(next);
    medium_ = std::move(medium);
    EndRebuild();
    // A new record starts with its root chosen in the tree, as the list starts on its first entry.
    const QModelIndex root = treeModel_->index(0, 0);
    if (root.isValid()) {
        // Making the root current emits currentChanged, which fills the panel with the root's item
        // when the tree is shown.
        Strom_->setCurrentIndex(root);
    }
    ShowFolderRoot();
}

void RecordBrowser::ShowFolderRoot() {
    navigation_.ShowFolderRoot(record_.items);
    FillFolderList();
}

void RecordBrowser::FillFolderList() {
    auto entries = navigation_.FillFolderList(record_);
    // When navigation gives no entries, the list and its selection are left as they were.
    if (!entries) {
        return;
    }
    listModel_->SetEntries(std::move(*entries));
    // Selecting position 0 fires the list's selection signals, which update the panel when the
    // list is the view shown.
    lstManazer_->SelectPosition(0);
    // An empty list selects nothing, so no selection signal tells the panel.
    if (listModel_->Entries().empty()) {
        ListSelectionChanged();
    }
}

QString RecordBrowser::SelectedNodeKey() const {
    const QModelIndex current = Strom_->currentIndex();
    // A current index that is not also selected counts as no node.
    if (!current.isValid() || !Strom_->selectionModel()->isSelected(current)) {
        return {};
    }
    return current.data(TreeModel::KeyRole).toString();
}

bool RecordBrowser::TreeShown() const {
    return !Strom_->isHidden();
}

void RecordBrowser::TreeSelectionChanged() {
    if (TreeShown()) {
        TreeClicked();
    }
}

void RecordBrowser::SelectListEntryQuietly(int position) {
    // The selection signals arrive inside SelectPosition, so the flag set around it makes
    // ListSelectionChanged ignore them.
    quietListSelection_ = true;
    lstManazer_->SelectPosition(position);
    quietListSelection_ = false;
}

void RecordBrowser::ListSelectionChanged() {
    if (!TreeShown() && !quietListSelection_) {
        ListClicked();
    }
}

void RecordBrowser::TreeClicked() {
    const QString key = SelectedNodeKey();
    if (record_.tree.NodeCount() == 0 || key.isEmpty()) {
        Frame2_->ClearItemInfo();
        return;
    }
    ShowItemInfo(key);
}

void RecordBrowser::ListClicked() {
    const int position = lstManazer_->SelectedPosition();
    if (listModel_->Entries().empty() || position < 0) {
        Frame2_->ClearItemInfo();
        return;
    }
    const QString key =
        QString::fromStdString(listModel_->Entries()[static_cast<std::size_t>(position)].key);
    // The tree's current node follows the entry; when this runs from the list's signals the tree
    // is hidden, so TreeSelectionChanged ignores the resulting signal.
    if (const auto row = record_.items.FindItemRow(key.toStdString())) {
        const QModelIndex node = treeModel_->IndexOfRow(*row);
        if (node.isValid()) {
            Strom_->setCurrentIndex(node);
        }
    }
    if (record_.tree.NodeCount() == 0) {
        Frame2_->ClearItemInfo();
        return;
    }
    ShowItemInfo(key);
}

void RecordBrowser::ListActivated() {
    const int position = lstManazer_->SelectedPosition();
    if (listModel_->Entries().empty() || position < 0) {
        return;
    }
    const FolderEntry entry = listModel_->Entries()[static_cast<std::size_t>(position)];
    // Enter returns true when it changed folder, into one or up, and the list is refilled;
    // otherwise a file entry is announced by its key.
    if (navigation_.Enter(entry, record_.items)) {
        FillFolderList();
    } else if (entry.isFile) {
        emit FileActivated(QString::fromStdString(entry.key));
    }
}

void RecordBrowser::ShowNode(std::size_t row) {
    const QModelIndex node = treeModel_->IndexOfRow(row);
    if (!node.isValid()) {
        return;
    }
    // Every ancestor is expanded, nearest first, so the node is visible before it is made current
    // and scrolled to.
    for (QModelIndex above = node.parent(); above.isValid(); above = above.parent()) {
        Strom_->expand(above);
    }
    Strom_->setCurrentIndex(node);
    Strom_->scrollTo(node);
}

void RecordBrowser::OpenClose(bool expand) {
    if (record_.items.LiveItemCount() == 0 || record_.tree.NodeCount() == 0) {
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard restores the cursor on any exit from this scope, an exception included.
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    if (expand) {
        Strom_->expandAll();
    } else {
        Strom_->collapseAll();
    }
}

void RecordBrowser::ShowItemInfo(const QString& key) {
    const auto row = record_.items.FindItemRow(key.toStdString());
    if (row) {
        const ItemView item = record_.items[*row];
        // The root stands for the whole medium, so it shows what the scan read of it.
        const auto& topNodes = record_.tree.Children(ItemTree::kNone);
        // Only the first top-level node gets the medium details, and only when the medium is
        // known: with top nodes {7, 12}, row 7 passes the medium, row 12 does not.
        const bool root = medium_ && !topNodes.empty() && *row == topNodes.front();
        Frame2_->ShowItemInfo(&item, root ? &*medium_ : nullptr);
    } else {
        // A key with no item row empties the panel.
        Frame2_->ShowItemInfo(nullptr);
    }
}

} // namespace kartotex
