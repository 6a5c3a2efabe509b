#include "gui/browse/RecordBrowser.h"

#include "gui/browse/FolderListModel.h"
#include "gui/browse/FolderListView.h"
#include "gui/browse/InfoPanel.h"
#include "gui/browse/TreeModel.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTreeView>

namespace kartotex {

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
    connect(Strom_, &QTreeView::clicked, this, &RecordBrowser::TreeClicked);
    connect(Strom_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &RecordBrowser::TreeClicked);
    connect(lstManazer_, &FolderListView::EntryClicked, this, &RecordBrowser::ListClicked);
    connect(lstManazer_, &FolderListView::EntryActivated, this, &RecordBrowser::ListActivated);
}

void RecordBrowser::BeginRebuild() {
    treeModel_->BeginRebuild();
}

void RecordBrowser::EndRebuild() {
    treeModel_->EndRebuild();
    // The panel spoke of an item of the record that is gone.
    Frame2_->ClearItemInfo();
}

void RecordBrowser::ReplaceRecord(Record&& next) {
    BeginRebuild();
    record_ = std::move(next);
    EndRebuild();
    ShowFolderRoot();
}

void RecordBrowser::ShowFolderRoot() {
    navigation_.ShowFolderRoot(record_.items);
    FillFolderList();
}

void RecordBrowser::FillFolderList() {
    auto entries = navigation_.FillFolderList(record_);
    if (!entries) {
        return;
    }
    listModel_->SetEntries(std::move(*entries));
    if (!listModel_->Entries().empty()) {
        QSignalBlocker quiet(lstManazer_);
        lstManazer_->SelectPosition(0);
    }
}

QString RecordBrowser::SelectedNodeKey() const {
    const QModelIndex current = Strom_->currentIndex();
    if (!current.isValid() || !Strom_->selectionModel()->isSelected(current)) {
        return {};
    }
    return current.data(TreeModel::KeyRole).toString();
}

void RecordBrowser::TreeClicked() {
    if (record_.tree.NodeCount() == 0) {
        return;
    }
    const QModelIndex current = Strom_->currentIndex();
    if (current.isValid()) {
        ShowItemInfo(current.data(TreeModel::KeyRole).toString());
    }
}

void RecordBrowser::ListClicked() {
    const int position = lstManazer_->SelectedPosition();
    if (listModel_->Entries().empty() || position < 0) {
        return;
    }
    const QString key =
        QString::fromStdString(listModel_->Entries()[static_cast<std::size_t>(position)].key);
    if (const auto row = record_.items.FindItemRow(key.toStdString())) {
        const QModelIndex node = treeModel_->IndexOfRow(*row);
        if (node.isValid()) {
            QSignalBlocker quiet(Strom_->selectionModel());
            Strom_->setCurrentIndex(node);
        }
    }
    if (record_.tree.NodeCount() == 0) {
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
    if (!entry.isFile && navigation_.Enter(entry, record_.items)) {
        FillFolderList();
    }
}

void RecordBrowser::OpenClose(bool expand) {
    if (record_.items.LiveItemCount() == 0 || record_.tree.NodeCount() == 0) {
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    if (expand) {
        Strom_->expandAll();
    } else {
        Strom_->collapseAll();
    }
}

void RecordBrowser::ShowItemInfo(const QString& key) {
    const auto row = record_.items.FindItemRow(key.toStdString());
    Frame2_->ShowItemInfo(row ? &record_.items[*row] : nullptr);
}

} // namespace kartotex
